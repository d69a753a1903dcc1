/*
 * Exercises readBmp and the writers writeBmp1, writeBmp16 and writeBmp24 on BMP files held in
 * memory. A Layout describes a file, buildBmp assembles it byte by byte, and pixelMatches
 * recomputes from the same coordinate formulas what each pixel must read as, so no stored sample
 * pictures are needed. The same files are passed to ImageMagick, where installed, as a second
 * opinion on the builder. Refusal tests patch single header fields or cut bytes and look for a
 * fragment of the error text, while run-length streams are compared with index tables written by
 * hand. Writer output is checked at byte offsets, by reading it back and through ImageMagick.
 */
#include "platform/bmp_io.h"
#include "support/rle_bmp.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <array>
#include <bit>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace morvi;

namespace {

// ---------------------------------------------------------------------------
// An independent little BMP writer for the reader's tests: every header and
// pixel layout a user's file may have, with the colour each pixel must read as.

struct Layout {
    // Becomes the last part of the test's name, so it must be unique in its table and hold just
    // letters, digits and underscores.
    const char* name;
    int bitCount;
    int headerSize; // 12 (OS/2 core), 40, 56 (V3), 108 (V4), 124 (V5)
    // The builder knows two values: 0 for plain pixels and 3 for channel masks stored in the file.
    uint32_t compression = 0;
    std::array<uint32_t, 3> masks{}; // with compression 3
    // Stored as a negative height. Leave it false with a 12-byte header, because buildBmp writes
    // that header's height without a sign.
    bool topDown = false;
    int paletteCount = 0; // entries written for <= 8 bits; 0: all 2^bitCount
    int gap = 0;          // bytes between the colour table and the pixels
    // The default width leaves padding at the end of a row at each depth used here but 32: 13
    // pixels of 24 bits take 39 bytes of a 40-byte row.
    int width = 13;
    int height = 5;
};

// Stores the low 16 bits in little-endian order, so 0x1234 becomes the bytes 34 12. The array must
// already reach past at + 1, since nothing here grows it.
void put16(QByteArray& b, int at, uint32_t v) {
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}
// Goes from the highest byte down, shifting the earlier ones up. The uchar cast matters where char
// is signed: a byte of 0xF0 would otherwise be extended to 0xFFFFFFF0 and overwrite the bits above
// it.
uint32_t get32(const QByteArray& b, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uchar(b[at + i]);
    return v;
}
uint16_t get16(const QByteArray& b, int at) {
    return uint16_t(uchar(b[at]) | (uchar(b[at + 1]) << 8));
}

// Number of colour entries the file really holds, which is also the limit for pixel indices. It
// makes sense for depths up to 8 bits.
int paletteSize(const Layout& l) {
    return l.paletteCount ? l.paletteCount : 1 << l.bitCount;
}
// The factors 37, 91 and 53 are odd, so over 256 indices no channel repeats a value and a wrong
// index always gives a wrong colour. Index 0 is (5, 13, 255) and index 1 is (42, 104, 202).
QRgb paletteColour(int i) {
    return qRgb((i * 37 + 5) & 255, (i * 91 + 13) & 255, (255 - i * 53) & 255);
}
// The remainder keeps the index inside the entries written, also for short palettes: with 6
// entries, pixel (2, 1) gives (14 + 13 + 2) % 6 = 5.
int paletteIndex(const Layout& l, int x, int y) {
    return (x * 7 + y * 13 + x * y) % paletteSize(l);
}

// Masks of the layout, the defaults where the file has none.
std::array<uint32_t, 3> masksOf(const Layout& l) {
    // Masks count with compression 3 alone. A V4 header with compression 0 has mask fields too,
    // but its 16-bit pixels must still read as 5-5-5.
    if (l.compression == 3) return l.masks;
    if (l.bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0xFF00, 0xFF};
}
// Counting set bits gives the channel's width because the masks in the layout table are
// contiguous.
int bitsOf(uint32_t mask) {
    return std::popcount(mask);
}
// The channel value stored for pixel (x, y); column 0 holds 0 and column 1 the
// channel's maximum, so both ends are always present.
uint32_t channelValue(const Layout& l, int c, int x, int y) {
    // A mask of 0 gives a maximum of 0, so an absent channel stores 0. The term c * 71 sets the
    // channels apart: at (2, 1) in 5-6-5, red is 75 & 31 = 11 and green is 146 & 63 = 18. The mask
    // must have fewer than 32 bits for the shift to be defined.
    const uint32_t max = (uint32_t(1) << bitsOf(masksOf(l)[c])) - 1;
    if (x == 0) return 0;
    if (x == 1) return max;
    return uint32_t(x * 29 + y * 17 + c * 71) & max;
}
// Whether an 8-bit channel read back is the stored n-bit value: its top bits
// equal the value, and the extremes are exact.
bool channelMatches(int got, uint32_t value, int bits) {
    // A channel without a mask must read as 0.
    if (bits == 0) return got == 0;
    const uint32_t max = (uint32_t(1) << bits) - 1;
    if (value == 0) return got == 0;
    if (value == max) return got == 255;
    // Wider fields lose their low bits: a 10-bit 1000 must read as 1000 >> 2 = 250. With exactly 8
    // bits the shift is 0 and the values must be equal.
    if (bits >= 8) return uint32_t(got) == value >> (bits - 8);
    // The low bits are left open, so the way a reader widens a field is not fixed here: a 5-bit 11
    // accepts anything from 88 to 95.
    return (uint32_t(got) >> (8 - bits)) == value;
}

// Each channel follows its own formula, so swapped channels or shifted rows show up. Pixel (2, 1)
// is (81, 56, 29).
QRgb trueColour(int x, int y) {
    return qRgb((x * 40 + y) & 255, (y * 50 + x * 3) & 255, (x * y * 11 + 7) & 255);
}

// Lays out the file header of 14 bytes, the info header, masks if they stand apart, the palette,
// the gap and the rows, in that order. Offsets are worked out first and the array is created
// zeroed at its final size, so reserved fields, the gap and row padding need no writing.
QByteArray buildBmp(const Layout& l) {
    const bool core = l.headerSize == 12;
    // The OS/2 core header goes with 3-byte colours. In the 4-byte entries the last byte stays 0.
    const int entrySize = core ? 3 : 4;
    const int paletteEntries = l.bitCount <= 8 ? paletteSize(l) : 0;
    // A 40-byte header has no room for masks, so they follow it and push the palette and pixels
    // back by 12 bytes. Longer headers hold them inside.
    const int masksAfter = (l.headerSize == 40 && l.compression == 3) ? 12 : 0;
    const int paletteStart = 14 + l.headerSize + masksAfter;
    const int dataOffset = paletteStart + paletteEntries * entrySize + l.gap;
    // Rows are rounded up to whole 32-bit words: 13 pixels of 24 bits are 312 bits, (312 + 31) /
    // 32 = 10 words, 40 bytes.
    const int stride = (l.width * l.bitCount + 31) / 32 * 4;
    QByteArray b(dataOffset + stride * l.height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, uint32_t(dataOffset));
    put32(b, 14, uint32_t(l.headerSize));
    // The core header has 16-bit sizes, which moves the planes and bit count forward, and it ends
    // before any compression or palette count field.
    if (core) {
        put16(b, 18, uint32_t(l.width));
        put16(b, 20, uint32_t(l.height));
        put16(b, 22, 1);
        put16(b, 24, uint32_t(l.bitCount));
    } else {
        put32(b, 18, uint32_t(l.width));
        // A top-down height goes in as two's complement: -5 is stored as 0xFFFFFFFB.
        put32(b, 22, uint32_t(l.topDown ? -l.height : l.height));
        put16(b, 26, 1);
        put16(b, 28, uint32_t(l.bitCount));
        put32(b, 30, l.compression);
        put32(b, 34, uint32_t(stride * l.height));
        put32(b, 38, 2835);
        put32(b, 42, 2835);
        // 0 is stored as it is and stands for a full palette of 2^bitCount entries.
        put32(b, 46, uint32_t(l.paletteCount));
        // Offset 54 serves both cases: it is the first byte after a 40-byte header and the place
        // of the red mask within the longer ones.
        if (l.compression == 3)
            for (int c = 0; c < 3; ++c) put32(b, 54 + 4 * c, l.masks[c]);
        if (l.headerSize >= 108) put32(b, 14 + 56, 0x73524742); // 'sRGB'
    }
    for (int i = 0; i < paletteEntries; ++i) {
        const QRgb c = paletteColour(i);
        const int at = paletteStart + i * entrySize;
        // Colours are stored blue first, as are the 24-bit pixels below.
        b[at] = char(qBlue(c));
        b[at + 1] = char(qGreen(c));
        b[at + 2] = char(qRed(c));
    }
    const auto masks = masksOf(l);
    for (int y = 0; y < l.height; ++y) {
        // Files normally start with the bottom row: with 5 rows, picture row 0 lands in file row
        // 4.
        const int fileRow = l.topDown ? y : l.height - 1 - y;
        const int row = dataOffset + fileRow * stride;
        for (int x = 0; x < l.width; ++x) {
            switch (l.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 9 sets 0x40 in byte 1. Combining with
                // OR relies on the array having started at zero.
                if (paletteIndex(l, x, y))
                    b[row + x / 8] = char(b[row + x / 8] | (0x80 >> (x % 8)));
                break;
            case 4:
                // An even column takes the high half of the byte and an odd one the low half, so x
                // = 3 goes to the low half of byte 1.
                b[row + x / 2] = char(b[row + x / 2] | (paletteIndex(l, x, y) << (x % 2 ? 0 : 4)));
                break;
            case 8:
                b[row + x] = char(paletteIndex(l, x, y));
                break;
            case 24: {
                const QRgb c = trueColour(x, y);
                b[row + 3 * x] = char(qBlue(c));
                b[row + 3 * x + 1] = char(qGreen(c));
                b[row + 3 * x + 2] = char(qRed(c));
                break;
            }
            default: {
                uint32_t v = 0;
                // Each channel value is moved up to the lowest bit of its mask. A zero mask is
                // skipped, because countr_zero would return 32 and a shift by that much is
                // undefined.
                for (int c = 0; c < 3; ++c)
                    if (masks[c]) v |= channelValue(l, c, x, y) << std::countr_zero(masks[c]);
                // Bits outside the masks (the X byte of XRGB) must not matter.
                const uint32_t unused = ~(masks[0] | masks[1] | masks[2]);
                // Fills the unmasked bits with a pattern that changes by column, 0xA5 bytes at x =
                // 0 and 0xA4 at x = 1, so a reader that lets them leak into a channel is caught.
                v |= unused & (0xA5A5A5A5u ^ uint32_t(x * 0x01010101));
                // At 16 bits the fill has also set the upper half of v, which the mask drops.
                if (l.bitCount == 16)
                    put16(b, row + 2 * x, v & 0xFFFF);
                else
                    put32(b, row + 4 * x, v);
            }
            }
        }
    }
    return b;
}

// The check of one decoded pixel against what the layout stored there.
::testing::AssertionResult pixelMatches(const Layout& l, QRgb got, int x, int y) {
    // Palette and 24-bit colours must match exactly. The top byte is left out of the comparison,
    // since these files store no alpha.
    if (l.bitCount <= 8) {
        const QRgb want = paletteColour(paletteIndex(l, x, y));
        if ((got & 0xFFFFFF) == (want & 0xFFFFFF)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << ": " << std::hex << got << " != " << want;
    }
    if (l.bitCount == 24) {
        const QRgb want = trueColour(x, y);
        if ((got & 0xFFFFFF) == (want & 0xFFFFFF)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << ": " << std::hex << got << " != " << want;
    }
    // Pixels of 16 and 32 bits are compared channel by channel with the stored n-bit value, as the
    // exact 8-bit result depends on how the reader widens it.
    const auto masks = masksOf(l);
    const int channels[3] = {qRed(got), qGreen(got), qBlue(got)};
    for (int c = 0; c < 3; ++c) {
        if (!channelMatches(channels[c], channelValue(l, c, x, y), bitsOf(masks[c])))
            return ::testing::AssertionFailure()
                   << "pixel " << x << "," << y << " channel " << c << ": " << channels[c]
                   << " for stored " << channelValue(l, c, x, y) << " of " << bitsOf(masks[c])
                   << " bits";
    }
    return ::testing::AssertionSuccess();
}

const Layout kLayouts[] = {
    {"mono_info", 1, 40},
    {"mono_info_topdown", 1, 40, 0, {}, true},
    {"mono_core", 1, 12},
    {"mono_width_8", 1, 40, 0, {}, false, 0, 0, 8, 3},
    {"mono_width_33", 1, 40, 0, {}, false, 0, 0, 33, 4},
    {"nibble_info", 4, 40},
    {"nibble_info_topdown", 4, 40, 0, {}, true},
    {"nibble_short_palette", 4, 40, 0, {}, false, 6},
    {"nibble_core", 4, 12},
    {"byte_info", 8, 40},
    {"byte_info_topdown", 8, 40, 0, {}, true},
    {"byte_short_palette_and_gap", 8, 40, 0, {}, false, 20, 10},
    {"byte_core", 8, 12},
    {"byte_v4", 8, 108},
    {"byte_v5", 8, 124},
    {"word_555_default", 16, 40},
    {"word_555_default_topdown", 16, 40, 0, {}, true},
    {"word_555_fields", 16, 40, 3, {0x7C00, 0x03E0, 0x001F}},
    {"word_565_fields", 16, 40, 3, {0xF800, 0x07E0, 0x001F}},
    {"word_565_fields_topdown", 16, 40, 3, {0xF800, 0x07E0, 0x001F}, true},
    {"word_565_v3", 16, 56, 3, {0xF800, 0x07E0, 0x001F}},
    {"word_565_v5", 16, 124, 3, {0xF800, 0x07E0, 0x001F}},
    {"word_444_v4", 16, 108, 3, {0x0F00, 0x00F0, 0x000F}},
    {"word_v4_rgb_ignores_masks", 16, 108, 0},
    {"rgb_info", 24, 40},
    {"rgb_info_topdown", 24, 40, 0, {}, true},
    {"rgb_core", 24, 12},
    {"rgb_v5", 24, 124},
    {"rgb_os2_v2", 24, 64},
    {"byte_os2_v2", 8, 64},
    {"rgb_width_1", 24, 40, 0, {}, false, 0, 0, 1, 1},
    {"xrgb_info", 32, 40},
    {"xrgb_info_topdown", 32, 40, 0, {}, true},
    {"xrgb_fields", 32, 40, 3, {0xFF0000, 0xFF00, 0xFF}},
    {"rgbx_fields_v4", 32, 108, 3, {0xFF000000, 0xFF0000, 0xFF00}},
    {"bgrx_fields_v5", 32, 124, 3, {0xFF00, 0xFF0000, 0xFF000000}},
    {"rgb10_fields_v5", 32, 124, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}},
    {"no_blue_fields", 32, 40, 3, {0xFF0000, 0xFF00, 0}},
};

// Carries no state. Both tests below run over the whole table, one with readBmp and one with
// ImageMagick.
class BmpLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(BmpLayouts, ReadsEveryPixel) {
    const Layout& l = GetParam();
    QString error;
    const QImage image = readBmp(buildBmp(l), &error);
    // Fatal, because the checks that follow read pixels and colours from the image.
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(l.width, l.height));
    if (l.bitCount == 1) {
        // Masks and band patterns stay one bit per pixel with their palette.
        EXPECT_EQ(image.format(), QImage::Format_Mono);
        // Must hold before entries 0 and 1 are read.
        ASSERT_EQ(image.colorCount(), 2);
        EXPECT_EQ(image.color(0) & 0xFFFFFF, paletteColour(0) & 0xFFFFFF);
        EXPECT_EQ(image.color(1) & 0xFFFFFF, paletteColour(1) & 0xFFFFFF);
    }
    // A 5-6-5 file keeps its 16-bit format whichever header carried the masks, so no colour is
    // widened and narrowed again.
    if (l.bitCount == 16 && masksOf(l) == std::array<uint32_t, 3>{0xF800, 0x07E0, 0x001F}) {
        EXPECT_EQ(image.format(), QImage::Format_RGB16);
    }
    // Stops at the first wrong pixel, so a broken layout gives one message instead of 65.
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) ASSERT_TRUE(pixelMatches(l, image.pixel(x, y), x, y));
}

INSTANTIATE_TEST_SUITE_P(Files, BmpLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// ImageMagick as the independent reader.

constexpr const char* kConvert = "/usr/bin/convert";
// Both programs are needed: identify gives the size, which the raw pixel output does not contain.
constexpr const char* kIdentify = "/usr/bin/identify";

// The picture as ImageMagick reads it: size and raw 8-bit RGB.
struct MagickPicture {
    QSize size;
    // Three bytes per pixel, red first, top row first, with no padding between rows.
    QByteArray rgb;
};

// Goes through files in a temporary directory and returns nothing if any step fails. The directory
// is removed when the function returns, so the pixels are read into memory before that.
std::optional<MagickPicture> readWithMagick(const QByteArray& bmp) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.bmp");
    const QString out = dir.filePath("out.rgb");
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size()) return std::nullopt;
    // Closing flushes the data to disk before another process opens the file.
    file.close();

    QProcess identify;
    identify.start(kIdentify, {"-format", "%w %h", in});
    // Allows 60 seconds. Both a timeout and a non-zero exit code count as failure.
    if (!identify.waitForFinished(60000) || identify.exitCode() != 0) return std::nullopt;
    const QStringList wh = QString::fromLatin1(identify.readAllStandardOutput()).split(' ');
    // Checked here because both parts are indexed below.
    if (wh.size() != 2) return std::nullopt;

    // The rgb: prefix asks for bare samples without a header. QProcess::execute returns a negative
    // number if the program can't start or crashes, so comparing with 0 covers that as well.
    if (QProcess::execute(kConvert, {in, "-depth", "8", "rgb:" + out}) != 0) return std::nullopt;
    QFile raw(out);
    if (!raw.open(QIODevice::ReadOnly)) return std::nullopt;
    return MagickPicture{QSize(wh[0].toInt(), wh[1].toInt()), raw.readAll()};
}

QRgb magickPixel(const MagickPicture& p, int x, int y) {
    // In a picture 13 wide, pixel (2, 1) starts at (13 + 2) * 3 = 45. The first factor is widened
    // before multiplying, so the offset is not computed in int. Coordinates must lie inside the
    // picture.
    const qsizetype at = (qsizetype(y) * p.size.width() + x) * 3;
    return qRgb(uchar(p.rgb[at]), uchar(p.rgb[at + 1]), uchar(p.rgb[at + 2]));
}

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body. Checks
// placed before it still run on a machine without ImageMagick.
#define SKIP_WITHOUT_MAGICK()                                                                      \
    if (!QFile::exists(kConvert) || !QFile::exists(kIdentify))                                     \
    GTEST_SKIP() << "ImageMagick is not installed"

TEST_P(BmpLayouts, ImageMagickReadsTheSameFile) {
    SKIP_WITHOUT_MAGICK();
    const Layout& l = GetParam();
    // ImageMagick 6 widens 4- and 10-bit fields short of the full 0..255 range
    // (15 reads as 240, 1023 as 254), and takes the OS/2 2.x colour table as
    // 3-byte entries where the format (and Qt) has 4; those files are checked
    // by our reader alone.
    const std::string name = l.name;
    // The match is by name, so renaming one of these layouts in the table means changing it here
    // too.
    if (name == "word_444_v4" || name == "rgb10_fields_v5" || name == "byte_os2_v2")
        GTEST_SKIP() << "ImageMagick scales these fields differently";
    const auto magick = readWithMagick(buildBmp(l));
    ASSERT_TRUE(magick.has_value());
    ASSERT_EQ(magick->size, QSize(l.width, l.height));
    // The exact byte count guards the indexing in magickPixel below.
    ASSERT_EQ(magick->rgb.size(), qsizetype(l.width) * l.height * 3);
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x)
            ASSERT_TRUE(pixelMatches(l, magickPixel(*magick, x, y), x, y));
}

// ---------------------------------------------------------------------------
// Malformed files.

QByteArray validByteFile() {
    // 13 x 5 pixels with a full palette: the pixels start at 14 + 40 + 1024 = 1078 and take 5 rows
    // of 16 bytes, 1158 bytes in all.
    return buildBmp({"base", 8, 40});
}
QByteArray validWordFile() {
    // Its masks start at offset 54 and its pixels at 66, which the mask cases below rely on.
    return buildBmp({"base", 16, 40, 3, {0xF800, 0x07E0, 0x001F}});
}

// One file to be refused. The file comes from a function, so it is built when its test runs and
// not while the table is initialised.
struct Malformed {
    const char* name;
    std::function<QByteArray()> make;
    const char* messagePart; // in the error text
};

// Works on its own copy and returns it, so calls can be nested to change several fields.
QByteArray patched32(QByteArray b, int at, uint32_t v) {
    put32(b, at, v);
    return b;
}
QByteArray patched16(QByteArray b, int at, uint32_t v) {
    put16(b, at, v);
    return b;
}

// The patched offsets are 10 for the data offset, 14 header size, 18 width, 22 height, 28 bit
// count, 30 compression and 54 the first mask. The expected text tells the causes apart: 8000 x
// 8000 must fail for its missing 64,000,000 bytes and not for its size, while 100000 x 100000 must
// fail as too big. A height of 0x80000000 is a case of its own, because its positive counterpart
// does not fit in 32 signed bits.
const Malformed kMalformed[] = {
    {"empty", [] { return QByteArray(); }, "не рисунок BMP"},
    {"only_magic", [] { return QByteArray("BM"); }, "обрезан"},
    {"png_signature", [] { return QByteArray("\x89PNG\r\n\x1a\n0000000000000000"); },
     "не рисунок BMP"},
    {"bad_magic", [] { return validByteFile().replace(0, 2, "BA"); }, "не рисунок BMP"},
    {"header_size_0", [] { return patched32(validByteFile(), 14, 0); }, "заголовок"},
    {"header_size_41", [] { return patched32(validByteFile(), 14, 41); }, "заголовок"},
    {"header_size_huge", [] { return patched32(validByteFile(), 14, 0xFFFFFFF0u); }, "заголовок"},
    {"header_cut", [] { return validByteFile().left(40); }, "обрезан"},
    {"v5_header_cut",
     [] {
         // A 124-byte header ends at byte 138, so 100 bytes cut it in the middle.
         return buildBmp({"v5", 24, 124}).left(100);
     },
     "обрезан"},
    {"bits_0", [] { return patched16(validByteFile(), 28, 0); }, "бит"},
    {"bits_2", [] { return patched16(validByteFile(), 28, 2); }, "бит"},
    {"bits_7", [] { return patched16(validByteFile(), 28, 7); }, "бит"},
    {"bits_64", [] { return patched16(validByteFile(), 28, 64); }, "бит"},
    {"rle8", [] { return patched32(validByteFile(), 30, 1); }, "RLE"},
    {"rle4", [] { return patched16(patched32(validByteFile(), 30, 2), 28, 4); }, "RLE"},
    {"jpeg_inside", [] { return patched32(validByteFile(), 30, 4); }, "JPEG"},
    {"png_inside", [] { return patched32(validByteFile(), 30, 5); }, "PNG"},
    {"compression_99", [] { return patched32(validByteFile(), 30, 99); }, "сжатия"},
    {"fields_on_8_bits", [] { return patched32(validByteFile(), 30, 3); }, "маски"},
    {"fields_on_24_bits",
     [] {
         // Masks go with 16 and 32 bits per pixel. Here the pixel data is intact and the
         // combination alone is wrong.
         return patched32(buildBmp({"rgb", 24, 40}), 30, 3);
     },
     "маски"},
    {"os2_v2_compressed",
     [] {
         QByteArray b = buildBmp({"os2", 24, 64});
         // The number that means masks elsewhere is a compression here, hence an expected message
         // different from the one for masks.
         return patched32(b, 30, 3); // Huffman 1D in that header
     },
     "сжатые"},
    {"width_0", [] { return patched32(validByteFile(), 18, 0); }, "ни одной точки"},
    {"height_0", [] { return patched32(validByteFile(), 22, 0); }, "ни одной точки"},
    {"width_negative", [] { return patched32(validByteFile(), 18, uint32_t(-13)); },
     "ни одной точки"},
    {"height_most_negative", [] { return patched32(validByteFile(), 22, 0x80000000u); }, "велик"},
    {"huge", [] { return patched32(patched32(validByteFile(), 18, 100000), 22, 100000); }, "велик"},
    {"width_at_int_max", [] { return patched32(validByteFile(), 18, 0x7FFFFFFF); }, "велик"},
    {"large_but_no_data", [] { return patched32(patched32(validByteFile(), 18, 8000), 22, 8000); },
     "обрезан"},
    {"data_offset_past_end", [] { return patched32(validByteFile(), 10, 100000); },
     "начало данных"},
    {"data_offset_in_header", [] { return patched32(validByteFile(), 10, 20); }, "начало данных"},
    {"data_offset_0", [] { return patched32(validByteFile(), 10, 0); }, "начало данных"},
    {"pixels_cut", [] { return validByteFile().chopped(20); }, "обрезан"},
    {"masks_cut", [] { return validWordFile().left(60); }, "обрезан"},
    {"masks_not_contiguous", [] { return patched32(validWordFile(), 54, 0xF0F0); }, "маски"},
    {"masks_beyond_16_bits", [] { return patched32(validWordFile(), 54, 0x1F0000); }, "маски"},
};

class BmpMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(BmpMalformed, RefusedWithMessage) {
    QString error;
    // Run-length decoding is not asked for, so the RLE entries of the table are refused as well.
    const QImage image = readBmp(GetParam().make(), &error);
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().messagePart))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BmpMalformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpRead, ErrorPointerMayBeNull) {
    EXPECT_TRUE(readBmp(QByteArray("nonsense"), nullptr).isNull());
}

// Every prefix of a file is refused, except that the padding of the last row
// stored may be missing.
TEST(BmpRead, TruncatedAnywhere) {
    // Covers both row orders, a short and a long header and masks. Each layout must leave padding
    // at the row's end, which the assertion in the loop enforces.
    for (const Layout& l : {Layout{"mono", 1, 40}, Layout{"rgb", 24, 40},
                            Layout{"word", 16, 124, 3, {0xF800, 0x07E0, 0x001F}},
                            Layout{"core", 8, 12}, Layout{"topdown", 24, 40, 0, {}, true}}) {
        SCOPED_TRACE(l.name);
        const QByteArray file = buildBmp(l);
        const int rowBytes = (l.width * l.bitCount + 7) / 8;
        // A 24-bit row has 39 bytes and 1 of padding, an 8-bit one 13 and 3. The outer remainder
        // turns 4 into 0 for a row that is already aligned.
        const int padding = (4 - rowBytes % 4) % 4;
        ASSERT_GT(padding, 0) << "the layout should have row padding";
        for (qsizetype n = 0; n < file.size(); ++n) {
            QString error;
            const bool read = !readBmp(file.left(n), &error).isNull();
            // The 8-bit core file has 874 bytes with 3 of padding, so prefixes of 871 to 873 bytes
            // must be read and shorter ones refused.
            EXPECT_EQ(read, n >= file.size() - padding) << "prefix of " << n << " bytes";
            if (!read) {
                EXPECT_FALSE(error.isEmpty());
            }
        }
    }
}

TEST(BmpRead, PaletteLongerThanDepthAllowsIsClamped) {
    Layout l{"mono", 1, 40};
    QByteArray file = buildBmp(l);
    // The file still holds two entries and its data offset is unchanged, so the header's count
    // alone is wrong. The picture must come out with the two colours one bit can address.
    put32(file, 46, 1000000); // colours used
    const QImage image = readBmp(file, nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.colorCount(), 2);
}

TEST(BmpRead, IndexBeyondShortPaletteIsBlack) {
    Layout l{"short", 8, 40, 0, {}, false, 4};
    QByteArray file = buildBmp(l);
    const int dataOffset = int(get32(file, 10));
    const int stride = 16;
    // The top row is the last one in a bottom-up file. Index 200 lies far past the 4 colours
    // written, and 13 one-byte pixels make the stride of 16.
    file[dataOffset + stride * (l.height - 1)] = char(200); // pixel (0, 0)
    const QImage image = readBmp(file, nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(BmpRead, KeepsResolution) {
    // buildBmp writes 2835 pixels per metre, about 72 per inch (2835 * 0.0254 = 72.009).
    const QImage image = readBmp(buildBmp({"rgb", 24, 40}), nullptr);
    EXPECT_EQ(image.dotsPerMeterX(), 2835);
    EXPECT_EQ(image.dotsPerMeterY(), 2835);
}

// ---------------------------------------------------------------------------
// Run-length files (RLE8, RLE4): read only when asked for.

// A run-length file with the test palette.
QByteArray rleFile(int bitCount, int width, int height, const QByteArray& stream) {
    // The palette is always full, 16 or 256 entries, so each index a stream can hold has a colour.
    QList<QRgb> palette;
    for (int i = 0; i < (1 << bitCount); ++i) palette << paletteColour(i);
    return testing_support::rleBmp(bitCount, width, height, stream, palette);
}

using testing_support::byteList;

// A compressed stream with the indices it must decode to. The picture's size is taken from the
// index table, so its rows must have equal lengths.
struct RunLengthPicture {
    const char* name;
    int bitCount;
    // Read in pairs: a non-zero count is followed by the value to repeat. After a zero, 0 ends the
    // row, 1 ends the picture, 2 is a jump with its two distances, and 3 or more is a literal of
    // that many pixels, padded to an even number of bytes. In RLE4 a run alternates the two halves
    // of its byte: 4, 0x12 gives 1, 2, 1, 2.
    QByteArray stream;
    // In the rle8 entry the run 2, 6 ends at column 2 of the second row from the top. The jump of
    // 3 right and 1 up leads to column 5 of the top row, where the run of two 11s fills the last
    // two pixels.
    std::vector<std::vector<int>> indices; // top row first; what the stream skips is 0
    bool jumps = true;                     // Qt's reader leaves skipped pixels undefined
};

// Runs, literal ("absolute") runs with their padding, ends of rows, a jump and
// the end of the picture; the stream starts at the bottom row.
const RunLengthPicture kRunLength[] = {
    {"rle8",
     8,
     byteList({3, 5, 0, 4, 1, 2, 3, 4,  0, 0,   // bottom row: run, literal of 4
               0, 3, 9, 8, 7, 0, 4, 2,  0, 0,   // literal of 3 (padded), run
               2, 6, 0, 2, 3, 1, 2, 11, 0, 1}), // run, jump 3 right 1 up, run, end
     {{0, 0, 0, 0, 0, 11, 11},
      {6, 6, 0, 0, 0, 0, 0},
      {9, 8, 7, 2, 2, 2, 2},
      {5, 5, 5, 1, 2, 3, 4}}},
    {"rle4",
     4,
     byteList({4, 0x12, 0,    3,    0x13, 0x40, 0, 0,   // run of alternating 1, 2; literal of 3
               0, 3,    0x56, 0x70, 4,    0x89, 0, 0,   // literal of 3, run of 8, 9
               0, 2,    2,    0,    3,    0xAA, 0, 1}), // jump 2 right, run, end
     {{0, 0, 10, 10, 10, 0, 0}, {5, 6, 7, 8, 9, 8, 9}, {1, 2, 1, 2, 1, 3, 4}}},
    {"rle8_without_jumps",
     8,
     byteList({6, 1, 0, 0,                     // bottom row: one run
               0, 3, 4, 5, 6, 0, 3, 7, 0, 1}), // literal of 3 (padded), run, end
     {{4, 5, 6, 7, 7, 7}, {1, 1, 1, 1, 1, 1}},
     false},
    {"rle4_odd_literal_padding",
     4,
     byteList({0, 5, 0x12, 0x34, 0x50, 0, 0, 1}), // literal of 5: 3 bytes, padded to 4
     {{1, 2, 3, 4, 5}},
     false},
};

// Shares its name with the reader's option type, so the tests must write morvi::BmpRunLength to
// reach the option.
class BmpRunLength : public ::testing::TestWithParam<RunLengthPicture> {
  protected:
    QByteArray file() const {
        const auto& rows = GetParam().indices;
        return rleFile(GetParam().bitCount, int(rows[0].size()), int(rows.size()),
                       GetParam().stream);
    }
};

TEST_P(BmpRunLength, DecodedWhenAskedAndRefusedOtherwise) {
    QString error;
    const QImage image = readBmp(file(), &error, morvi::BmpRunLength::Decoded);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    // RLE4 also comes back with one byte per pixel. The palette size checked next still shows the
    // file's own depth.
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), 1 << GetParam().bitCount);
    const auto& rows = GetParam().indices;
    ASSERT_EQ(image.size(), QSize(int(rows[0].size()), int(rows.size())));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixelIndex(x, y), rows[y][x]) << x << "," << y;

    // Qt's own BMP reader reads the same colours.
    if (!GetParam().jumps) {
        const QImage qt = QImage::fromData(file(), "BMP");
        ASSERT_FALSE(qt.isNull());
        // Both are converted first, so that colours are compared and not each reader's choice of
        // format.
        EXPECT_EQ(qt.convertToFormat(QImage::Format_RGB32),
                  image.convertToFormat(QImage::Format_RGB32));
    }

    // The parameter file's reader keeps refusing them.
    EXPECT_TRUE(readBmp(file(), &error).isNull());
    // The same bytes are refused without the option, and the message must name the reason.
    EXPECT_TRUE(error.contains(QStringLiteral("RLE"))) << error.toStdString();
}

// No prefix of a compressed file holds its end: each is refused with a message.
TEST_P(BmpRunLength, EveryPrefixIsRefused) {
    const QByteArray whole = file();
    // Stops one byte short of the whole file. Unlike the uncompressed case there is no padding
    // that may be missing, so even the longest prefix must fail.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        QString error;
        EXPECT_TRUE(readBmp(whole.left(n), &error, morvi::BmpRunLength::Decoded).isNull()) << n;
        EXPECT_FALSE(error.isEmpty()) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpRunLength, ::testing::ValuesIn(kRunLength),
                         [](const auto& info) { return std::string(info.param.name); });

// Streams that would write outside the picture, or end before their end.
const Malformed kMalformedRunLength[] = {
    {"no_end",
     [] {
         // Both rows are complete and closed, but the end marker 0, 1 is missing, which counts as
         // a cut file.
         return rleFile(8, 4, 2, byteList({4, 1, 0, 0, 4, 2, 0, 0}));
     },
     "обрезан"},
    {"run_past_row",
     [] {
         return rleFile(8, 4, 2, byteList({5, 1, 0, 1}));
     },
     "RLE"},
    {"runs_past_row",
     [] {
         // Each run fits the row of 4 by itself, but together they reach 3 + 2 = 5.
         return rleFile(8, 4, 2, byteList({3, 1, 2, 1, 0, 1}));
     },
     "RLE"},
    {"literal_past_row",
     [] {
         // Five pixels in a row of 4, with the padding byte present, so the length is the sole
         // error.
         return rleFile(8, 4, 2, byteList({0, 5, 1, 2, 3, 4, 5, 0, 0, 1}));
     },
     "RLE"},
    {"literal_cut",
     [] {
         // Announces 4 bytes and holds 2, so the stream ends inside the literal.
         return rleFile(8, 4, 2, byteList({0, 4, 1, 2}));
     },
     "обрезан"},
    {"rle4_literal_past_row",
     [] {
         // The limit is in pixels, not bytes: 5 pixels take 3 bytes here but still exceed the
         // width of 4.
         return rleFile(4, 4, 2, byteList({0, 5, 0x12, 0x34, 0x50, 0}));
     },
     "RLE"},
    {"jump_past_width",
     [] {
         return rleFile(8, 4, 2, byteList({0, 2, 5, 0, 0, 1}));
     },
     "RLE"},
    {"jump_past_top",
     [] {
         // A jump of 3 up from the bottom row leaves a picture of 2 rows.
         return rleFile(8, 4, 2, byteList({0, 2, 0, 3, 0, 1}));
     },
     "RLE"},
    {"jump_cut",
     [] {
         // The vertical distance of the jump is missing.
         return rleFile(8, 4, 2, byteList({0, 2, 1}));
     },
     "обрезан"},
    {"run_above_top",
     [] {
         // Two row ends use up both rows, so even a single pixel after them lies above the
         // picture.
         return rleFile(8, 4, 2, byteList({0, 0, 0, 0, 1, 1, 0, 1}));
     },
     "RLE"},
    {"literal_above_top",
     [] {
         return rleFile(8, 4, 1, byteList({0, 0, 0, 3, 1, 2, 3, 0, 0, 1}));
     },
     "RLE"},
    {"rle8_on_4_bits",
     [] {
         // Compression 1 belongs to 8 bits per pixel and 2 to 4 bits. This entry and the next swap
         // them, and the message must name the kind found.
         return patched32(rleFile(4, 4, 2, byteList({0, 1})), 30, 1);
     },
     "RLE8"},
    {"rle4_on_8_bits",
     [] {
         return patched32(rleFile(8, 4, 2, byteList({0, 1})), 30, 2);
     },
     "RLE4"},
    {"top_down",
     [] {
         // The height becomes -2. Run-length rows are stored from the bottom up, so a top-down
         // file must be refused.
         return patched32(rleFile(8, 4, 2, byteList({0, 1})), 22, uint32_t(-2));
     },
     "RLE"},
    {"data_offset_past_end",
     [] {
         return patched32(rleFile(8, 4, 2, byteList({0, 1})), 10, 5000);
     },
     "начало данных"},
};

class BmpMalformedRunLength : public ::testing::TestWithParam<Malformed> {};

TEST_P(BmpMalformedRunLength, RefusedWithMessage) {
    QString error;
    // Decoding is switched on here, so the refusal must come from the faulty stream or header and
    // not from the compression itself.
    EXPECT_TRUE(readBmp(GetParam().make(), &error, morvi::BmpRunLength::Decoded).isNull());
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().messagePart))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BmpMalformedRunLength, ::testing::ValuesIn(kMalformedRunLength),
                         [](const auto& info) { return std::string(info.param.name); });

// OS/2 2.x numbers RLE8 as Windows does.
TEST(BmpRead, RunLengthInAnOs2Header) {
    QByteArray file = rleFile(8, 2, 1, byteList({2, 7, 0, 1}));
    // The zeros go in at 54, where the 40-byte header ends, and push the palette and pixels back
    // by 24 bytes. The header size and data offset must follow, or the reader would look in the
    // old place.
    file.insert(54, QByteArray(24, '\0')); // a 64-byte header
    put32(file, 14, 64);
    put32(file, 10, get32(file, 10) + 24);
    QString error;
    const QImage image = readBmp(file, &error, morvi::BmpRunLength::Decoded);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    // The run 2, 7 covers both pixels, so the last one shows that the shifted stream was found.
    EXPECT_EQ(image.pixelIndex(1, 0), 7);
}

// ---------------------------------------------------------------------------
// Writers.

QImage randomImage(QImage::Format format, int width, int height, quint32 seed) {
    // The same seed gives the same picture on each run, so a failure can be repeated. Whole lines
    // are filled, including padding and the unused byte of RGB32. Indexed formats still need a
    // colour table from the caller.
    QImage image(width, height, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i) line[i] = uchar(random.bounded(256));
    }
    return image;
}

// Holds the fields grouped by type, not in file order; headerOf must list them in this same order.
struct Header {
    uint32_t fileSize, dataOffset, headerSize, compression, colours;
    int32_t width, height;
    int bitCount;
};
Header headerOf(const QByteArray& b) {
    // The offsets are those of headers of 40 bytes or more, and at least 50 bytes must be present.
    // The casts bring back the sign of a top-down height.
    return {get32(b, 2),  get32(b, 10),          get32(b, 14),          get32(b, 30),
            get32(b, 46), int32_t(get32(b, 18)), int32_t(get32(b, 22)), get16(b, 28)};
}

TEST(BmpWrite, NullImageGivesNothing) {
    EXPECT_TRUE(writeBmp1(QImage()).isEmpty());
    EXPECT_TRUE(writeBmp16(QImage()).isEmpty());
    EXPECT_TRUE(writeBmp24(QImage()).isEmpty());
}

TEST(BmpWrite, MonoLayout) {
    QImage image(13, 3, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    image.setPixel(0, 2, 1);  // bottom-left: first byte of the file's first row
    image.setPixel(12, 0, 1); // top-right: last used bit of the file's last row
    const QByteArray b = writeBmp1(image);
    const Header h = headerOf(b);
    EXPECT_EQ(h.headerSize, 40u);
    EXPECT_EQ(h.bitCount, 1);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.colours, 2u);
    EXPECT_EQ(h.width, 13);
    EXPECT_EQ(h.height, 3); // bottom-up
    // File header, info header and two palette entries of 4 bytes.
    EXPECT_EQ(h.dataOffset, 14u + 40 + 8);
    EXPECT_EQ(h.fileSize, uint32_t(b.size()));
    EXPECT_EQ(b.size(), 62 + 4 * 3); // 13 bits padded to 4 bytes
    // White, then black, as blue, green, red and a zero. The length is given because the literal
    // contains zero bytes.
    EXPECT_EQ(b.mid(54, 8), QByteArray("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8));
    EXPECT_EQ(b.mid(62, 4), QByteArray("\x80\x00\x00\x00", 4));
    // The third file row is the picture's top row. Column 12 is in byte 1, bit 0x80 >> 4 = 0x08.
    EXPECT_EQ(b.mid(62 + 8, 4), QByteArray("\x00\x08\x00\x00", 4));
}

TEST(BmpWrite, MonoKeepsItsOwnPaletteAndPixels) {
    // MonoLSB keeps the leftmost pixel in the lowest bit, the reverse of the file's order, so the
    // writer has to turn the bits round. A width of 37 also leaves a partly used byte.
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
        SCOPED_TRACE(format);
        QImage image = randomImage(format, 37, 11, 7);
        image.setColorTable({qRgb(200, 0, 0), qRgb(0, 0, 255)});
        const QImage back = readBmp(writeBmp1(image), nullptr);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.format(), QImage::Format_Mono);
        EXPECT_EQ(back.colorTable(), image.colorTable());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(back.pixelIndex(x, y), image.pixelIndex(x, y)) << x << "," << y;
    }
}

TEST(BmpWrite, MonoFromColourIsBlackWhereNotWhite) {
    QImage image(4, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    // One step short of white already counts as black; there is no brightness threshold.
    image.setPixel(1, 0, qRgb(254, 255, 255));
    image.setPixel(2, 0, qRgb(255, 0, 0));
    image.setPixel(3, 0, qRgb(0, 0, 0));
    const QImage back = readBmp(writeBmp1(image), nullptr);
    ASSERT_EQ(back.format(), QImage::Format_Mono);
    // White is index 0 and black is index 1, hence the indices expected below.
    EXPECT_EQ(back.colorTable(), QList<QRgb>({qRgb(255, 255, 255), qRgb(0, 0, 0)}));
    EXPECT_EQ(back.pixelIndex(0, 0), 0);
    EXPECT_EQ(back.pixelIndex(1, 0), 1);
    EXPECT_EQ(back.pixelIndex(2, 0), 1);
    EXPECT_EQ(back.pixelIndex(3, 0), 1);
}

TEST(BmpWrite, WordLayout) {
    QImage image(3, 2, QImage::Format_RGB16);
    image.fill(Qt::white);
    image.setPixel(0, 1, qRgb(255, 0, 0));
    const QByteArray b = writeBmp16(image);
    const Header h = headerOf(b);
    EXPECT_EQ(h.bitCount, 16);
    EXPECT_EQ(h.compression, 3u); // BI_BITFIELDS
    EXPECT_EQ(h.width, 3);
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(get32(b, 54), 0xF800u);
    EXPECT_EQ(get32(b, 58), 0x07E0u);
    EXPECT_EQ(get32(b, 62), 0x001Fu);
    // 14 + 40 and three masks of 4 bytes.
    EXPECT_EQ(h.dataOffset, 66u);
    EXPECT_EQ(b.size(), 66 + 8 * 2); // 6 bytes a row padded to 8
    EXPECT_EQ(h.fileSize, uint32_t(b.size()));
    EXPECT_EQ(get16(b, 66), 0xF800); // the bottom row comes first
    EXPECT_EQ(get16(b, 68), 0xFFFF);
    // The row's three pixels take bytes 66 to 71, and two bytes of padding follow.
    EXPECT_EQ(get16(b, 72), 0); // padding
}

TEST(BmpWrite, WordRoundTripIsExact) {
    // Odd widths need two bytes of row padding and even ones none.
    for (const int width : {1, 2, 3, 1000}) {
        SCOPED_TRACE(width);
        const QImage image = randomImage(QImage::Format_RGB16, width, 7, width);
        const QImage back = readBmp(writeBmp16(image), nullptr);
        ASSERT_EQ(back.format(), QImage::Format_RGB16);
        // Holds bit for bit, since the 5-6-5 pixels are neither widened nor narrowed on the way.
        EXPECT_EQ(back, image);
    }
}

TEST(BmpWrite, WordFromColourKeepsTopBitsAndExtremes) {
    QImage image = randomImage(QImage::Format_RGB32, 31, 9, 3);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    const QByteArray file = writeBmp16(image);
    const QImage back = readBmp(file, nullptr);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(1, 0), qRgb(0, 0, 0));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = back.pixel(x, y);
            // Red and blue keep 5 bits and green 6, so the comparison leaves out the low 3 and 2
            // bits.
            ASSERT_EQ(qRed(a) >> 3, qRed(b) >> 3);
            ASSERT_EQ(qGreen(a) >> 2, qGreen(b) >> 2);
            ASSERT_EQ(qBlue(a) >> 3, qBlue(b) >> 3);
        }
    }
    EXPECT_EQ(writeBmp16(back), file); // writing what was read changes nothing
}

TEST(BmpWrite, RgbRoundTripIsExact) {
    // Widths 1 to 4 go through each possible padding: 3, 6, 9 and 12 bytes a row leave 1, 2, 3 and
    // 0.
    for (const int width : {1, 2, 3, 4, 5, 999}) {
        SCOPED_TRACE(width);
        const QImage image = randomImage(QImage::Format_RGB32, width, 5, width);
        const QByteArray b = writeBmp24(image);
        const Header h = headerOf(b);
        EXPECT_EQ(h.bitCount, 24);
        EXPECT_EQ(h.compression, 0u);
        EXPECT_EQ(h.height, 5);
        // The division comes before the multiplication and rounds the row up: width 5 gives (15 +
        // 3) / 4 * 4 = 16 bytes, so 54 + 80 = 134.
        EXPECT_EQ(b.size(), 54 + (width * 3 + 3) / 4 * 4 * 5);
        const QImage back = readBmp(b, nullptr);
        ASSERT_EQ(back.format(), QImage::Format_RGB32);
        EXPECT_EQ(back, image.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(BmpWrite, RgbFromIndexed) {
    QImage indexed = randomImage(QImage::Format_Indexed8, 6, 6, 11);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) colours.append(paletteColour(i));
    // The random pixels may take any of the 256 values, so each one needs a colour before the
    // conversion.
    indexed.setColorTable(colours);
    EXPECT_EQ(readBmp(writeBmp24(indexed), nullptr), indexed.convertToFormat(QImage::Format_RGB32));
}

// The files our writers make, as ImageMagick reads them.
TEST(BmpWrite, ImageMagickReadsOurFiles) {
    SKIP_WITHOUT_MAGICK();
    QImage mono = randomImage(QImage::Format_Mono, 29, 7, 5);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(10, 20, 30)});
    const QImage word = randomImage(QImage::Format_RGB16, 17, 6, 9);
    const QImage rgb = randomImage(QImage::Format_RGB32, 15, 4, 13);
    struct Case {
        const char* name;
        QByteArray file;
        int exactBits; // 8: exact; 5: compare the bits a 16-bit pixel keeps
    };
    for (const Case& c : {Case{"mono", writeBmp1(mono), 8}, Case{"word", writeBmp16(word), 5},
                          Case{"rgb", writeBmp24(rgb), 8}}) {
        SCOPED_TRACE(c.name);
        const QImage ours = readBmp(c.file, nullptr);
        ASSERT_FALSE(ours.isNull());
        const auto magick = readWithMagick(c.file);
        ASSERT_TRUE(magick.has_value());
        // Sizes must agree before the pixels of both pictures are read at the same coordinates.
        ASSERT_EQ(magick->size, ours.size());
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = magickPixel(*magick, x, y);
                if (c.exactBits == 8) {
                    ASSERT_EQ(a & 0xFFFFFF, b & 0xFFFFFF) << x << "," << y;
                } else {
                    // Two readers may widen 5 or 6 bits to 8 differently, so just the stored bits
                    // are compared.
                    ASSERT_EQ(qRed(a) >> 3, qRed(b) >> 3) << x << "," << y;
                    ASSERT_EQ(qGreen(a) >> 2, qGreen(b) >> 2) << x << "," << y;
                    ASSERT_EQ(qBlue(a) >> 3, qBlue(b) >> 3) << x << "," << y;
                }
            }
        }
    }
}

// A 1000-pixel seal exported as a bitmap: 1000 x 1000 at 16 bits per pixel,
// pure white and black exact, in our reader and in ImageMagick.
TEST(BmpWrite, ThousandPixelSealKeepsWhiteAndBlack) {
    QImage seal(1000, 1000, QImage::Format_RGB16);
    seal.fill(Qt::white);
    // A black block 400 wide and 600 high. It contains (500, 500) and leaves the corners white,
    // which the probes below use.
    for (int y = 200; y < 800; ++y)
        for (int x = 300; x < 700; ++x) seal.setPixel(x, y, qRgb(0, 0, 0));
    const QByteArray file = writeBmp16(seal);
    EXPECT_EQ(headerOf(file).bitCount, 16);
    const QImage back = readBmp(file, nullptr);
    ASSERT_EQ(back.size(), QSize(1000, 1000));
    EXPECT_EQ(back.depth(), 16);
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(500, 500), qRgb(0, 0, 0));

    // Placed after the checks with our own reader, which therefore run without ImageMagick too.
    SKIP_WITHOUT_MAGICK();
    const auto magick = readWithMagick(file);
    ASSERT_TRUE(magick.has_value());
    EXPECT_EQ(magick->size, QSize(1000, 1000));
    EXPECT_EQ(magickPixel(*magick, 0, 0), qRgb(255, 255, 255));
    // The last pixel, at byte 2999997 of the raw output, shows that the rows are complete to the
    // end.
    EXPECT_EQ(magickPixel(*magick, 999, 999), qRgb(255, 255, 255));
    EXPECT_EQ(magickPixel(*magick, 500, 500), qRgb(0, 0, 0));
}

} // namespace
