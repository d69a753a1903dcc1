// The band routine and the filled quadrilaterals every band is made of. The
// picture bands are in picture_sides_band.cpp and picture_ellipse_band.cpp.
#include "render/bands.h"

#include "platform/raster.h"
#include "platform/rounding.h"
#include "render/renderer.h"

#include <algorithm>

namespace morvi {

// The corners are joined in the order given, so they must run round the outline. BandMask gathers
// cells with its own scan and counts on setting the same pixels, so a change to the fill here
// needs the same change there.
void fillQuadPx(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                int32_t y4, QImage& canvas, TColor colour) {
    const QPoint corners[] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    raster::fillPolygon(canvas, corners, colour);
}

// Places a millimetre point relative to the canvas centre. Both axes use one scale taken from the
// shorter half, so shapes keep their proportions: halves of 50 and 40 give a span of 80 for x and
// y alike. The sums are made in 64 bits and then saturated, so a far-off point ends at the int32
// limit instead of wrapping.
QPoint bandPixel(const SealState& s, PointMm p, int32_t halfW, int32_t halfH) {
    const int32_t span = 2 * std::min(halfW, halfH);
    return QPoint(saturateInt32(int64_t{halfW} + s.mmtop(span, p.x)),
                  saturateInt32(int64_t{halfH} + s.mmtop(span, p.y)));
}

// Each corner is rounded to a pixel by itself, so quads that share a millimetre corner also share
// its pixel, provided they are given the same halves.
void fillQuadMm(QImage& canvas, TColor colour, const SealState& s, PointMm p1, PointMm p2,
                PointMm p3, PointMm p4, int32_t halfW, int32_t halfH) {
    const QPoint corners[] = {bandPixel(s, p1, halfW, halfH), bandPixel(s, p2, halfW, halfH),
                              bandPixel(s, p3, halfW, halfH), bandPixel(s, p4, halfW, halfH)};
    raster::fillPolygon(canvas, corners, colour);
}

void Renderer::skipProgress(int64_t units) {
    if (units <= 0) return;
    // The count saturates below INT32_MAX, however many units are skipped.
    const int64_t done = int64_t{working_.progressDone} + std::min<int64_t>(units, INT32_MAX) - 1;
    // One unit is held back for the stepProgress call below: with 10 done and 5 skipped, 14 is
    // stored first. The cap of INT32_MAX - 1 leaves room for that last step.
    working_.progressDone = saturateInt32(std::min<int64_t>(done, INT32_MAX - 1));
    stepProgress();
}

// Repaints a band from its stored mask. The mask holds positions only, so the colour comes from
// this call. On false neither the progress nor the target has changed, and the caller still has
// the band to draw.
bool Renderer::paintDrawnBand(const bands::BandKey& key, int64_t units, QImage& target,
                              TColor colour) {
    const bands::BandMask* drawn = bands_.mask(key);
    if (drawn == nullptr) return false;
    skipProgress(units);
    drawn->paint(target, colour);
    return true;
}

void Renderer::lineit(const QImage& pattern, int32_t count, double outer, double inner,
                      double depthMm, double gap, QImage& target, TColor colour, bool fromPictures,
                      const TBandStyle& style, bool keepDepth) {
    // A band at depth 0 is exempt from the limit. The early returns here leave working_.depth as
    // it was.
    if (depthMm != 0 && depthMm + gap + outer + inner > working_.depthLimit) return;
    if (colour == 0) colour = design_.inkColour;
    if (fromPictures && outer == 0) return;
    if (!fromPictures && outer == 0 && inner == 0 && gap == 0) return;

    const int32_t halfW = target.width() / 2;
    const int32_t halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    const bool round = isRound(design_.shapeKind);
    const bool polygonal = isPolygonal(design_.shapeKind);
    const int32_t sides = drawnSideCount(design_);
    const bool sidesUsable = sides >= 1 && sides <= kMaxDrawnSides;
    const double radiusX = design_.shapeKind == kShapeEllipse ? design_.radiusX : design_.radius;
    const double radiusY = design_.shapeKind == kShapeEllipse ? design_.radiusY : design_.radius;
    // An edge that has passed the centre gives a box the wrong way round, which
    // the filled ellipse puts right, as the platform's does.
    const auto ellipse = [&](double a, double b, TColor c) {
        const int32_t ra = design_.mmtop(span, a), rb = design_.mmtop(span, b);
        raster::fillEllipse(target,
                            {saturateInt32(int64_t{halfW} - ra), saturateInt32(int64_t{halfH} - rb),
                             saturateInt32(int64_t{halfW} + ra),
                             saturateInt32(int64_t{halfH} + rb)},
                            c);
    };

    // A picture band on an outline of no known kind draws nothing; a solid one
    // takes it for a polygon.
    if (fromPictures) {
        if (polygonal && sidesUsable)
            pictureSidesBand(pattern, count, outer, depthMm, target, colour, style);
        else if (round)
            pictureEllipseBand(pattern, count, outer, target, colour, radiusX - depthMm,
                               radiusY - depthMm);
    } else if (round) {
        // Works from the outside in, each ellipse covering the middle of the one before, so the
        // order matters and whatever lay inside is cleared to white. With radius 20, depth 1,
        // outer 0.5, gap 0.3 and inner 0.2, the radii are 19 in colour, 18.5 white, 18.2 in colour
        // and 18 white.
        double a = radiusX - depthMm, b = radiusY - depthMm;
        if (outer > 0) ellipse(a, b, colour);
        a -= outer, b -= outer;
        ellipse(a, b, kWhite);
        a -= gap, b -= gap;
        if (inner > 0) ellipse(a, b, colour);
        a -= inner, b -= inner;
        ellipse(a, b, kWhite);
    } else if (sidesUsable) {
        const int32_t n = sides;
        const bool noJoin = !style.even;
        // Two working arrays take turns as outer and inner edge, each getline reading one and
        // overwriting the other. The outer line must therefore be filled before the gap's edge
        // replaces e0. Unlike the round case, only the rings are painted and the interior is left
        // alone.
        SideArray& e0 = working_.scratchSides;
        SideArray& e1 = working_.insetSides;
        getline(design_.outlineSides, n, false, depthMm, e0);
        getline(e0, n, noJoin, outer, e1);
        // Sides count from 1. The corners go along the inner edge and back along the outer one;
        // swapping the last two would make the quad cross itself.
        const auto fill = [&](const SideArray& in, const SideArray& out) {
            for (int32_t i = 1; i <= n; ++i)
                fillQuadMm(target, colour, design_, {in[i].x1, in[i].y1}, {in[i].x2, in[i].y2},
                           {out[i].x2, out[i].y2}, {out[i].x1, out[i].y1}, halfW, halfH);
        };
        if (outer > 0) fill(e1, e0);
        // E2 (after the gap) into scratchSides, E3 (after the inner line) into insetSides.
        getline(e1, n, noJoin, gap, e0);
        getline(e0, n, noJoin, inner, e1);
        if (inner > 0) fill(e1, e0);
    }

    // A picture band uses up only its outer width, a solid one all three: 0.5, 0.2 and 0.3 move
    // the depth by 1.0. This also happens when the outline was one that drew nothing.
    if (!keepDepth) working_.depth += fromPictures ? outer : outer + inner + gap;
}

} // namespace morvi
