#pragma once
// The final seal as the outputs need it when no final bitmap exists yet (the
// developer tool): the design rendered in final mode into a 16-bit square.
#include "model/seal_state.h"

#include <QImage>

namespace morvi {

class RenderHost;

// The seal of `state` rendered in final mode into a Format_RGB16 image of
// size x size pixels (size >= 1). host may be null.
QImage renderFinalSeal(SealState& state, int size, RenderHost* host = nullptr);

} // namespace morvi
