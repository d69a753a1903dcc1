#pragma once
// Colours of the seal design are TColor values: red in the low byte, then green,
// then blue (R + 256 G + 65536 B). Qt's QRgb has blue in the low byte. These two
// functions are the only place where one becomes the other.
#include <QRgb>
#include <cstdint>

namespace morvi {

using TColor = int32_t;

constexpr TColor kWhite = 0xFFFFFF;

constexpr int tcolorRed(TColor c) {
    return c & 0xFF;
}
constexpr int tcolorGreen(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr int tcolorBlue(TColor c) {
    return (c >> 16) & 0xFF;
}
constexpr TColor makeTColor(int r, int g, int b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// Opaque QRgb of a TColor; the high byte of the TColor is ignored.
constexpr QRgb toQRgb(TColor c) {
    return qRgb(tcolorRed(c), tcolorGreen(c), tcolorBlue(c));
}
constexpr TColor fromQRgb(QRgb c) {
    return makeTColor(qRed(c), qGreen(c), qBlue(c));
}

// The caption colour of a swatch that shows colour c: each channel complemented,
// so a black swatch gets a white caption.
constexpr TColor complementColour(TColor c) {
    return makeTColor(255 - tcolorRed(c), 255 - tcolorGreen(c), 255 - tcolorBlue(c));
}

} // namespace morvi
