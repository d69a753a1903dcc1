// One text ring: its height, the band behind an inverse ring, the layout path
// along the outline at the ring's depth, and the two texts on it.
#include "render/ring_path.h"
#include "render/renderer.h"
#include "render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace morvi {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSampleStepRad = 0.0001; // 62,832 samples around an ellipse

} // namespace

SidePath sidePath(const TSide& side, bool fromEnd, int32_t room) {
    SidePath path;
    const double len = sideLength(side);
    // A side of no length has no direction and no points.
    if (!(len > 0) || !std::isfinite(len)) return path;
    const PointMm inward = getp(side.x1, side.y1, side.x2, side.y2, 1.0);
    // Glyphs stand perpendicular to the side, their tops away from the centre.
    const double angle = geta(side.x1, side.y1, inward.x, inward.y) + kPi / 2;
    double pos = 0;
    do {
        if (static_cast<int32_t>(path.points.size()) >= room) {
            // No room left: the path stops here, its length measured to here.
            path.length = pos;
            path.complete = false;
            return path;
        }
        pos += kSideStepMm;
        // (x2 - x1) x pos / len in this order: a last-bit difference in a point
        // can move the pixel it rounds to.
        const double along = fromEnd ? len - pos : pos;
        path.points.push_back({angle, side.x1 + (side.x2 - side.x1) * along / len,
                               side.y1 + (side.y2 - side.y1) * along / len});
    } while (!(pos + kSideStepMm >= len));
    path.length = len;
    return path;
}

EllipsePath ellipsePath(double radiusX, double radiusY, double depth) {
    EllipsePath path;
    const double a = radiusX - depth;
    const double b = radiusY - depth;
    const double step = kPi * radiusX * radiusY / 20000;
    double acc = 0;
    double curX = 0, curY = b;
    double pendingX = 0, pendingY = b;
    for (double t = 0; t < 2 * kPi; t += kSampleStepRad) {
        const double prevX = curX, prevY = curY;
        curX = std::cos(kPi / 2 + t) * a;
        curY = std::sin(kPi / 2 + t) * b;
        acc += distanceMm(prevX, prevY, curX, curY);
        if (acc >= step) {
            path.length += acc;
            acc = 0;
            path.points.push_back({0, pendingX, pendingY});
            pendingX = prevX;
            pendingY = prevY;
        }
    }
    path.length += acc;
    const size_t n = path.points.size();
    for (size_t i = 0; i < n; ++i) {
        const TPathPoint& before = path.points[i == 0 ? n - 1 : i - 1];
        const TPathPoint& after = path.points[i + 1 == n ? 0 : i + 1];
        path.points[i].angle = geta(before.x, before.y, after.x, after.y);
    }
    return path;
}

bool Renderer::appendSidePath(const TSide& side, bool fromEnd) {
    const SidePath path = sidePath(side, fromEnd, kMaxPathIndex - w.pathLast);
    for (const TPathPoint& p : path.points) w.path(++w.pathLast) = p;
    w.pathLength += path.length;
    return path.complete;
}

void Renderer::circleit(uint8_t placement, bool inverse, int32_t widthPct, int32_t heightPct,
                        QImage& target) {
    const bool polygonal = isPolygonal(s.shapeKind);
    const int32_t sides = drawnSideCount(s);
    if (polygonal && (sides <= 0 || sides > kMaxDrawnSides)) return;

    const bool minimal = s.minimalMargin;
    double h = -1;
    const auto consider = [&](double size) {
        if (h == -1 || (!minimal && h < size) || (minimal && h > size)) h = size;
    };
    for (int32_t i = 1; i <= w.upperCount; ++i)
        consider(w.upperChars[static_cast<size_t>(i)].sizeMm);
    for (int32_t i = 1; i <= w.lowerCount; ++i)
        consider(w.lowerChars[static_cast<size_t>(i)].sizeMm);
    h = h * heightPct / 100;

    w.inverseBandColour = w.upperCount > 0 ? w.upperChars[1].colour : w.lowerChars[1].colour;
    // The ring table ends at ring 50 whatever layoutRing holds.
    const TTextRing& ring = s.textRings[std::min<size_t>(w.layoutRing, kRingCount)];
    if (inverse)
        lineit(s.controls.framePattern, 0, h + ring.marginTop + ring.marginBottom, 0,
               w.depth - ring.marginTop, 0, target, w.inverseBandColour, false, s.frameStyle, true);

    if (placement == kPlaceBottom)
        w.depth += h;
    else if (placement == kPlaceMiddle)
        w.depth += h / 2;
    if (w.depth > w.depthLimit) return;

    const bool hasUpper = w.upperCount > 0;
    const bool hasLower = w.lowerCount > 0;
    double wt = 0;
    double wb = 0;
    for (int32_t i = 1; i <= w.upperCount; ++i)
        wt += getcharl(w.upperChars[static_cast<size_t>(i)], widthPct);
    for (int32_t i = 1; i <= w.lowerCount; ++i)
        wb += getcharl(w.lowerChars[static_cast<size_t>(i)], widthPct);

    const auto placeUpper = [&](bool edgeStart, int32_t from, int32_t to) {
        w.workChars = w.upperChars;
        w.workCount = w.upperCount;
        w.lowerTextPass = false;
        putline(w.canvasPx, edgeStart, placement, inverse, widthPct, heightPct, from, to, target);
    };
    const auto placeLower = [&](bool edgeStart, int32_t from, int32_t to) {
        w.workChars = w.lowerChars;
        w.workCount = w.lowerCount;
        w.lowerTextPass = true;
        putline(w.canvasPx, edgeStart, placement, inverse, widthPct, heightPct, from, to, target);
    };
    const auto placeBoth = [&](const RingRuns& runs) {
        placeLower(runs.edgeStart, runs.lowerFrom, runs.lowerTo);
        placeUpper(runs.edgeStart, runs.upperFrom, runs.upperTo);
    };

    if (isRound(s.shapeKind)) {
        const EllipsePath path = ellipsePath(s.radiusX, s.radiusY, w.depth);
        int32_t i = 0;
        for (const TPathPoint& p : path.points) w.path(i++) = p;
        w.pathLast = i - 1;
        w.pathLength = path.length;
        const int32_t last = w.pathLast;
        placeBoth(ellipseRuns(last, w.pathLength, wt, wb, hasUpper, hasLower, s.autoDistribute));
    } else if (polygonal && !s.splitBySides) {
        getline(s.outlineSides, sides, false, w.depth, w.insetSides);
        w.pathLast = -1;
        w.pathLength = 0;
        for (int32_t i = 1; i <= sides; ++i)
            if (!appendSidePath(w.insetSides[static_cast<size_t>(i)], false)) break;
        placeBoth(polygonRuns(w.pathLast, wt, wb, hasUpper, hasLower));
    } else if (polygonal) {
        getline(s.outlineSides, sides, false, w.depth, w.insetSides);
        std::vector<double> lengths(static_cast<size_t>(sides));
        for (int32_t i = 1; i <= sides; ++i)
            lengths[static_cast<size_t>(i - 1)] = sideLength(w.insetSides[static_cast<size_t>(i)]);
        const int32_t k = upperSideCount(lengths, wt, wb, hasUpper, hasLower);

        const RingRun run{placement, inverse, widthPct, heightPct, &target};
        w.workChars = w.upperChars;
        w.workCount = w.upperCount;
        w.lowerTextPass = false;
        if (hasUpper) putupper(1, static_cast<uint16_t>(k), run);
        w.workChars = w.lowerChars;
        w.workCount = w.lowerCount;
        w.lowerTextPass = true;
        if (hasLower) putlower(static_cast<uint16_t>(sides), static_cast<uint16_t>(k + 1), run);
    }

    if (placement == kPlaceTop)
        w.depth += h;
    else if (placement == kPlaceMiddle)
        w.depth += h / 2;
}

} // namespace morvi
