/*
 * Computes outline corners directly from the sizes and writes them into side slots counted from 1,
 * leaving slot 0 untouched.
 */
#include "model/outline_shapes.h"

#include <cmath>
#include <numbers>

namespace morvi {

void polygonVertex(double r, int32_t j, int32_t n, double& x, double& y) {
    // With n = 4, j = 1 gives angle 0, the corner (r, 0).
    const double b = j * 2 * std::numbers::pi / n - std::numbers::pi / 2;
    x = r * std::cos(b);
    y = r * std::sin(b);
}

void placeRegularPolygon(std::array<TSide, kMaxSides + 1>& sides, double r, int32_t n,
                         int32_t firstVertex) {
    for (int32_t k = 1; k <= n && k <= kMaxSides; ++k) {
        const int32_t j = firstVertex + k - 1;
        TSide& side = sides[static_cast<size_t>(k)];
        polygonVertex(r, j, n, side.x1, side.y1);
        // The next side starts from this same index, so their shared corner matches exactly.
        polygonVertex(r, j + 1, n, side.x2, side.y2);
    }
}

void placeRectangle(std::array<TSide, kMaxSides + 1>& sides, double a, double b) {
    sides[1] = {-a, -b, a, -b};
    sides[2] = {a, -b, a, b};
    sides[3] = {a, b, -a, b};
    sides[4] = {-a, b, -a, -b};
}

} // namespace morvi
