#pragma once
// Plane geometry of the outline: offsetting points and sides inwards, line
// intersections, screen angles, and the two inscribed distances of the outline.
// Millimetres from the seal centre, x to the right, y downwards; double precision.
#include "model/seal_state.h"

#include <array>
#include <cmath>
#include <optional>

namespace morvi {

struct PointMm {
    double x = 0, y = 0;
    bool operator==(const PointMm&) const = default;
};

using SideArray = std::array<TSide, kMaxSides + 1>;

// getline needs one element past the last side, so bands and ring paths work on
// at most this many sides; the editor never makes more.
constexpr int32_t kMaxDrawnSides = kMaxSides - 1;

// An ellipse or a circle: drawn from its radii, not from sides.
inline bool isRound(uint8_t shapeKind) {
    return shapeKind == kShapeEllipse || shapeKind == kShapeCircle;
}
// An outline made of sides.
inline bool isPolygonal(uint8_t shapeKind) {
    return shapeKind == kShapePolyline || shapeKind == kShapeRegularPolygon ||
           shapeKind == kShapeRectangle;
}

// The sides a rendering draws: while the last side of a polyline is still
// following the mouse, it is left out.
inline int32_t drawnSideCount(const SealState& s) {
    return s.shapeKind == kShapePolyline && s.polyOpenSide ? s.sideCount - 1 : s.sideCount;
}

// The length of a side, mm: the square root of the summed squares. (Not hypot:
// a last-bit difference in a length moves where points and glyphs land.)
inline double sideLength(const TSide& side) {
    const double dx = side.x2 - side.x1, dy = side.y2 - side.y1;
    return std::sqrt(dx * dx + dy * dy);
}

// The point at distance |d| from (x1, y1), perpendicular to the segment towards
// (x2, y2): on the side nearer the seal centre for d > 0, the farther for d <= 0.
// A zero-length segment counts as length 1, so it returns the point itself.
PointMm getp(double x1, double y1, double x2, double y2, double d);

// Intersection of the line through (x1, y1), (x2, y2) with the line through
// (x3, y3), (x4, y4). Parallel lines give non-finite coordinates.
PointMm getsec(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
               double y4);

// Writes into dest sides 1..sideCount of `source` moved inwards by d (outwards for
// negative d), joined neighbours meeting in mitred corners unless noJoin.
// Also writes the end of dest[0] and the start of dest[sideCount + 1].
// sideCount must be 0..999; source and dest may be the same array.
void getline(const SideArray& source, int32_t sideCount, bool noJoin, double d, SideArray& dest);

// Screen angle of the vector from (x1, y1) to (x2, y2), counter-clockwise, not
// normalised: right -2pi, up -3pi/2, left -pi, down -5pi/2.
double geta(double x1, double y1, double x2, double y2);

// The inscribed radius: the distance from the seal centre to the nearest point
// of the outline's first sideCount sides (sampled every 0.01 mm), or of the
// ellipse or circle. None for an outline of no known kind or no usable side.
std::optional<double> getradius(const SealState& s, int32_t sideCount);
inline std::optional<double> getradius(const SealState& s) {
    return getradius(s, s.sideCount);
}

// The depth limit: the innermost depth bands and rings may reach (outlines made of
// sides sampled about every millimetre, so it can lie slightly outside the
// inscribed radius).
double getlimit(const SealState& s, int32_t sideCount);
inline double getlimit(const SealState& s) {
    return getlimit(s, s.sideCount);
}

} // namespace morvi
