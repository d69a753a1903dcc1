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

Renderer::Renderer(const SealState& design, RenderHost* host) : design_(design), host_(host) {}

void Renderer::startProgress(int32_t total) {
    working_.progressTotal = total;
    working_.progressDone = 0;
}

void Renderer::stepProgress() {
    if (working_.progressDone < INT32_MAX) ++working_.progressDone;
    if (!working_.finalRender || working_.progressTotal <= 0 || host_ == nullptr) return;
    // A band counts hundreds of thousands of units: a text goes to the status
    // bar only when it differs from the one shown.
    if (const auto text = statusText_.changed(working_.progressPrefix, working_.progressDone,
                                              working_.progressTotal))
        host_->showStatus(*text);
}

RenderResult Renderer::drawSeal(QImage& target, bool final) {
    RenderResult result;
    working_.calibratedFontName = QStringLiteral("noname");
    working_.measuredShifts.clear();
    bands_.clear();
    const auto finish = [&] {
        bands_.clear();
        result.stored = static_cast<const StoredRenderValues&>(working_);
        result.sealCreated = working_.sealCreated;
        return result;
    };
    if (!outlineIsSet(design_)) return finish();
    if (!final && host_ != nullptr && !host_->previewVisible()) return finish();
    raster::fillWhite(target);

    // An outline of more sides than the band and ring routines can take is
    // treated like one without sides.
    const int32_t sides = drawnSideCount(design_);
    if (!isRound(design_.shapeKind) && (sides <= 0 || sides > kMaxDrawnSides)) return finish();

    // Whatever the status bar shows now, this render's first text is handed over.
    statusText_.reset();

    working_.centreXPx = target.width() / 2;
    working_.centreYPx = target.height() / 2;
    working_.canvasPx = std::min(target.width(), target.height());

    const ControlSettings& c = design_.controls;
    const double frameOuter = c.pictureFrame ? design_.frameStyle.thickness : design_.frameLine1;
    working_.depth = 0;

    working_.finalRender = final;
    result.inscribedRadius = getradius(design_, sides);
    working_.inscribedRadius = result.inscribedRadius.value_or(design_.inscribedRadius);
    if (final) working_.sealCreated = true;

    working_.progressPrefix = QStringLiteral("Наложение рамки: ");
    working_.depthLimit = getlimit(design_, sides);

    lineit(c.framePattern, design_.frameStyle.pictureCount, frameOuter, design_.frameLine2, 0,
           design_.frameGap, target, design_.frameColour, c.pictureFrame, design_.frameStyle,
           false);

    putalllines(target);

    // The outline line: a drawn line advances the depth by its thickness and
    // this takes it back; a skipped one leaves the depth that much lower.
    if (working_.depth < working_.depthLimit)
        lineit(c.framePattern, design_.frameStyle.pictureCount, design_.outlineThickness, 0,
               working_.depth, 0, target, design_.centrePicColour[1], false, design_.frameStyle,
               false);
    working_.depth -= design_.outlineThickness;

    working_.progressPrefix = QStringLiteral("Наложение центральных рисунков: ");
    if (working_.depth < working_.depthLimit) putpicture(target);
    if (working_.depth < working_.depthLimit) putcenlines(target);

    statusText_.reset();
    if (host_ != nullptr) host_->showStatus(QString());

    if (design_.controls.useSubPicture) mergeSubPicture(design_, working_.canvasPx, target);
    return finish();
}

} // namespace morvi
