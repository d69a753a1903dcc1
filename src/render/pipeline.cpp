#include "platform/raster.h"
#include "platform/rounding.h"
#include "render/geometry.h"
#include "render/outline_set.h"
#include "render/renderer.h"

#include <algorithm>

namespace morvi {

namespace {

// The sub-picture's rectangle: the seal field square of a target of width x
// height pixels, scaled about its centre to the two size percentages and moved
// by the offsets.
raster::RectPx subPictureRect(const SealState& s, int32_t canvasPx, int32_t width, int32_t height) {
    const int64_t span = canvasPx;
    const int64_t offX = width > height ? (int64_t{width} - height) / 2 : 0;
    const int64_t offY = width <= height ? (int64_t{height} - width) / 2 : 0;
    const int64_t mX = (100 - int64_t{s.controls.subPictureWidthPct}) * span / 200;
    const int64_t mY = (100 - int64_t{s.controls.subPictureHeightPct}) * span / 200;
    const int64_t dX = s.mmtop(canvasPx, s.subPictureOffsetX);
    const int64_t dY = s.mmtop(canvasPx, s.subPictureOffsetY);
    return {saturateInt32(offX + mX + dX), saturateInt32(offY + mY + dY),
            saturateInt32(offX + span - mX + dX), saturateInt32(offY + span - mY + dY)};
}

// The seal and the sub-picture ANDed, so that the ink of both shows; outside
// the sub-picture's rectangle the seal stays as it was.
void mergeSubPicture(const SealState& s, int32_t canvasPx, QImage& target) {
    const QImage seal = target.copy();
    raster::fillWhite(target);
    const QImage& sub = s.controls.subPicture;
    raster::stretchBlt(target, subPictureRect(s, canvasPx, target.width(), target.height()), sub,
                       {0, 0, sub.width(), sub.height()}, raster::Rop::SrcAnd);
    raster::stretchBlt(target, {0, 0, target.width(), target.height()}, seal,
                       {0, 0, seal.width(), seal.height()}, raster::Rop::SrcAnd);
}

} // namespace

Renderer::Renderer(const SealState& design, RenderHost* host) : s(design), host_(host) {}

void Renderer::startProgress(int32_t total) {
    w.progressTotal = total;
    w.progressDone = 0;
}

void Renderer::stepProgress() {
    if (w.progressDone < INT32_MAX) ++w.progressDone;
    if (!w.finalRender || w.progressTotal <= 0 || host_ == nullptr) return;
    // A band counts hundreds of thousands of units: a text goes to the status
    // bar only when it differs from the one shown.
    if (const auto text = statusText_.changed(w.progressPrefix, w.progressDone, w.progressTotal))
        host_->showStatus(*text);
}

RenderResult Renderer::drawSeal(QImage& target, bool final) {
    RenderResult result;
    w.calibratedFontName = QStringLiteral("noname");
    w.measuredShifts.clear();
    const auto finish = [&] {
        result.stored = static_cast<const StoredRenderValues&>(w);
        result.sealCreated = w.sealCreated;
        return result;
    };
    if (!outlineIsSet(s)) return finish();
    if (!final && host_ != nullptr && !host_->previewVisible()) return finish();
    raster::fillWhite(target);

    // An outline of more sides than the band and ring routines can take is
    // treated like one without sides.
    const int32_t sides = drawnSideCount(s);
    if (!isRound(s.shapeKind) && (sides <= 0 || sides > kMaxDrawnSides)) return finish();

    // Whatever the status bar shows now, this render's first text is handed over.
    statusText_.reset();

    w.centreXPx = target.width() / 2;
    w.centreYPx = target.height() / 2;
    w.canvasPx = std::min(target.width(), target.height());

    const ControlSettings& c = s.controls;
    const double frameOuter = c.pictureFrame ? s.frameStyle.thickness : s.frameLine1;
    w.depth = 0;

    w.finalRender = final;
    result.inscribedRadius = getradius(s, sides);
    w.inscribedRadius = result.inscribedRadius.value_or(s.inscribedRadius);
    if (final) w.sealCreated = true;

    w.progressPrefix = QStringLiteral("Наложение рамки: ");
    w.depthLimit = getlimit(s, sides);

    lineit(c.framePattern, s.frameStyle.pictureCount, frameOuter, s.frameLine2, 0, s.frameGap,
           target, s.frameColour, c.pictureFrame, s.frameStyle, false);

    putalllines(target);

    // The outline line: a drawn line advances the depth by its thickness and
    // this takes it back; a skipped one leaves the depth that much lower.
    if (w.depth < w.depthLimit)
        lineit(c.framePattern, s.frameStyle.pictureCount, s.outlineThickness, 0, w.depth, 0, target,
               s.centrePicColour[1], false, s.frameStyle, false);
    w.depth -= s.outlineThickness;

    w.progressPrefix = QStringLiteral("Наложение центральных рисунков: ");
    if (w.depth < w.depthLimit) putpicture(target);
    if (w.depth < w.depthLimit) putcenlines(target);

    statusText_.reset();
    if (host_ != nullptr) host_->showStatus(QString());

    if (s.controls.useSubPicture) mergeSubPicture(s, w.canvasPx, target);
    return finish();
}

} // namespace morvi
