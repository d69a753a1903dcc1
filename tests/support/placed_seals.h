#pragma once
// A seal placed on a sheet as the sheet fields place it, for the tests of the
// printout and the word-processor document.
#include "model/seal_state.h"

#include <cstdint>
#include <memory>
#include <ostream>

namespace morvi::testing_support {

// A sheet of widthCm x heightCm, the seal's centre xCm, yCm from the sheet's
// top-left corner and the seal sealMm across.
struct PlacedSeal {
    double widthCm, heightCm, xCm, yCm;
    int32_t sealMm;
};

// The start-up design with its seal placed so.
inline std::unique_ptr<SealState> designWith(const PlacedSeal& placed) {
    auto state = std::make_unique<SealState>();
    state->sheetWidthCm = placed.widthCm;
    state->sheetHeightCm = placed.heightCm;
    state->sealPosXCm = placed.xCm;
    state->sealPosYCm = placed.yCm;
    state->sealSizeMm = placed.sealMm;
    return state;
}

// "sheet 21 x 29.7 cm, seal 40 mm at 10.5, 10 cm", for a test's trace.
inline std::ostream& operator<<(std::ostream& os, const PlacedSeal& placed) {
    return os << "sheet " << placed.widthCm << " x " << placed.heightCm << " cm, seal "
              << placed.sealMm << " mm at " << placed.xCm << ", " << placed.yCm << " cm";
}

} // namespace morvi::testing_support
