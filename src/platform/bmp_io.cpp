#include "platform/bmp_io.h"

#include "platform/image_bands.h"
#include "platform/message_text.h"
#include "platform/picture_limits.h"

#include <QList>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace morvi {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12; // OS/2 1.x BITMAPCOREHEADER
constexpr int kInfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr int kOs2HeaderSize = 64;  // OS/2 2.x header, same first 40 bytes
constexpr int kV4HeaderSize = 108;
constexpr int kV5HeaderSize = 124;

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiJpeg = 4;
constexpr uint32_t kBiPng = 5;
constexpr uint32_t kBiAlphaBitfields = 6;

// A run-length picture is decoded about this many bytes of pixels at a time.
constexpr int64_t kRunLengthBandBytes = int64_t(1) << 20;

uint16_t le16(const uchar* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t le32(const uchar* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

// The file's layout as its headers give it. Named rather than file-local, since
// BmpBands::Layout keeps them between reading the headers and the rows.
namespace bmp_format {

// One colour channel described by a bit mask: where it sits and how its value
// widens to 8 bits (short fields repeat their bits, so the top value is 255).
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::array<uint8_t, 256> widen{}; // for bits <= 8

    // False when the mask is not one run of set bits.
    bool set(uint32_t m) {
        mask = m;
        if (m == 0) return true;
        shift = std::countr_zero(m);
        const uint32_t run = m >> shift;
        if ((run & (run + 1)) != 0) return false;
        bits = std::popcount(run);
        if (bits <= 8) {
            for (uint32_t v = 0; v < (1u << bits); ++v) {
                uint32_t wide = 0;
                int have = 0;
                while (have < 8) {
                    wide = (wide << bits) | v;
                    have += bits;
                }
                widen[v] = uint8_t(wide >> (have - 8));
            }
        }
        return true;
    }
    int value(uint32_t pixel) const {
        if (mask == 0) return 0;
        const uint32_t v = (pixel & mask) >> shift;
        return bits <= 8 ? widen[v] : int(v >> (bits - 8));
    }
};

struct Headers {
    int64_t width = 0;
    int64_t height = 0; // positive; topDown says which way the rows run
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kBiRgb;
    int64_t paletteStart = 0;
    int paletteEntrySize = 4;
    int64_t paletteCount = 0;
    bool hasMasks = false;
    std::array<uint32_t, 3> masks{}; // red, green, blue
    int64_t dataOffset = 0;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
};

} // namespace bmp_format

namespace {

using bmp_format::Channel;
using bmp_format::Headers;

bool isRunLength(const Headers& l) {
    return l.compression == kBiRle8 || l.compression == kBiRle4;
}

// Reads and checks the headers; every offset is checked against the file size.
// Reads no byte at or beyond BmpBands::kHeadBytes, so `available` (the bytes at
// data) may be fewer than `size`, the file's size, as long as it is at least
// min(size, kHeadBytes).
bool parseHeaders(const uchar* data, int64_t available, int64_t size, BmpRunLength runLength,
                  Headers* out, QString* error) {
    if (available < 2 || data[0] != 'B' || data[1] != 'M') {
        *error = msg("это не рисунок BMP");
        return false;
    }
    if (size < kFileHeaderSize + 4) {
        *error = msg("файл обрезан в заголовке");
        return false;
    }
    Headers l;
    l.dataOffset = le32(data + 10);
    const int64_t headerSize = le32(data + kFileHeaderSize);
    const uchar* h = data + kFileHeaderSize;
    const bool knownSize = headerSize == kCoreHeaderSize || headerSize == 16 ||
                           headerSize == kInfoHeaderSize || headerSize == 52 || headerSize == 56 ||
                           headerSize == kOs2HeaderSize || headerSize == kV4HeaderSize ||
                           headerSize == kV5HeaderSize;
    if (!knownSize) {
        *error = msg("неизвестный заголовок BMP (%1 байт)").arg(headerSize);
        return false;
    }
    if (kFileHeaderSize + headerSize > size) {
        *error = msg("файл обрезан в заголовке");
        return false;
    }
    const bool decodeRunLength = runLength == BmpRunLength::Decoded;
    int64_t masksEnd = kFileHeaderSize + headerSize;
    if (headerSize == kCoreHeaderSize) {
        l.width = le16(h + 4);
        l.height = le16(h + 6);
        l.bitCount = le16(h + 10);
        l.paletteEntrySize = 3;
    } else {
        // The OS/2 2.x header may be cut short after the bit count; the missing
        // fields are zero.
        std::array<uchar, kInfoHeaderSize> info{};
        std::memcpy(info.data(), h, size_t(std::min<int64_t>(headerSize, kInfoHeaderSize)));
        l.width = int32_t(le32(info.data() + 4));
        const int64_t height = int32_t(le32(info.data() + 8));
        l.topDown = height < 0;
        l.height = height < 0 ? -height : height;
        l.bitCount = le16(info.data() + 14);
        l.compression = le32(info.data() + 16);
        l.dotsPerMeterX = int(std::max<int32_t>(0, int32_t(le32(info.data() + 24))));
        l.dotsPerMeterY = int(std::max<int32_t>(0, int32_t(le32(info.data() + 28))));
        l.paletteCount = le32(info.data() + 32);
        // OS/2 2.x numbers RLE8 and RLE4 as Windows does; its other methods differ.
        if (headerSize == kOs2HeaderSize && l.compression != kBiRgb &&
            !(decodeRunLength && isRunLength(l))) {
            *error = msg("сжатые рисунки BMP не поддерживаются");
            return false;
        }
        if (l.compression == kBiBitfields || l.compression == kBiAlphaBitfields) {
            l.hasMasks = true;
            if (headerSize == kInfoHeaderSize)
                masksEnd += l.compression == kBiAlphaBitfields ? 16 : 12;
            if (masksEnd > size) {
                *error = msg("файл обрезан в масках цветов");
                return false;
            }
            const uchar* m = data + kFileHeaderSize + kInfoHeaderSize;
            l.masks = {le32(m), le32(m + 4), le32(m + 8)};
        }
    }
    switch (l.compression) {
    case kBiRgb:
    case kBiBitfields:
    case kBiAlphaBitfields:
        break;
    case kBiRle8:
    case kBiRle4:
        if (!decodeRunLength) {
            *error = msg("сжатые рисунки BMP (RLE) не поддерживаются");
            return false;
        }
        if (l.bitCount != (l.compression == kBiRle8 ? 8 : 4)) {
            *error = msg("сжатие RLE%1 при %2 битах на точку не бывает")
                         .arg(l.compression == kBiRle8 ? 8 : 4)
                         .arg(l.bitCount);
            return false;
        }
        if (l.topDown) {
            *error = msg("сжатый рисунок BMP (RLE) не может идти сверху вниз");
            return false;
        }
        break;
    case kBiJpeg:
    case kBiPng:
        *error = msg("рисунки BMP со сжатием JPEG или PNG не поддерживаются");
        return false;
    default:
        *error = msg("неизвестный способ сжатия BMP (%1)").arg(l.compression);
        return false;
    }
    switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (l.hasMasks) {
            *error = msg("маски цветов при %1 битах на точку не поддерживаются").arg(l.bitCount);
            return false;
        }
        break;
    case 16:
    case 32:
        break;
    default:
        *error = msg("%1 бит на точку не поддерживается").arg(l.bitCount);
        return false;
    }
    if (l.width <= 0 || l.height <= 0) {
        *error = msg("рисунок не содержит ни одной точки (%1 x %2)").arg(l.width).arg(l.height);
        return false;
    }
    if (l.width * l.height > kMaxPicturePixels) {
        *error = msg("рисунок слишком велик (%1 x %2 точек)").arg(l.width).arg(l.height);
        return false;
    }
    if (!l.hasMasks && l.bitCount == 16) {
        l.hasMasks = true;
        l.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (!l.hasMasks && l.bitCount == 32) {
        l.hasMasks = true;
        l.masks = {0xFF0000, 0xFF00, 0xFF};
    }
    if (l.bitCount == 16 && ((l.masks[0] | l.masks[1] | l.masks[2]) & 0xFFFF0000u) != 0) {
        *error = msg("маски цветов BMP выходят за 16 бит");
        return false;
    }

    if (l.dataOffset < masksEnd || l.dataOffset > size) {
        *error = msg("неверное начало данных рисунка BMP");
        return false;
    }
    if (l.bitCount <= 8) {
        // A palette shorter than the depth allows is fine; it cannot reach into
        // the pixels, and a count beyond the depth is a writer's slip.
        l.paletteStart = masksEnd;
        const int64_t room = (l.dataOffset - l.paletteStart) / l.paletteEntrySize;
        const int64_t full = int64_t(1) << l.bitCount;
        if (l.paletteCount == 0 || l.paletteCount > full) l.paletteCount = full;
        l.paletteCount = std::min(l.paletteCount, room);
    } else {
        l.paletteCount = 0;
    }

    // Rows are padded to 4 bytes; only the padding of the last row stored may be
    // missing from the file. A compressed file's length is its stream's.
    const int64_t rowBytes = (l.width * l.bitCount + 7) / 8;
    const int64_t stride = (rowBytes + 3) / 4 * 4;
    const int64_t needed = stride * (l.height - 1) + rowBytes;
    if (!isRunLength(l) && needed > size - l.dataOffset) {
        *error = msg("файл обрезан: не хватает данных рисунка");
        return false;
    }
    *out = l;
    return true;
}

QList<QRgb> readPalette(const uchar* data, const Headers& l) {
    const int entries = 1 << l.bitCount;
    QList<QRgb> palette(entries, qRgb(0, 0, 0)); // entries the file lacks are black
    for (int64_t i = 0; i < l.paletteCount; ++i) {
        const uchar* p = data + l.paletteStart + i * l.paletteEntrySize;
        palette[i] = qRgb(p[2], p[1], p[0]);
    }
    return palette;
}

QString damagedRunLength() {
    return msg("повреждены сжатые данные рисунка BMP (RLE)");
}

} // namespace

struct BmpBands::Layout {
    Headers headers;
    QList<QRgb> palette;
    bool rgb565 = false;
    std::array<Channel, 3> channels;
    int64_t rowBytes = 0;
    int64_t stride = 0;
};

BmpBands::BmpBands() = default;
BmpBands::~BmpBands() = default;

bool BmpBands::readHeaders(QByteArrayView head, int64_t fileSize, BmpRunLength runLength,
                           QString* error) {
    QString localError;
    if (!error) error = &localError;
    layout_.reset();
    const auto* data = reinterpret_cast<const uchar*>(head.data());
    if (head.size() < std::min<int64_t>(fileSize, kHeadBytes)) {
        *error = msg("файл обрезан в заголовке");
        return false;
    }
    auto layout = std::make_unique<Layout>();
    Headers& l = layout->headers;
    if (!parseHeaders(data, head.size(), fileSize, runLength, &l, error)) return false;
    layout->rgb565 = l.bitCount == 16 && l.masks == std::array<uint32_t, 3>{0xF800, 0x07E0, 0x001F};
    if (l.hasMasks && !layout->rgb565) {
        for (int c = 0; c < 3; ++c) {
            if (!layout->channels[c].set(l.masks[c])) {
                *error = msg("неверные маски цветов BMP");
                return false;
            }
        }
    }
    if (l.bitCount <= 8) layout->palette = readPalette(data, l);
    layout->rowBytes = (l.width * l.bitCount + 7) / 8;
    layout->stride = (layout->rowBytes + 3) / 4 * 4;
    layout_ = std::move(layout);
    return true;
}

QSize BmpBands::size() const {
    if (!layout_) return {};
    return QSize(int(layout_->headers.width), int(layout_->headers.height));
}

bool BmpBands::runLength() const {
    return layout_ && isRunLength(layout_->headers);
}

QImage BmpBands::makeImage(int rows) const {
    if (!layout_ || rows <= 0) return {};
    const Headers& l = layout_->headers;
    QImage::Format format = QImage::Format_RGB32;
    if (l.bitCount == 1)
        format = QImage::Format_Mono;
    else if (l.bitCount <= 8)
        format = QImage::Format_Indexed8;
    else if (layout_->rgb565)
        format = QImage::Format_RGB16;
    QImage image(int(l.width), rows, format);
    if (image.isNull()) return {};
    if (l.dotsPerMeterX > 0) image.setDotsPerMeterX(l.dotsPerMeterX);
    if (l.dotsPerMeterY > 0) image.setDotsPerMeterY(l.dotsPerMeterY);
    if (l.bitCount <= 8) image.setColorTable(layout_->palette);
    return image;
}

int64_t BmpBands::rowsOffset(int top, int count) const {
    const Headers& l = layout_->headers;
    const int64_t firstStored = l.topDown ? top : l.height - top - count;
    return l.dataOffset + layout_->stride * firstStored;
}

int64_t BmpBands::rowsBytes(int count) const {
    return layout_->stride * (count - 1) + layout_->rowBytes;
}

void BmpBands::decodeRows(const uchar* bytes, int count, QImage& band) const {
    const Headers& l = layout_->headers;
    const std::array<Channel, 3>& channels = layout_->channels;
    const int width = int(l.width);
    const int64_t rowBytes = layout_->rowBytes;
    for (int y = 0; y < count; ++y) {
        const uchar* src = bytes + layout_->stride * (l.topDown ? y : count - 1 - y);
        uchar* dst = band.scanLine(y);
        switch (l.bitCount) {
        case 1:
            // The file's bit order is Format_Mono's: most significant bit first.
            std::memcpy(dst, src, size_t(rowBytes));
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
            break;
        case 8:
            std::memcpy(dst, src, size_t(width));
            break;
        case 16: {
            if (layout_->rgb565) {
                auto* out = reinterpret_cast<quint16*>(dst);
                for (int x = 0; x < width; ++x) out[x] = le16(src + 2 * x);
                break;
            }
            auto* out = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < width; ++x) {
                const uint32_t v = le16(src + 2 * x);
                out[x] = qRgb(channels[0].value(v), channels[1].value(v), channels[2].value(v));
            }
            break;
        }
        case 24: {
            auto* out = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < width; ++x)
                out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        }
        case 32: {
            // Any alpha is ignored, as the seal's bitmaps have none.
            auto* out = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < width; ++x) {
                const uint32_t v = le32(src + 4 * x);
                out[x] = qRgb(channels[0].value(v), channels[1].value(v), channels[2].value(v));
            }
            break;
        }
        }
    }
}

bool BmpBands::decodeRunLength(QByteArrayView file, ImageBandSink& sink, QString* error) const {
    QString localError;
    if (!error) error = &localError;
    const Headers& l = layout_->headers;
    const bool fourBits = l.compression == kBiRle4;
    const int64_t width = l.width, height = l.height;
    const auto memoryRefused = [&] {
        *error = msg("не хватает памяти для рисунка %1 x %2").arg(l.width).arg(l.height);
        return false;
    };

    // The picture is decoded into a band of rows at a time, from the bottom
    // up as the stream stores it: stored rows first..first + band.height() - 1
    // are picture rows height - first - band.height() .. height - first - 1.
    // Each band starts as entry 0, which is what the stream skips; a band the
    // stream jumps over is handed over as it is.
    const int64_t bandRows =
        std::clamp<int64_t>(kRunLengthBandBytes / ((width + 3) / 4 * 4), 1, height);
    QImage band = makeImage(int(bandRows));
    if (band.isNull()) return memoryRefused();
    // Band rows from..to - 1 are set to entry 0 in one go: QImage::fill goes a
    // row at a time, and most bands of a sparse stream are written in a few
    // rows or none.
    const auto clear = [&band](int64_t from, int64_t to) {
        std::memset(band.bits() + from * band.bytesPerLine(), 0,
                    size_t((to - from) * band.bytesPerLine()));
    };
    clear(0, band.height());
    int64_t first = 0;
    int64_t writtenFrom = band.height(), writtenTo = 0; // the band rows written
    // Hands the band over and starts the one above it; false when there is
    // none or its memory is refused.
    const auto nextBand = [&] {
        sink.band(band, int(height - first - band.height()));
        first += band.height();
        if (first >= height) return false;
        if (height - first < band.height()) {
            band = makeImage(int(height - first));
            if (band.isNull()) return false;
            writtenFrom = 0, writtenTo = band.height();
        }
        if (writtenFrom < writtenTo) clear(writtenFrom, writtenTo);
        writtenFrom = band.height(), writtenTo = 0;
        return true;
    };

    // The stream runs from the bottom row up, each command at least two bytes,
    // so the work is bounded by the file's length and the picture's size. A
    // command that would write outside the picture marks the file as damaged.
    const auto* p = reinterpret_cast<const uchar*>(file.data()) + l.dataOffset;
    const auto* end = reinterpret_cast<const uchar*>(file.data()) + file.size();
    int64_t x = 0, y = 0; // y counts stored rows, from the bottom
    // Stored row y < height, in the band that holds it.
    const auto row = [&]() -> uchar* {
        while (y >= first + band.height())
            if (!nextBand()) return nullptr;
        const int64_t r = first + band.height() - 1 - y;
        writtenFrom = std::min(writtenFrom, r), writtenTo = std::max(writtenTo, r + 1);
        return band.scanLine(int(r));
    };
    for (;;) {
        if (end - p < 2) {
            *error = msg("файл обрезан: не хватает данных рисунка");
            return false;
        }
        const int count = p[0], value = p[1];
        p += 2;
        if (count > 0) { // a run of one index (RLE4: two alternating)
            if (y >= height || x + count > width) {
                *error = damagedRunLength();
                return false;
            }
            uchar* out = row();
            if (!out) return memoryRefused();
            out += x;
            for (int i = 0; i < count; ++i)
                out[i] = uchar(!fourBits ? value : (i & 1) ? value & 0x0F : value >> 4);
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of the row
            x = 0;
            ++y;
            break;
        case 1: // end of the picture: the rest is entry 0
            while (nextBand()) {}
            if (first < height) return memoryRefused();
            return true;
        case 2: { // move right and up
            if (end - p < 2) {
                *error = msg("файл обрезан: не хватает данных рисунка");
                return false;
            }
            x += p[0];
            y += p[1];
            p += 2;
            if (x > width || y > height) {
                *error = damagedRunLength();
                return false;
            }
            break;
        }
        default: { // `value` indices as they are, padded to a whole word
            const int64_t bytes = fourBits ? (value + 1) / 2 : value;
            const int64_t padded = (bytes + 1) / 2 * 2;
            if (y >= height || x + value > width) {
                *error = damagedRunLength();
                return false;
            }
            if (end - p < bytes) {
                *error = msg("файл обрезан: не хватает данных рисунка");
                return false;
            }
            uchar* out = row();
            if (!out) return memoryRefused();
            out += x;
            for (int i = 0; i < value; ++i)
                out[i] = uchar(!fourBits ? p[i] : (i & 1) ? p[i / 2] & 0x0F : p[i / 2] >> 4);
            x += value;
            p += std::min<int64_t>(padded, end - p);
            break;
        }
        }
    }
}

QImage readBmp(const QByteArray& bytes, QString* error, BmpRunLength runLength) {
    QString localError;
    if (!error) error = &localError;
    BmpBands bands;
    if (!bands.readHeaders(bytes, bytes.size(), runLength, error)) return {};
    if (bands.runLength()) {
        WholeImage whole;
        whole.begin(bands.size());
        if (!bands.decodeRunLength(bytes, whole, error)) return {};
        if (whole.image().isNull())
            *error = msg("не хватает памяти для рисунка %1 x %2")
                         .arg(bands.size().width())
                         .arg(bands.size().height());
        return whole.image();
    }
    const QSize size = bands.size();
    QImage image = bands.makeImage(size.height());
    if (image.isNull()) {
        *error = msg("не хватает памяти для рисунка %1 x %2").arg(size.width()).arg(size.height());
        return {};
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    bands.decodeRows(data + bands.rowsOffset(0, size.height()), size.height(), image);
    return image;
}

namespace {

void put16(QByteArray& out, qsizetype at, uint32_t v) {
    out[at] = char(v & 0xFF);
    out[at + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray& out, qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Lays out file header, BITMAPINFOHEADER and `extra` bytes (masks or palette)
// before the bottom-up rows; the rows themselves are left zero for the caller.
// An empty array when the file could not be described (null or enormous image).
QByteArray makeFile(const QImage& image, int bitCount, uint32_t compression, int paletteCount,
                    int extraBytes, int64_t* stride) {
    if (image.isNull()) return {};
    *stride = ((int64_t(image.width()) * bitCount + 31) / 32) * 4;
    const int64_t dataOffset = kFileHeaderSize + kInfoHeaderSize + extraBytes;
    const int64_t total = dataOffset + *stride * image.height();
    if (total > INT32_MAX) return {};
    QByteArray out(qsizetype(total), '\0');
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, uint32_t(total));
    put32(out, 10, uint32_t(dataOffset));
    put32(out, 14, kInfoHeaderSize);
    put32(out, 18, uint32_t(image.width()));
    put32(out, 22, uint32_t(image.height()));
    put16(out, 26, 1);
    put16(out, 28, uint32_t(bitCount));
    put32(out, 30, compression);
    put32(out, 34, uint32_t(*stride * image.height()));
    put32(out, 38, uint32_t(std::max(0, image.dotsPerMeterX())));
    put32(out, 42, uint32_t(std::max(0, image.dotsPerMeterY())));
    put32(out, 46, uint32_t(paletteCount));
    return out;
}

// Where row y of the picture goes in a bottom-up file.
uchar* rowAt(QByteArray& out, int64_t dataOffset, int64_t stride, int height, int y) {
    return reinterpret_cast<uchar*>(out.data()) + dataOffset + stride * (height - 1 - y);
}

} // namespace

QByteArray writeBmp1(const QImage& image) {
    int64_t stride = 0;
    QByteArray out = makeFile(image, 1, kBiRgb, 2, 8, &stride);
    if (out.isEmpty()) return out;
    const int64_t dataOffset = kFileHeaderSize + kInfoHeaderSize + 8;
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = (width + 7) / 8;
    const uchar lastMask = uchar(0xFF << ((8 - width % 8) % 8));

    QList<QRgb> palette{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        const QImage mono = image.convertToFormat(QImage::Format_Mono);
        for (int i = 0; i < std::min<qsizetype>(2, mono.colorCount()); ++i)
            palette[i] = mono.color(i);
        for (int y = 0; y < height; ++y) {
            uchar* dst = rowAt(out, dataOffset, stride, height, y);
            std::memcpy(dst, mono.constScanLine(y), size_t(rowBytes));
            dst[rowBytes - 1] &= lastMask; // unused bits of the last byte stay 0
        }
    } else {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            uchar* dst = rowAt(out, dataOffset, stride, height, y);
            for (int x = 0; x < width; ++x)
                if ((src[x] & 0xFFFFFF) != 0xFFFFFF) dst[x / 8] |= uchar(0x80 >> (x % 8));
        }
    }
    for (int i = 0; i < 2; ++i) {
        const qsizetype at = kFileHeaderSize + kInfoHeaderSize + 4 * i;
        out[at] = char(qBlue(palette[i]));
        out[at + 1] = char(qGreen(palette[i]));
        out[at + 2] = char(qRed(palette[i]));
    }
    return out;
}

QByteArray writeBmp16(const QImage& image) {
    int64_t stride = 0;
    QByteArray out = makeFile(image, 16, kBiBitfields, 0, 12, &stride);
    if (out.isEmpty()) return out;
    const int64_t dataOffset = kFileHeaderSize + kInfoHeaderSize + 12;
    put32(out, 54, 0xF800);
    put32(out, 58, 0x07E0);
    put32(out, 62, 0x001F);
    const int width = image.width();
    const int height = image.height();
    // An RGB16 image already holds these very values; others lose the low bits
    // of each channel.
    const QImage rgb = image.format() == QImage::Format_RGB16
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        uchar* dst = rowAt(out, dataOffset, stride, height, y);
        if (rgb.format() == QImage::Format_RGB16) {
            const auto* src = reinterpret_cast<const quint16*>(rgb.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                dst[2 * x] = uchar(src[x] & 0xFF);
                dst[2 * x + 1] = uchar(src[x] >> 8);
            }
        } else {
            const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const uint32_t v = ((uint32_t(qRed(src[x])) >> 3) << 11) |
                                   ((uint32_t(qGreen(src[x])) >> 2) << 5) |
                                   (uint32_t(qBlue(src[x])) >> 3);
                dst[2 * x] = uchar(v & 0xFF);
                dst[2 * x + 1] = uchar(v >> 8);
            }
        }
    }
    return out;
}

QByteArray writeBmp24(const QImage& image) {
    int64_t stride = 0;
    QByteArray out = makeFile(image, 24, kBiRgb, 0, 0, &stride);
    if (out.isEmpty()) return out;
    const int64_t dataOffset = kFileHeaderSize + kInfoHeaderSize;
    const int width = image.width();
    const int height = image.height();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = rowAt(out, dataOffset, stride, height, y);
        for (int x = 0; x < width; ++x) {
            dst[3 * x] = uchar(qBlue(src[x]));
            dst[3 * x + 1] = uchar(qGreen(src[x]));
            dst[3 * x + 2] = uchar(qRed(src[x]));
        }
    }
    return out;
}

} // namespace morvi
