// The pixel access's rare and slow cases, kept out of line so that the
// members inlined into every pixel loop stay small.
#include "platform/raster_access.h"

namespace morvi::raster::detail {

namespace {

int channelSum(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

} // namespace

uint32_t readThroughQImage(const QImage& image, int32_t x, int32_t y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

void writeThroughQImage(QImage& image, int32_t x, int32_t y, uint32_t rgb) {
    image.setPixel(x, y, 0xFF000000u | rgb);
}

uint32_t nearestPaletteIndex(const QImage& image, TColor c) {
    const int n = image.colorCount();
    int best = 0, bestDistance = INT32_MAX;
    for (int i = 0; i < n; ++i) {
        const int d = colourDistance(image.color(i), c);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return static_cast<uint32_t>(best);
}

MaskPalette maskPalette(const QImage& mask) {
    MaskPalette palette;
    if (mask.colorCount() >= 2) {
        const QRgb c0 = mask.color(0), c1 = mask.color(1);
        // Ties go to GDI's own order: 0 black, 1 white.
        palette.lightIndex = channelSum(c0) > channelSum(c1) ? 0u : 1u;
        palette.lightColour = fromQRgb(palette.lightIndex == 0 ? c0 : c1);
        palette.darkColour = fromQRgb(palette.lightIndex == 0 ? c1 : c0);
    }
    return palette;
}

} // namespace morvi::raster::detail
