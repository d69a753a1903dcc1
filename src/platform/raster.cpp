// Whole-image helpers: fillWhite, makeMonoImage and uncolor.
#include "platform/raster.h"

#include "platform/raster_access.h"

namespace morvi::raster {

using namespace detail;

void fillWhite(QImage& image) {
    if (image.isNull()) return;
    Access a(image, true);
    const uint32_t v = a.isMask() ? 1u : a.valueOf(kWhite);
    for (int32_t y = 0; y < a.height; ++y) a.fillSpan(y, 0, a.width - 1, v);
}

QImage makeMonoImage(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

QImage uncolor(const QImage& source, uint8_t threshold, TColor colour, QImage::Format format) {
    if (source.isNull() || source.width() <= 0 || source.height() <= 0) return QImage();
    const int32_t width = source.width(), height = source.height();
    const bool oneBit = format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
    QImage target = oneBit ? makeMonoImage(width, height).convertToFormat(format)
                           : QImage(width, height, format);
    if (target.isNull()) return QImage(); // allocation refused
    fillWhite(target);

    // Straight colour channels, whatever the source's format.
    const QImage rgb = source.convertToFormat(QImage::Format_ARGB32);
    if (rgb.isNull()) return QImage();
    for (int32_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int32_t x = 0; x < width; ++x) {
            const QRgb c = line[x];
            if (qRed(c) <= threshold || qGreen(c) <= threshold || qBlue(c) <= threshold)
                setPixel(target, x, y, colour);
        }
    }
    return target;
}

} // namespace morvi::raster
