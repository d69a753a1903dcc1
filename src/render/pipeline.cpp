#include "platform/raster.h"
#include "platform/rounding.h"
#include "render/geometry.h"
#include "render/outline_set.h"
#include "render/renderer.h"

#include <algorithm>

namespace morvi {

namespace {

// getline needs one element past the last side, so a band or ring path works on
// at most this many sides; the editor never makes more.
constexpr int32_t kMaxDrawnSides = kMaxSides - 1;

bool isRound(uint8_t shapeKind) {
    return shapeKind == kShapeEllipse || shapeKind == kShapeCircle;
}

// Lowers sideCount while the last side of a polyline is still following the
// mouse, and puts it back however the rendering ends.
class OpenSideGuard {
  public:
    explicit OpenSideGuard(SealState& s) : s_(s), saved_(s.sideCount) {
        if (s.shapeKind == kShapePolyline && s.polyOpenSide) --s.sideCount;
    }
    ~OpenSideGuard() { s_.sideCount = saved_; }
    OpenSideGuard(const OpenSideGuard&) = delete;
    OpenSideGuard& operator=(const OpenSideGuard&) = delete;

  private:
    SealState& s_;
    int32_t saved_;
};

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
    const auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {clamp(offX + mX + dX), clamp(offY + mY + dY), clamp(offX + span - mX + dX),
            clamp(offY + span - mY + dY)};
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

qsizetype decimalDigits(int32_t v) {
    qsizetype n = v < 0 ? 2 : 1;
    for (int64_t a = v < 0 ? -int64_t{v} : v; a >= 10; a /= 10) ++n;
    return n;
}

} // namespace

Renderer::Renderer(SealState& state, RenderHost* host) : s(state), host_(host) {}

void Renderer::startProgress(int32_t total) {
    w.progressTotal = total;
    w.progressDone = 0;
}

void Renderer::stepProgress() {
    if (w.progressDone < INT32_MAX) ++w.progressDone;
    if (!w.finalRender || w.progressTotal <= 0 || host_ == nullptr) return;
    // 64 bits, so that a layer of more than 21 million units cannot overflow.
    const auto percent =
        static_cast<int32_t>(int64_t{w.progressDone} * 100 / int64_t{w.progressTotal});
    // A band counts hundreds of thousands of units: build and hand over a text
    // only when it differs from the one shown (same percentage, same prefix).
    if (percent == lastPercent_ &&
        lastStatus_.size() == w.progressPrefix.size() + decimalDigits(percent) + 1 &&
        lastStatus_.startsWith(w.progressPrefix))
        return;
    lastPercent_ = percent;
    lastStatus_ = w.progressPrefix + QString::number(percent) + QLatin1Char('%');
    host_->showStatus(lastStatus_);
}

void Renderer::preview(QImage& target, bool final) {
    w.calibratedFontName = QStringLiteral("noname");
    if (!outlineIsSet(s)) return;
    if (!final && host_ != nullptr && !host_->previewVisible()) return;
    raster::fillWhite(target);

    {
        const OpenSideGuard openSide(s);
        // An outline of more sides than the band and ring routines can take is
        // treated like one without sides.
        if (!isRound(s.shapeKind) && (s.sideCount <= 0 || s.sideCount > kMaxDrawnSides)) return;

        // Whatever the status bar shows now, this render's first text is handed over.
        lastStatus_.clear();
        lastPercent_ = -1;

        w.centreXPx = target.width() / 2;
        w.centreYPx = target.height() / 2;
        w.canvasPx = std::min(target.width(), target.height());

        const ControlSettings& c = s.controls;
        const double frameOuter = c.pictureFrame ? s.frameStyle.thickness : s.frameLine1;
        w.depth = 0;

        w.finalRender = final;
        getradius(s);
        if (final) w.sealCreated = true;

        w.progressPrefix = QStringLiteral("Наложение рамки: ");
        w.depthLimit = getlimit(s);

        lineit(c.framePattern, s.frameStyle.pictureCount, frameOuter, s.frameLine2, 0, s.frameGap,
               target, s.frameColour, c.pictureFrame, s.frameStyle, false);

        putalllines(target);

        // The outline line: a drawn line advances the depth by its thickness and
        // this takes it back; a skipped one leaves the depth that much lower.
        if (w.depth < w.depthLimit)
            lineit(c.framePattern, s.frameStyle.pictureCount, s.outlineThickness, 0, w.depth, 0,
                   target, s.centrePicColour[1], false, s.frameStyle, false);
        w.depth -= s.outlineThickness;

        w.progressPrefix = QStringLiteral("Наложение центральных рисунков: ");
        if (w.depth < w.depthLimit) putpicture(target);
        if (w.depth < w.depthLimit) putcenlines(target);
    }

    lastStatus_.clear();
    lastPercent_ = -1;
    if (host_ != nullptr) host_->showStatus(QString());

    if (s.controls.useSubPicture) mergeSubPicture(s, w.canvasPx, target);
}

} // namespace morvi
