#include "render/outline_set.h"

namespace morvi {

bool outlineIsSet(const SealState& s) {
    if (s.shapeKind > kShapePolyline && !s.shapeReady) return false;
    if (s.shapeKind == kShapePolyline) {
        if (s.sideCount == 0) return false;
        if (s.polyDrawing && s.sideCount == 1) return false;
    }
    return true;
}

} // namespace morvi
