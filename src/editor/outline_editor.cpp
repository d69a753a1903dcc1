#include "editor/outline_editor.h"

#include "model/outline_shapes.h"
#include "platform/raster.h"
#include "platform/rounding.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace morvi {

namespace {

constexpr TColor kBlack = 0;
constexpr TColor kRed = 255;

// An editor pixel `offset` pixels from the centre. The offsets come from mmtop
// or from the stored pixel sizes of a file, anywhere in the int32 range, so the
// sum saturates.
int32_t fromCentre(int64_t offset) {
    return saturateInt32(offset + OutlineEditor::kCentre);
}

// How far editor pixel px lies from the centre, saturated the same way.
int32_t offCentre(int32_t px) {
    return saturateInt32(int64_t{px} - OutlineEditor::kCentre);
}

// v truncated towards zero, saturated at the int32 range (NaN gives 0).
int64_t truncatedClamped(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::trunc(std::clamp(v, -2147483648.0, 2147483647.0)));
}

} // namespace

OutlineEditor::OutlineEditor(SealState& state, const EditorState& editor, QWidget* parent)
    : QWidget(parent), state_(state), editor_(editor), image_(kSize, kSize, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("sform"));
    setFixedSize(kSize, kSize);
    setMouseTracking(true);
    raster::fillWhite(image_);
}

QPoint OutlineEditor::toPixels(double xMm, double yMm) const {
    return {fromCentre(state_.mmtop(kSize, xMm)), fromCentre(state_.mmtop(kSize, yMm))};
}

void OutlineEditor::clearform() {
    if (!state_.shapeReady) setCursor(Qt::CrossCursor);
    raster::fillWhite(image_);
    drawCross();
    update();
}

void OutlineEditor::drawCross() {
    // Lines leave out their last point: pixels 72..78 of column and row 75.
    raster::drawLine(image_, {75, 72}, {75, 79}, kRed);
    raster::drawLine(image_, {72, 75}, {79, 75}, kRed);
}

void OutlineEditor::drawSideList() {
    for (int k = 1; k <= state_.sideCount && k <= kMaxSides; ++k) {
        const TSide& side = state_.outlineSides[k];
        raster::drawLine(image_, toPixels(side.x1, side.y1), toPixels(side.x2, side.y2), kBlack);
    }
}

void OutlineEditor::drawEllipse(int rx, int ry) {
    // A one-pixel black outline filled with white: the white inside is the
    // ellipse of the box shrunk by the pen's pixel.
    const raster::RectPx box{fromCentre(-int64_t{rx}), fromCentre(-int64_t{ry}), fromCentre(rx),
                             fromCentre(ry)};
    raster::fillEllipse(image_, box, kBlack);
    const raster::RectPx inner{
        saturateInt32(int64_t{box.left} + 1), saturateInt32(int64_t{box.top} + 1),
        saturateInt32(int64_t{box.right} - 1), saturateInt32(int64_t{box.bottom} - 1)};
    if (inner.right > inner.left && inner.bottom > inner.top)
        raster::fillEllipse(image_, inner, kWhite);
}

void OutlineEditor::showform() {
    SealState& s = state_;
    if (s.sideCount > 0 && s.sideCount <= kMaxSides && s.polyDrawing) {
        // The last mouse point may come from a file, anywhere in the int32 range.
        s.outlineSides[s.sideCount].x2 = s.ptomm(offCentre(editor_.editorMouseX));
        s.outlineSides[s.sideCount].y2 = s.ptomm(offCentre(editor_.editorMouseY));
    }
    if (s.shapeReady) {
        switch (s.shapeKind) {
        case kShapePolyline:
        case kShapeRegularPolygon:
        case kShapeRectangle:
            drawSideList();
            break;
        case kShapeEllipse:
            drawEllipse(s.mmtop(kSize, s.radiusX), s.mmtop(kSize, s.radiusY));
            break;
        case kShapeCircle:
            drawEllipse(s.mmtop(kSize, s.radius), s.mmtop(kSize, s.radius));
            break;
        default:
            break;
        }
    } else {
        switch (s.shapeKind) {
        case kShapePolyline:
            drawSideList();
            break;
        case kShapeRegularPolygon: {
            // A corner count from a file may be anything: past the side table's
            // size the polygon looks like its circle on 150 pixels anyway.
            const int n = std::min(s.cornerCount, kMaxSides);
            const double r = s.editorRadiusPx;
            const auto vertex = [&](int k, bool truncateY) {
                double x = 0, y = 0;
                polygonVertex(r, k, n, x, y);
                return QPoint(
                    fromCentre(roundHalfEvenClamped(x)),
                    fromCentre(truncateY ? truncatedClamped(y) : roundHalfEvenClamped(y)));
            };
            // The triangle's line ends are truncated, not rounded, in y.
            for (int k = 0; k < n; ++k)
                raster::drawLine(image_, vertex(k, false), vertex(k + 1, n == 3), kBlack);
            break;
        }
        case kShapeEllipse:
            drawEllipse(s.editorRadiusXPx, s.editorRadiusYPx);
            break;
        case kShapeCircle:
            drawEllipse(s.editorRadiusPx, s.editorRadiusPx);
            break;
        case kShapeRectangle: {
            const int64_t rx = s.editorRadiusXPx, ry = s.editorRadiusYPx;
            const int l = fromCentre(-rx), r = fromCentre(rx), t = fromCentre(-ry),
                      b = fromCentre(ry);
            raster::drawLine(image_, {l, t}, {r, t}, kBlack);
            raster::drawLine(image_, {l, b}, {r, b}, kBlack);
            raster::drawLine(image_, {r, t}, {r, b}, kBlack);
            raster::drawLine(image_, {l, t}, {l, b}, kBlack);
            break;
        }
        default:
            break;
        }
    }
    drawCross();
    update();
}

void OutlineEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

void OutlineEditor::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouseMoved(p.x(), p.y());
}

void OutlineEditor::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouseReleased(event->button(), p.x(), p.y());
}

} // namespace morvi
