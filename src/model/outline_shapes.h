#pragma once
// The sides of the outlines that the editor builds from their sizes: a regular
// polygon from its circumradius and corner count, a rectangle from its half
// width and half height. Millimetres from the seal centre, x to the right,
// y downwards; the sides go clockwise on the screen, each starting where the
// one before it ends.
#include "model/seal_state.h"

#include <array>
#include <cstdint>

namespace morvi {

// Vertex j of the regular polygon of n corners and circumradius r: vertex 0
// lies straight above the centre and the others follow clockwise. The angle,
// then its cosine and sine, in exactly this order of operations: the outlines
// the editor made before, and its preview of one, must come out to the last bit.
void polygonVertex(double r, int32_t j, int32_t n, double& x, double& y);

// Writes sides 1..n (no more than kMaxSides of them) of the regular polygon of
// n corners and circumradius r. Its vertex 0 lies straight above the centre and
// the others follow clockwise; side 1 runs from vertex `firstVertex` (taken
// modulo n, so it may be negative) to the vertex after it. Nothing for n < 1.
void placeRegularPolygon(std::array<TSide, kMaxSides + 1>& sides, double r, int32_t n,
                         int32_t firstVertex);

// Writes sides 1..4 of the rectangle of half width a and half height b about
// the centre, the first one along the top from the top-left corner.
void placeRectangle(std::array<TSide, kMaxSides + 1>& sides, double a, double b);

} // namespace morvi
