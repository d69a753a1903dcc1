// Whole-image helpers: fillWhite, paintBits, makeMonoImage and uncolor.
#include "platform/raster.h"

#include "platform/raster_access.h"

#include <bit>

namespace morvi::raster {

using namespace detail;

void fillWhite(QImage& image) {
    if (image.isNull()) return;
    Access a(image, true);
    const uint32_t v = a.isMask() ? 1u : a.valueOf(kWhite);
    for (int32_t y = 0; y < a.height; ++y) a.fillSpan(y, 0, a.width - 1, v);
}

void paintBits(QImage& image, std::span<const uint64_t> bits, qsizetype wordsPerRow,
               TColor colour) {
    if (image.isNull() || wordsPerRow <= 0) return;
    Access a(image, true);
    const uint32_t v = a.valueOf(colour);
    const qsizetype rows = std::min<qsizetype>(a.height, static_cast<qsizetype>(bits.size()) / wordsPerRow);
    for (qsizetype y = 0; y < rows; ++y) {
        const uint64_t* row = bits.data() + y * wordsPerRow;
        // Runs of set bits, a word at a time; a run that goes on into the
        // next word is written in two parts.
        for (qsizetype w = 0; w < wordsPerRow; ++w) {
            uint64_t word = row[w];
            while (word != 0) {
                const int start = std::countr_zero(word);
                const int length = std::countr_one(word >> start);
                const int64_t x0 = w * 64 + start;
                const int64_t x1 = std::min<int64_t>(x0 + length - 1, a.width - 1);
                if (x0 <= x1)
                    a.fillSpan(static_cast<int32_t>(y), static_cast<int32_t>(x0),
                               static_cast<int32_t>(x1), v);
                word = length + start >= 64 ? 0 : word & ~(((uint64_t{1} << length) - 1) << start);
            }
        }
    }
}

QImage makeMonoImage(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

void uncolor(QImage& mask, int top, const QImage& source, uint8_t threshold) {
    // Straight colour channels, whatever the source's format; alpha is not read,
    // so 32-bit pixels are taken as they are.
    const QImage rgb = source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
    for (int32_t y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = mask.scanLine(top + y);
        for (int32_t x = 0; x < rgb.width(); ++x) {
            const QRgb c = in[x];
            // Bit 1 is the black entry.
            if (qRed(c) <= threshold || qGreen(c) <= threshold || qBlue(c) <= threshold)
                out[x >> 3] |= uchar(0x80u >> (x & 7));
        }
    }
}

} // namespace morvi::raster
