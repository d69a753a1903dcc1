#pragma once
// The renderer's values that the parameter file carries as last values. Reading
// them back changes no drawing: every rendering sets them before use.
#include <cstdint>

namespace morvi {

struct StoredRenderValues {
    bool finalRender = false;   // the last rendering was final
    uint8_t layoutRing = 0;     // ring (or centre line) laid out last
    bool lowerTextPass = false; // the lower text of a ring was being placed
    double pathLength = 0;      // length of the last ring path, mm
};

} // namespace morvi
