#pragma once
// Plane geometry of the outline: offsetting points and sides inwards, line
// intersections, screen angles, and the two inscribed distances of the outline.
// Millimetres from the seal centre, x to the right, y downwards; double precision.
#include "model/seal_state.h"

#include <array>

namespace morvi {

struct PointMm {
    double x = 0, y = 0;
    bool operator==(const PointMm&) const = default;
};

using SideArray = std::array<TSide, kMaxSides + 1>;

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

// Sets s.inscribedRadius, the distance from the seal centre to the nearest point
// of the outline (sides sampled every 0.01 mm for outlines made of sides).
void getradius(SealState& s);

// The depth limit: the innermost depth bands and rings may reach (outlines made of
// sides sampled about every millimetre, so it can lie slightly outside the
// inscribed radius).
double getlimit(const SealState& s);

} // namespace morvi
