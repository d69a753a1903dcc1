#pragma once
// The layout paths of the text rings as pure functions: the points along one
// inset side, and the sampled path around an ellipse or circle. The renderer
// copies them into its path table; tests check them directly.
#include "model/seal_state.h"
#include "render/render_state.h"

#include <cstdint>
#include <vector>

namespace morvi {

// One point per 0.01 mm along the side.
constexpr double kSideStepMm = 0.01;

struct SidePath {
    std::vector<TPathPoint> points;
    double length = 0;    // mm the points cover
    bool complete = true; // false when `room` ran out first
};

// The points of one inset side every 0.01 mm, the first 0.01 mm from its start
// (from its end when fromEnd), up to the last one short of the other end; each
// has the angle of a glyph standing on the side, its top away from the centre.
// At most `room` points: past that the path stops, its length measured to the
// last point. A side of no (or no finite) length has no points.
SidePath sidePath(const TSide& side, bool fromEnd, int32_t room);

struct EllipsePath {
    std::vector<TPathPoint> points; // from the bottom point, clockwise on the screen
    double length = 0;              // mm
};

// The path of a ring at `depth` mm inside an ellipse of radii radiusX, radiusY:
// the ellipse of semi-axes radiusX - depth and radiusY - depth sampled every
// 0.0001 rad of its parameter, a point kept whenever the chords summed since the
// last one reach pi * radiusX * radiusY / 20000 mm. Each point's angle is that
// of the chord between its two neighbours.
EllipsePath ellipsePath(double radiusX, double radiusY, double depth);

} // namespace morvi
