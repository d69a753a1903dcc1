// Whole-image helpers: fillWhite, paintBits, markPixelsAlready, makeMonoImage and
// uncolor.
#include "platform/raster.h"

#include "platform/raster_access.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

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
    const qsizetype rows =
        std::min<qsizetype>(a.height, static_cast<qsizetype>(bits.size()) / wordsPerRow);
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

bool markPixelsAlready(const QImage& image, TColor colour, std::span<uint64_t> bits,
                       qsizetype wordsPerRow) {
    if (image.isNull() || wordsPerRow <= 0) return false;
    const Access a(image);
    if (a.kind != Kind::Rgb32 && a.kind != Kind::Rgb16) return false;
    // The value paintBits writes, compared whole: a 32-bit pixel of another
    // alpha would be changed by it.
    const uint32_t v = a.valueOf(colour) | (a.kind == Kind::Rgb32 ? 0xFF000000u : 0u);
    const qsizetype rows =
        std::min<qsizetype>(a.height, static_cast<qsizetype>(bits.size()) / wordsPerRow);
    const int32_t width = std::min<int64_t>(a.width, wordsPerRow * 64);
    bool any = false;
    const auto mark = [&](auto pixels) {
        for (qsizetype y = 0; y < rows; ++y) {
            const auto* row = reinterpret_cast<decltype(pixels)>(a.cbits + y * a.bpl);
            uint64_t* out = bits.data() + y * wordsPerRow;
            for (int32_t x0 = 0; x0 < width; x0 += 64) {
                const int32_t n = std::min(64, width - x0);
                uint64_t word = 0;
                for (int32_t i = 0; i < n; ++i) word |= uint64_t{row[x0 + i] == v} << i;
                out[x0 >> 6] |= word;
                any = any || word != 0;
            }
        }
    };
    if (a.kind == Kind::Rgb32)
        mark(static_cast<const uint32_t*>(nullptr));
    else
        mark(static_cast<const uint16_t*>(nullptr));
    return any;
}

QImage makeMonoImage(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Entry 0 everywhere from calloc, which gets a large block from the system
    // already zero: a mask of millions of rows costs nothing until ink is
    // marked in it (QImage::fill would set it a row at a time).
    const qsizetype stride = (qsizetype(width) + 31) / 32 * 4;
    void* const bits = std::calloc(size_t(stride) * size_t(height), 1);
    if (bits == nullptr) return {};
    QImage image(static_cast<uchar*>(bits), width, height, stride, QImage::Format_Mono, std::free,
                 bits);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return image;
}

namespace {

// The colours ink is made of: a red, green or blue channel at or below the threshold.
bool isInk(QRgb c, uint8_t threshold) {
    return qRed(c) <= threshold || qGreen(c) <= threshold || qBlue(c) <= threshold;
}

// For each stored value of a palette picture (Mono, MonoLSB, Indexed8), whether
// it is ink: its colour as Qt's conversion to 32 bits gives it, values beyond
// the palette included.
std::array<bool, 256> inkOfValues(const QImage& source, uint8_t threshold) {
    const int values = source.depth() == 1 ? 2 : 256;
    QImage probe(values, 1, source.format());
    probe.setColorTable(source.colorTable());
    uchar* row = probe.scanLine(0);
    if (values == 2)
        row[0] = source.format() == QImage::Format_Mono ? 0x40 : 0x02; // pixel 0: 0, pixel 1: 1
    else
        for (int v = 0; v < values; ++v) row[v] = uchar(v);
    const QImage colours = probe.convertToFormat(QImage::Format_ARGB32);
    std::array<bool, 256> ink{};
    for (int v = 0; v < values; ++v) ink[size_t(v)] = isInk(colours.pixel(v, 0), threshold);
    return ink;
}

} // namespace

void uncolor(QImage& mask, int top, const QImage& source, uint8_t threshold) {
    // Bit 1 is the black entry.
    uchar* const maskBits = mask.bits();
    const qsizetype maskStride = mask.bytesPerLine();
    const auto mark = [&](int32_t x, int32_t y) {
        maskBits[(top + y) * maskStride + (x >> 3)] |= uchar(0x80u >> (x & 7));
    };
    const int32_t width = source.width(), height = source.height();
    const uchar* const bits = source.constBits();
    const qsizetype stride = source.bytesPerLine();
    switch (source.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        // A palette picture is read as it is stored, never converted, and its
        // mask written a byte (eight pixels) at a time.
        const std::array<bool, 256> ink = inkOfValues(source, threshold);
        const auto markRows = [&](auto valueAt) {
            for (int32_t y = 0; y < height; ++y) {
                const uchar* row = bits + y * stride;
                uchar* out = maskBits + (top + y) * maskStride;
                for (int32_t x0 = 0; x0 < width; x0 += 8) {
                    const int32_t n = std::min(8, width - x0);
                    uint32_t byte = 0;
                    for (int32_t i = 0; i < n; ++i)
                        if (ink[valueAt(row, x0 + i)]) byte |= 0x80u >> i;
                    if (byte != 0) out[x0 >> 3] |= uchar(byte); // paper is not written
                }
            }
        };
        if (source.format() == QImage::Format_Indexed8)
            markRows([](const uchar* row, int32_t x) -> uint32_t { return row[x]; });
        else if (source.format() == QImage::Format_Mono)
            markRows([](const uchar* row, int32_t x) -> uint32_t {
                return (row[x >> 3] >> (7 - (x & 7))) & 1u;
            });
        else
            markRows([](const uchar* row, int32_t x) -> uint32_t {
                return (row[x >> 3] >> (x & 7)) & 1u;
            });
        return;
    }
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        // Straight colour channels; alpha is not read, so 32-bit pixels are
        // taken as they are.
        for (int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(bits + y * stride);
            for (int32_t x = 0; x < width; ++x)
                if (isInk(row[x], threshold)) mark(x, y);
        }
        return;
    default:
        break;
    }
    // Any other format in straight 32-bit colours, a piece at a time: little
    // memory, and Qt makes no 32-bit image as wide as the widest picture.
    constexpr int32_t kPiecePixels = 1 << 16;
    const int32_t pieceWidth = std::min(width, kPiecePixels);
    const int32_t pieceRows = std::max(1, kPiecePixels / std::max(1, pieceWidth));
    for (int32_t y0 = 0; y0 < height; y0 += pieceRows)
        for (int32_t x0 = 0; x0 < width; x0 += pieceWidth) {
            const QImage rgb = source
                                   .copy(x0, y0, std::min(pieceWidth, width - x0),
                                         std::min(pieceRows, height - y0))
                                   .convertToFormat(QImage::Format_ARGB32);
            for (int32_t y = 0; y < rgb.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                for (int32_t x = 0; x < rgb.width(); ++x)
                    if (isInk(row[x], threshold)) mark(x0 + x, y0 + y);
            }
        }
}

} // namespace morvi::raster
