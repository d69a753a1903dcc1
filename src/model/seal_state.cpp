#include "model/seal_state.h"

#include "model/builtin_pictures.h"
#include "platform/rounding.h"

namespace morvi {

const std::array<const char*, kStarCount + 1> starFontName{
    "",          "Symbol",    "Wingdings", "Arial",     "Times New Roman", "Arial",
    "Webdings",  "wingdings", "wingdings", "wingdings", "wingdings",       "wingdings",
    "wingdings", "wingdings", "wingdings", "wingdings", "wingdings",       "Webdings",
};

const std::array<uint8_t, kStarCount + 1> starChar{
    0,    0x2A, 0xAB, 0x2A, 0x2A, 0x95, 0x6E, 0x4E, 0x59,
    0xA9, 0xAA, 0xAC, 0xAD, 0xAE, 0xB2, 0xB5, 0xB6, 0x3D,
};

const std::array<const char*, kCharsetCount> charsetName{
    "Default",
    "ANSI",
    "Symbol",
    "Macintosh",
    "Japanese",
    "Korean(Wansung)",
    "Korean(Johab)",
    "Simplified Chinese",
    "Traditional Chinese",
    "Greek",
    "Turkish",
    "Vietnamese",
    "Hebrew",
    "Arabic",
    "Baltic",
    "Cyrillic(Russian)",
    "Thai",
    "Eruropean",
    "OEM",
    "Other",
};

const std::array<int32_t, kCharsetCount> charsetCode{
    1, 0, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255, -1,
};

SealState::SealState() {
    const QImage band = builtinBandPattern();
    for (int n = 1; n <= kRingCount; ++n) underlinePictures[n] = band.copy();
    const QImage arms = builtinCoatOfArms();
    for (int p = 1; p <= kCentrePicCount; ++p) centrePicBitmap[p] = arms.copy();
    controls.framePattern = band.copy();
}

int32_t SealState::mmtop(int32_t spanPx, double mm) const {
    const long double px =
        static_cast<long double>(spanPx) * static_cast<long double>(mm) / effectiveSealSizeMm();
    if (!(px < 2147483647.0L && px > -2147483648.0L))
        return px > 0 ? INT32_MAX : (px < 0 ? INT32_MIN : 0);
    return roundHalfEven(px);
}

double SealState::ptomm(int32_t px) const {
    return static_cast<double>(static_cast<int64_t>(px) * effectiveSealSizeMm()) / 150.0;
}

} // namespace morvi
