#include "output/seal_png.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvi {

namespace {

// QImageWriter's PNG quality q gives zlib level (100 - q) * 9 / 91: 85 is
// level 1, the fastest that still compresses. Long runs of paper and ink
// pack nearly as small at it as at the default level, in a fraction of the time.
constexpr int kFastPngQuality = 85;

// The seal in a palette when its 16-bit pixels take at most 256 values: each
// value's colour as Qt widens 5-6-5 to 8 bits, so the picture decodes exactly.
// One pass over the pixels; a null image as soon as a 257th value turns up.
QImage paletteImage(const QImage& seal) {
    if (seal.format() != QImage::Format_RGB16) return {};
    std::vector<int16_t> indexOf(1 << 16, -1);
    std::vector<quint16> values;
    QImage indexed(seal.size(), QImage::Format_Indexed8);
    for (int y = 0; y < seal.height(); ++y) {
        const auto* row = reinterpret_cast<const quint16*>(seal.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < seal.width(); ++x) {
            int16_t index = indexOf[row[x]];
            if (index < 0) {
                if (values.size() == 256) return {};
                index = int16_t(values.size());
                indexOf[row[x]] = index;
                values.push_back(row[x]);
            }
            out[x] = uchar(index);
        }
    }
    // The colours through Qt's own conversion of the same 16-bit values.
    QImage swatch(int(values.size()), 1, QImage::Format_RGB16);
    std::copy(values.begin(), values.end(), reinterpret_cast<quint16*>(swatch.scanLine(0)));
    QList<QRgb> colours(values.size());
    for (int i = 0; i < int(values.size()); ++i) colours[i] = swatch.pixel(i, 0);
    indexed.setColorTable(colours);
    if (values.size() > 2) return indexed;

    // Two colours at one bit a pixel: an eighth of the bytes to compress.
    QImage mono(seal.size(), QImage::Format_Mono);
    mono.setColorTable(colours);
    const int width = seal.width();
    for (int y = 0; y < seal.height(); ++y) {
        const uchar* in = indexed.constScanLine(y);
        uchar* out = mono.scanLine(y);
        for (int x = 0; x < width; x += 8) {
            uchar byte = 0; // the first pixel in the highest bit
            const int n = std::min(8, width - x);
            for (int i = 0; i < n; ++i) byte |= uchar(in[x + i] << (7 - i));
            out[x >> 3] = byte;
        }
    }
    return mono;
}

} // namespace

QByteArray encodeSealPng(const QImage& seal) {
    if (seal.isNull()) return {};
    QImage palette = paletteImage(seal);
    // The resolution goes with the pixels: it gives the picture's size.
    palette.setDotsPerMeterX(seal.dotsPerMeterX());
    palette.setDotsPerMeterY(seal.dotsPerMeterY());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kFastPngQuality);
    if (!writer.write(palette.isNull() ? seal : palette)) return {};
    return bytes;
}

} // namespace morvi
