/*
 * Checks pixel access, filling, stretching, shapes, lines, flood filling and mask stamping on
 * QImage. Small cases draw a bitmap from rows of text, run an operation and turn the result back
 * into text, so a failure shows the picture. Larger ones compare with a second way to the same
 * pixels: a rounding rule worked out per pixel, the stamping steps on scratch bitmaps, or the
 * plain routines of the support header. Parameterised suites repeat expectations over formats,
 * raster operations, line ends and sizes, and noise comes from fixed seeds.
 */
#include "platform/raster.h"
#include "support/plain_stretch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <string>
#include <vector>

using namespace morvi;
using namespace morvi::raster;

namespace {

constexpr TColor kBlack = 0;
// A TColor holds red in the low byte and blue in the high one, the reverse of qRgb, which has red
// above green and blue.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

// QImage leaves new pixels uninitialised, and an indexed format needs its colours before white can
// be looked up, so the table is set first and the fill follows. The one-bit formats get white at
// index 0 and the 8-bit one gets black there, so tests over all formats meet both orders.
QImage blank(int w, int h, QImage::Format f) {
    QImage image(w, h, f);
    if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB)
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    if (f == QImage::Format_Indexed8) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    fillWhite(image);
    return image;
}

// Rows of the image as text: '#' for black, '.' for white, '?' otherwise.
std::vector<std::string> picture(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            // Both coordinates are inside the image, so the optional holds a value.
            const TColor c = *pixel(image, x, y);
            row += c == kBlack ? '#' : c == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// An image drawn from rows of '#' (black) and '.' (white).
QImage fromPicture(const std::vector<std::string>& rows, QImage::Format f) {
    // The first row sets the width, so the list must not be empty and no later row may be shorter.
    QImage image = blank(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), f);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rows[y][x] == '#') setPixel(image, x, y, kBlack);
    return image;
}

const QImage::Format kAllFormats[] = {
    QImage::Format_RGB32,   QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB16,   QImage::Format_Mono,   QImage::Format_MonoLSB,
    QImage::Format_Indexed8};

class EveryFormat : public testing::TestWithParam<QImage::Format> {};

TEST_P(EveryFormat, FillWhiteAndPixelsRoundTrip) {
    // Seven pixels fill only part of a byte in the one-bit formats.
    QImage image(7, 3, GetParam());
    if (image.colorCount() == 0 && image.depth() <= 8)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)}); // GDI's order
    // Clears every stored value to zero, so that the white found below must come from fillWhite
    // and not from leftover memory.
    image.fill(0);
    fillWhite(image);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(pixel(image, x, y), kWhite) << x << "," << y;
    // The last pixel of the last row. Its left neighbour is checked too, because in the one-bit
    // formats both share a byte and only one bit may change.
    setPixel(image, 6, 2, kBlack);
    EXPECT_EQ(pixel(image, 6, 2), kBlack);
    EXPECT_EQ(pixel(image, 5, 2), kWhite);
}

TEST_P(EveryFormat, OutsideTheBitmap) {
    QImage image = blank(4, 4, GetParam());
    const QImage before = image.copy();
    // One step beyond each edge, where a coordinate equal to the size is already outside, and then
    // the extremes of 32 bits.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {INT32_MIN, INT32_MAX}}) {
        EXPECT_FALSE(pixel(image, x, y).has_value());
        setPixel(image, x, y, kBlack);
        EXPECT_FALSE(floodFillSurface(image, x, y, kWhite, kBlack));
    }
    EXPECT_EQ(image, before);
}

TEST_P(EveryFormat, AndReductionKeepsOnePixelLines) {
    // 10 x 10 with a one-pixel vertical line at x = 3 and a horizontal one at
    // y = 6, shrunk to 5 x 5: every merged pair of source pixels is ANDed.
    std::vector<std::string> rows(10, "...#......");
    rows[6] = "##########";
    const QImage src = fromPicture(rows, GetParam());
    QImage dst = blank(5, 5, GetParam());
    // Destination column k takes source columns 2k and 2k + 1, and rows likewise, so the line at x
    // = 3 lands in column 1 and the one at y = 6 in row 3. Black is zero in every colour bit, so
    // one black pixel makes the merged pixel black.
    stretchBlt(dst, {0, 0, 5, 5}, src, {0, 0, 10, 10}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{
                                ".#...",
                                ".#...",
                                ".#...",
                                "#####",
                                ".#...",
                            }));
}

TEST_P(EveryFormat, EnlargingRepeatsPixels) {
    const QImage src = fromPicture({"#.", ".#"}, GetParam());
    QImage dst = blank(4, 4, GetParam());
    // Each source pixel becomes a 2 x 2 block.
    stretchBlt(dst, {0, 0, 4, 4}, src, {0, 0, 2, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{"##..", "##..", "..##", "..##"}));
}

TEST_P(EveryFormat, AndKeepsTheInkOfBothOrKeepsCommonInk) {
    const QImage a = fromPicture({"##..", "##.."}, GetParam());
    const QImage b = fromPicture({"#.#.", "#.#."}, GetParam());
    QImage land = a.copy(), lor = a.copy();
    // AND leaves black where either image is black, OR only where both are. The one-bit images
    // made by blank() store black as 1, so the result has to follow the colours and not the raw
    // index.
    stretchBlt(land, {0, 0, 4, 2}, b, {0, 0, 4, 2}, Rop::SrcAnd);
    stretchBlt(lor, {0, 0, 4, 2}, b, {0, 0, 4, 2}, Rop::SrcPaint);
    EXPECT_EQ(picture(land), (std::vector<std::string>{"###.", "###."}));
    EXPECT_EQ(picture(lor), (std::vector<std::string>{"#...", "#..."}));
}

TEST_P(EveryFormat, FloodFillStopsAtOtherColourAndNotDiagonally) {
    // The '#' diagonal separates the top-right from the bottom-left; 4-connected
    // white pixels cannot cross it.
    QImage image = fromPicture(
        {
            "#....",
            ".#...",
            "..#..",
            "...#.",
            "....#",
        },
        GetParam());
    // Starts in the top-right corner. The fill takes the ten white pixels above the diagonal and
    // leaves those below it.
    ASSERT_TRUE(floodFillSurface(image, 4, 0, kWhite, kBlack));
    EXPECT_EQ(picture(image), (std::vector<std::string>{
                                  "#####",
                                  ".####",
                                  "..###",
                                  "...##",
                                  "....#",
                              }));
    // A start pixel of another colour fills nothing.
    EXPECT_FALSE(floodFillSurface(image, 0, 4, kBlack, kBlack));
    // This start was white at first, but the fill above made it black, so the same call now finds
    // no surface to fill.
    EXPECT_FALSE(floodFillSurface(image, 4, 0, kWhite, kBlack));
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, testing::ValuesIn(kAllFormats));

// Bitwise results on stored values of the colour formats.
struct RopCase {
    QImage::Format format;
    Rop rop;
    // Only the MergeCopy cases depend on the brush: the result is source AND brush, and the old
    // destination does not count. The others pass white.
    TColor dst, src, brush, expected;
};

class RopResults : public testing::TestWithParam<RopCase> {};

TEST_P(RopResults, CombineStoredBits) {
    // Both images are filled evenly and have the same size, so no pixel is merged or repeated and
    // just the bitwise operation shows.
    const RopCase& c = GetParam();
    QImage dst = blank(3, 2, c.format);
    QImage src = blank(3, 2, c.format);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) setPixel(dst, x, y, c.dst), setPixel(src, x, y, c.src);
    stretchBlt(dst, {0, 0, 3, 2}, src, {0, 0, 3, 2}, c.rop, c.brush);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel(dst, x, y), c.expected) << x << "," << y;
}

// Traced by bytes, 0x80FF40 AND 0x3FC0FF is 0x00C040, and MergeCopy of 0x123456 with the brush
// 0x00FF00 keeps only the middle byte, 0x003400.
INSTANTIATE_TEST_SUITE_P(
    Rops, RopResults,
    testing::Values(
        // 32-bit: every colour bit counts.
        RopCase{QImage::Format_RGB32, Rop::SrcAnd, kRed, kBlue, kWhite, kBlack},
        RopCase{QImage::Format_RGB32, Rop::SrcAnd, 0x80FF40, 0x3FC0FF, kWhite, 0x00C040},
        RopCase{QImage::Format_RGB32, Rop::SrcPaint, kRed, kBlue, kWhite, 0xFF00FF},
        RopCase{QImage::Format_RGB32, Rop::SrcPaint, kBlack, 0x123456, kWhite, 0x123456},
        RopCase{QImage::Format_RGB32, Rop::SrcCopy, kGreen, 0x123456, kWhite, 0x123456},
        RopCase{QImage::Format_RGB32, Rop::MergeCopy, kGreen, 0x123456, kWhite, 0x123456},
        RopCase{QImage::Format_RGB32, Rop::MergeCopy, kGreen, 0x123456, 0x00FF00, 0x003400},
        RopCase{QImage::Format_ARGB32, Rop::SrcAnd, 0x80FF40, 0x3FC0FF, kWhite, 0x00C040},
        // 16-bit 5-6-5: combined on the stored bits, read back by bit replication.
        RopCase{QImage::Format_RGB16, Rop::SrcAnd, kRed, kBlue, kWhite, kBlack},
        RopCase{QImage::Format_RGB16, Rop::SrcPaint, kRed, kGreen, kWhite, 0x00FFFF},
        RopCase{QImage::Format_RGB16, Rop::SrcAnd, kWhite, 0x0000FF, kWhite, 0x0000FF},
        RopCase{QImage::Format_RGB16, Rop::MergeCopy, kGreen, kWhite, kWhite, kWhite}),
    [](const testing::TestParamInfo<RopCase>& info) { return std::to_string(info.index); });

// A five-bit value v is read back as (v << 3) | (v >> 2), so 31 gives 248 + 7 = 255 and white
// survives the round trip exactly.
TEST(Raster, SixteenBitKeepsWhiteAndBlackExactAndReducesOtherColours) {
    QImage image(2, 2, kFinalBitmapFormat);
    setPixel(image, 0, 0, kWhite);
    setPixel(image, 1, 0, kBlack);
    setPixel(image, 0, 1, 0x123456);
    EXPECT_EQ(pixel(image, 0, 0), kWhite);
    EXPECT_EQ(pixel(image, 1, 0), kBlack);
    // 0x56 >> 3 = 10 -> 0x52; 0x34 >> 2 = 13 -> 0x34; 0x12 >> 3 = 2 -> 0x10.
    EXPECT_EQ(pixel(image, 0, 1), 0x103452);
    // White has to be stored as all ones and black as all zeros, because the raster operations
    // work on the stored bits: AND with white and OR with black then leave the other operand as it
    // was.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(image.constScanLine(0))[0], 0xFFFF);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(image.constScanLine(0))[1], 0x0000);
}

TEST(Raster, MasksUseTheLightPaletteEntryWhateverItsIndex) {
    // Our masks list white first; GDI's own order lists black first. AND of
    // two masks keeps the ink of both in either case.
    for (const bool whiteFirst : {true, false}) {
        QImage a(2, 1, QImage::Format_Mono), b(2, 1, QImage::Format_Mono);
        const QList<QRgb> table = whiteFirst ? QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}
                                             : QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)};
        a.setColorTable(table);
        b.setColorTable(table);
        fillWhite(a);
        fillWhite(b);
        setPixel(b, 1, 0, kBlack);
        // With white at index 0 the second pixels are stored as 0 and 1, whose plain AND is 0, the
        // index of white. The ink survives only if the operation goes by the colours of the table.
        stretchBlt(a, {0, 0, 2, 1}, b, {0, 0, 2, 1}, Rop::SrcAnd);
        EXPECT_EQ(pixel(a, 0, 0), kWhite);
        EXPECT_EQ(pixel(a, 1, 0), kBlack);
        EXPECT_EQ(a.pixelIndex(1, 0), whiteFirst ? 1 : 0);
    }
}

TEST(Raster, ColourIntoMaskOnlyPureWhiteStaysWhite) {
    QImage src = blank(4, 1, QImage::Format_RGB32);
    setPixel(src, 1, 0, 0xFEFEFE);
    setPixel(src, 2, 0, kRed);
    setPixel(src, 3, 0, kWhite);
    QImage mask = blank(4, 1, QImage::Format_Mono);
    // Copying into a mask does not look for the nearest colour: 0xFEFEFE differs from white by one
    // in each channel and still becomes ink.
    stretchBlt(mask, {0, 0, 4, 1}, src, {0, 0, 4, 1}, Rop::SrcCopy);
    EXPECT_EQ(picture(mask), std::vector<std::string>{".##."});
    // Setting a colour picks the nearer palette colour.
    setPixel(mask, 0, 0, kRed);
    // 0xC0 is 63 away from white and 192 from black in each channel, so this pixel stays white.
    setPixel(mask, 3, 0, 0xC0C0C0);
    EXPECT_EQ(picture(mask), std::vector<std::string>{"###."});
}

TEST(Raster, MaskIntoColourGivesThePaletteColours) {
    QImage mask(2, 1, QImage::Format_Mono);
    // Index 1 is blue in this table, so the copy must look colours up instead of taking every set
    // bit for black.
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 255)});
    mask.setPixel(0, 0, 1);
    mask.setPixel(1, 0, 0);
    QImage dst = blank(2, 1, QImage::Format_RGB16);
    stretchBlt(dst, {0, 0, 2, 1}, mask, {0, 0, 2, 1}, Rop::SrcCopy);
    EXPECT_EQ(pixel(dst, 0, 0), kBlue);
    EXPECT_EQ(pixel(dst, 1, 0), kWhite);
}

TEST(Raster, StretchClipsMirrorsAndIgnoresEmptyRectangles) {
    const QImage src = fromPicture({"#..", "..."}, QImage::Format_RGB32);
    // Source partly outside: destination pixels fed from outside stay as they were.
    QImage dst = fromPicture({"####", "####"}, QImage::Format_RGB32);
    // Both rectangles are four wide, so columns map one to one. Destination columns 0 and 1 take
    // source columns 1 and 2, while 2 and 3 would need 3 and 4, which a source three pixels wide
    // does not have.
    stretchBlt(dst, {0, 0, 4, 2}, src, {1, 0, 5, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{"..##", "..##"}));
    // Destination partly outside.
    dst = blank(3, 2, QImage::Format_RGB32);
    // The only black pixel of the source is its (0, 0). In this and the next three calls that
    // pixel falls left of or above the target, so just white arrives. A clip that shifted the
    // source instead of cutting it would bring the ink into view.
    stretchBlt(dst, {-2, 1, 1, 3}, src, {0, 0, 3, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{"...", "..."}));
    stretchBlt(dst, {-1, 1, 2, 3}, src, {0, 0, 3, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{"...", "..."}));
    stretchBlt(dst, {0, -1, 3, 1}, src, {0, 0, 3, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{"...", "..."}));
    stretchBlt(dst, {-1, 0, 2, 2}, src, {0, 0, 3, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{"...", "..."}));
    // With the left edge at 1 the black pixel lands at (1, 0), and the last source column falls
    // outside on the right.
    stretchBlt(dst, {1, 0, 4, 2}, src, {0, 0, 3, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{".#.", "..."}));
    // A right-to-left destination mirrors.
    dst = blank(3, 2, QImage::Format_RGB32);
    // From left 3 to right 0 the call covers columns 2 down to 0, so source column 0 lands in
    // column 2.
    stretchBlt(dst, {3, 0, 0, 2}, src, {0, 0, 3, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{"..#", "..."}));
    // Zero-sized rectangles and huge ones do nothing wrong.
    const QImage before = dst.copy();
    // An empty destination here and an empty source in the next call. The second one would
    // otherwise divide by or sample from a height of zero.
    stretchBlt(dst, {0, 0, 0, 2}, src, {0, 0, 3, 2}, Rop::SrcCopy);
    stretchBlt(dst, {0, 0, 3, 2}, src, {0, 0, 3, 0}, Rop::SrcCopy);
    EXPECT_EQ(dst, before);
    // The destination is 2^32 - 1 wide, which does not fit 32 bits. The bitmap lies at its middle,
    // near source column 1.5, and column 1 is white in both rows, so the ink left by the mirrored
    // copy is overwritten.
    stretchBlt(dst, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, src, {0, 0, 3, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(dst), (std::vector<std::string>{"...", "..."}));
}

TEST(Raster, CopyOntoItselfReadsThePixelsAsTheyWereBeforeIt) {
    QImage image = fromPicture({"#...", "...."}, QImage::Format_RGB16);
    // Moves the picture one column to the right over itself. Copied in place from left to right,
    // the black pixel would be read again after each write and the row would end as "####".
    stretchBlt(image, {1, 0, 4, 2}, image, {0, 0, 3, 2}, Rop::SrcCopy);
    EXPECT_EQ(picture(image), (std::vector<std::string>{"##..", "...."}));
}

TEST(Raster, PolygonFillsInteriorAndWholeOutline) {
    QImage image = blank(8, 7, QImage::Format_RGB32);
    const QPoint square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    // The corners at x = 5 and y = 5 belong to the figure, which gives 5 x 5 pixels. Rectangles
    // for stretching and ellipses leave their right and bottom edges out.
    fillPolygon(image, square, kBlack);
    EXPECT_EQ(picture(image), (std::vector<std::string>{
                                  "........",
                                  ".#####..",
                                  ".#####..",
                                  ".#####..",
                                  ".#####..",
                                  ".#####..",
                                  "........",
                              }));
    image = blank(8, 5, QImage::Format_RGB16);
    // The slanted edge crosses row 1 at x = 4 and row 2 at x = 2, so these rows hold 5 and 3
    // pixels, and row 3 only the corner.
    const QPoint triangle[] = {{0, 0}, {6, 0}, {0, 3}};
    fillPolygon(image, triangle, kBlack);
    EXPECT_EQ(picture(image), (std::vector<std::string>{
                                  "#######.",
                                  "#####...",
                                  "###.....",
                                  "#.......",
                                  "........",
                              }));
}

TEST(Raster, DegeneratePolygons) {
    QImage image = blank(6, 3, QImage::Format_RGB32);
    const QPoint flat[] = {{1, 1}, {4, 1}, {4, 1}, {1, 1}}; // no area: its outline
    fillPolygon(image, flat, kBlack);
    EXPECT_EQ(picture(image), (std::vector<std::string>{"......", ".####.", "......"}));
    image = blank(3, 3, QImage::Format_RGB32);
    // Four equal points still mark their one pixel, whereas the list of a single point below draws
    // nothing.
    const QPoint dot[] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    fillPolygon(image, dot, kBlack);
    EXPECT_EQ(picture(image), (std::vector<std::string>{"...", ".#.", "..."}));
    const QPoint one[] = {{0, 0}};
    fillPolygon(image, one, kBlack);
    EXPECT_EQ(pixel(image, 0, 0), kWhite);
}

TEST(Raster, HugeCoordinatesAreClippedNotWalked) {
    QImage image = blank(5, 4, QImage::Format_RGB16);
    // The sides are 2^32 - 1 long, so their lengths overflow 32 bits, and walking them pixel by
    // pixel would take billions of steps.
    const QPoint cover[] = {{INT32_MIN, INT32_MIN},
                            {INT32_MAX, INT32_MIN},
                            {INT32_MAX, INT32_MAX},
                            {INT32_MIN, INT32_MAX}};
    fillPolygon(image, cover, kBlack);
    EXPECT_EQ(picture(image), std::vector<std::string>(4, "#####"));
    image = blank(5, 4, QImage::Format_RGB16);
    drawLine(image, {INT32_MIN, 2}, {INT32_MAX, 2}, kBlack);
    // The bitmap lies at the centre of this ellipse, so it is covered completely, whatever the
    // line before it has drawn.
    fillEllipse(image, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kBlack);
    EXPECT_EQ(picture(image), std::vector<std::string>(4, "#####"));
}

TEST(Raster, EllipseTouchesItsBoxWithRightAndBottomExcluded) {
    QImage image = blank(7, 7, QImage::Format_RGB32);
    // The box spans columns and rows 1 to 5, as 6 is excluded, and the ellipse touches all four
    // sides of it.
    fillEllipse(image, {1, 1, 6, 6}, kBlack);
    const std::vector<std::string> expected{
        ".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", ".......",
    };
    EXPECT_EQ(picture(image), expected);
    // A box given the wrong way round is the same box.
    image = blank(7, 7, QImage::Format_RGB32);
    fillEllipse(image, {6, 6, 1, 1}, kBlack);
    EXPECT_EQ(picture(image), expected);
    // One pixel wide: a column; zero wide: nothing.
    image = blank(3, 4, QImage::Format_RGB32);
    // Left 1 and right 2 leave only column 1, filled over the full height of the box. In the next
    // call left equals right, so the box has no pixels.
    fillEllipse(image, {1, 0, 2, 4}, kBlack);
    EXPECT_EQ(picture(image), std::vector<std::string>(4, ".#."));
    image = blank(3, 4, QImage::Format_RGB32);
    fillEllipse(image, {1, 0, 1, 4}, kBlack);
    EXPECT_EQ(picture(image), std::vector<std::string>(4, "..."));
}

TEST(Raster, EllipseOfEvenSizeIsSymmetric) {
    QImage image = blank(12, 8, QImage::Format_RGB32);
    // The box is 10 x 6 with a margin of one pixel on every side, so the ellipse and the image
    // share their mirror axes. Row y can therefore be compared with row 7 - y and each row with
    // its own reverse.
    fillEllipse(image, {1, 1, 11, 7}, kBlack);
    const std::vector<std::string> rows = picture(image);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(rows[y], std::string(rows[y].rbegin(), rows[y].rend())) << y;
        EXPECT_EQ(rows[y], rows[7 - y]) << y;
    }
    EXPECT_EQ(rows[4], ".##########.");
    EXPECT_NE(rows[1], "............");
    EXPECT_EQ(rows[0], "............");
}

struct LineCase {
    QPoint from, to;
    std::vector<std::string> expected;
};

class Lines : public testing::TestWithParam<LineCase> {};

// The end point is left out, so lines joined end to start touch each shared point once. A line
// whose ends are equal therefore draws nothing.
TEST_P(Lines, LeaveOutTheLastPoint) {
    const LineCase& c = GetParam();
    QImage image = blank(5, 3, QImage::Format_RGB32);
    drawLine(image, c.from, c.to, kBlack);
    EXPECT_EQ(picture(image), c.expected);
}

// From (0, 0) to (4, 2) the exact offsets are 0, 0.5, 1 and 1.5. Halves go toward the start, so
// the rows are 0, 0, 1 and 1, which gives "##..." over "..##.". In the second case, drawn from
// right to left, the pixel left out is the one at x = 0.
INSTANTIATE_TEST_SUITE_P(Raster, Lines,
                         testing::Values(LineCase{{0, 1}, {4, 1}, {".....", "####.", "....."}},
                                         LineCase{{4, 1}, {0, 1}, {".....", ".####", "....."}},
                                         LineCase{{0, 0}, {2, 2}, {"#....", ".#...", "....."}},
                                         LineCase{{1, 0}, {1, 3}, {".#...", ".#...", ".#..."}},
                                         LineCase{{0, 0}, {4, 2}, {"##...", "..##.", "....."}},
                                         LineCase{{2, 2}, {2, 2}, {".....", ".....", "....."}},
                                         LineCase{{-3, 1}, {7, 1}, {".....", "#####", "....."}}));

// The pixels of a line: those whose minor offset is i * minor / major rounded,
// halves toward the start, with i counted from the line's own start however far
// outside the bitmap it lies. Lines near and far, every slope, against that rule
// worked out pixel by pixel.
TEST(Raster, LinesKeepTheirRoundedOffsets) {
    const int w = 23, h = 17;
    // Long lines with most of their length outside the bitmap. A clip that restarted the rounding
    // at the bitmap's edge would shift pixels here.
    std::vector<std::pair<QPoint, QPoint>> lines{
        {{-1000003, -7}, {13, 2000011}},   {{INT32_MIN, 5}, {INT32_MAX, -3}},
        {{7, 3}, {-40, -900001}},          {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN + 12345}},
        {{-300007, 2}, {300011, 14}},      {{5, -99991}, {17, 99989}},
        {{INT32_MIN, INT32_MAX}, {22, 0}}, {{0, 16}, {22, 0}},
    };
    // A fixed seed, so that a run can be repeated. The range reaches past all sides of the 23 x 17
    // bitmap, so these lines lie inside, cross an edge or miss it.
    std::mt19937 random(14);
    std::uniform_int_distribution<int> near(-30, 50);
    for (int k = 0; k < 3000; ++k)
        lines.push_back({{near(random), near(random)}, {near(random), near(random)}});
    for (const auto& [from, to] : lines) {
        // Adds the two end points to a failure. The ASSERT at the end of the loop then stops at
        // the first wrong line instead of reporting thousands.
        SCOPED_TRACE(testing::Message()
                     << from.x() << "," << from.y() << " " << to.x() << "," << to.y());
        QImage image = blank(w, h, QImage::Format_RGB32);
        drawLine(image, from, to, kBlack);
        QImage expected = blank(w, h, QImage::Format_RGB32);
        // The differences reach 2^32 - 1 here, hence the widening before the subtraction.
        const int64_t dx = int64_t{to.x()} - from.x(), dy = int64_t{to.y()} - from.y();
        // The longer axis is the major one, with one pixel per step along it. A tie counts as x.
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const int64_t major = std::llabs(xMajor ? dx : dy), minor = std::llabs(xMajor ? dy : dx);
        const int64_t sMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
        const int64_t sMinor = (xMajor ? dy : dx) >= 0 ? 1 : -1;
        // The start on the major and on the minor axis.
        const int64_t m0 = xMajor ? from.x() : from.y(), n0 = xMajor ? from.y() : from.x();
        for (int64_t m = 0; m < (xMajor ? w : h); ++m) {
            // The number of steps from the line's own start to this column or row, negative before
            // the start.
            const int64_t i = (m - m0) * sMajor;
            // Leaves out the end point as well. For a line of no length major is 0, so every
            // position is skipped and the division below is not reached.
            if (i < 0 || i >= major) continue;
            // Adding major - 1 before dividing by 2 * major rounds to the nearest with halves
            // down: for major 4 and minor 2, i = 1 gives 7 / 8 = 0 and i = 3 gives 15 / 8 = 1. The
            // product of i, minor and 2 can pass 2^64, so it is formed in 128 bits.
            const __int128 num = static_cast<__int128>(2) * i * minor + major - 1;
            const int64_t n = n0 + sMinor * static_cast<int64_t>(num / (2 * major));
            if (n < 0 || n >= (xMajor ? h : w)) continue;
            expected.setPixel(static_cast<int>(xMajor ? m : n), static_cast<int>(xMajor ? n : m),
                              0xFF000000u);
        }
        ASSERT_EQ(picture(image), picture(expected));
    }
}

TEST(Raster, FloodFillCoversALargeWindingArea) {
    // A comb of walls at 2800 x 2800 makes one long winding corridor; the fill
    // must reach its far end without recursion.
    const int n = 2800;
    QImage image = blank(n, n, kFinalBitmapFormat);
    for (int x = 1; x < n; x += 2) {
        // The end y = n is excluded, so the wall covers all rows from 0 to n - 1 and is closed
        // until the next line opens it.
        drawLine(image, {x, 0}, {x, n}, kBlack);
        // Opens the walls in turn at the bottom and the top: x = 1 has its gap at n - 1, x = 3 at
        // 0. The white area is thus one path of about 3.9 million pixels, up and down 1400
        // columns.
        setPixel(image, x, (x / 2) % 2 == 0 ? n - 1 : 0, kWhite);
    }
    ASSERT_TRUE(floodFillSurface(image, 0, 0, kWhite, kRed));
    // Column n - 2 is the last corridor. It is compared with the start pixel and not with a
    // constant, so the test does not depend on how the 16-bit format stores the fill colour.
    EXPECT_EQ(pixel(image, n - 2, n / 2), pixel(image, 0, 0));
    EXPECT_NE(pixel(image, 0, 0), kWhite);
    EXPECT_EQ(pixel(image, 1, 5), kBlack);
    // The fill colour equal to the surface changes nothing and succeeds.
    const QImage before = image.copy();
    // The result tells whether the start had the surface colour, not whether anything changed, so
    // this succeeds.
    EXPECT_TRUE(floodFillSurface(image, 1, 5, kBlack, kBlack));
    EXPECT_EQ(image, before);
}

// Every operation has to accept an image without pixels, as a target and, for stretching, as a
// source too. The reading calls then report no value or no fill.
TEST(Raster, NullImagesAreLeftAlone) {
    QImage null;
    fillWhite(null);
    setPixel(null, 0, 0, kBlack);
    const QPoint tri[] = {{0, 0}, {1, 0}, {0, 1}};
    fillPolygon(null, tri, kBlack);
    fillEllipse(null, {0, 0, 3, 3}, kBlack);
    drawLine(null, {0, 0}, {3, 3}, kBlack);
    QImage dst = blank(2, 2, QImage::Format_RGB32);
    stretchBlt(dst, {0, 0, 2, 2}, null, {0, 0, 2, 2}, Rop::SrcCopy);
    stretchBlt(null, {0, 0, 2, 2}, dst, {0, 0, 2, 2}, Rop::SrcCopy);
    EXPECT_FALSE(pixel(null, 0, 0).has_value());
    EXPECT_FALSE(floodFillSurface(null, 0, 0, kWhite, kBlack));
    EXPECT_TRUE(null.isNull());
}

} // namespace

// ---- Stamping a mask -------------------------------------------------------------

namespace {

// The steps stampMask stands for, on a 32-bit scratch bitmap.
void stampBySteps(QImage& dst, const RectPx& clip, const QImage& mask, const RectPx& maskRect,
                  TColor colour) {
    // The field has the size of the clip, so maskRect counts from the clip's corner and not from
    // the target's.
    const int w = clip.right - clip.left, h = clip.bottom - clip.top;
    QImage field(w, h, QImage::Format_RGB32);
    fillWhite(field);
    // AND onto white copies the mask into place, and the parts of the field it does not reach stay
    // white.
    stretchBlt(field, maskRect, mask, {0, 0, mask.width(), mask.height()}, Rop::SrcAnd);
    QImage coloured(w, h, QImage::Format_RGB32);
    // Corners at w and h lie one past the last pixel and are clipped, so the polygon covers the
    // whole scratch bitmap, whose pixels were not initialised.
    const QPoint whole[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    fillPolygon(coloured, whole, colour);
    // OR with the field's white gives white, and OR with its black gives the colour, so the ink is
    // coloured and the rest is white.
    stretchBlt(coloured, {0, 0, w, h}, field, {0, 0, w, h}, Rop::SrcPaint);
    // White leaves the target as it was, while the colour is ANDed into it. Red ink on a green
    // target thus becomes black, not red.
    stretchBlt(dst, clip, coloured, {0, 0, w, h}, Rop::SrcAnd);
}

// A mask of seeded noise in the given format, with a few colours besides ink.
QImage noiseMask(int w, int h, QImage::Format format, uint32_t seed) {
    QImage mask = blank(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The unsigned product wraps modulo 2^32, so a seed gives the same noise on every
            // platform.
            seed = seed * 1664525u + 1013904223u;
            const uint32_t r = seed >> 24;
            // The top byte runs from 0 to 255, so about 35 percent of the pixels are ink, 8
            // percent a middle colour and the rest white. In a one-bit mask the middle colour
            // becomes one of the two palette colours.
            setPixel(mask, x, y, r < 90 ? kBlack : r < 110 ? 0x3080C0 : kWhite);
        }
    return mask;
}

// A target with something drawn on it already.
QImage busyTarget(int w, int h, QImage::Format format) {
    QImage target = blank(w, h, format);
    // Slanted lines on every third row and a triangle over them. A stamp that replaced the target
    // instead of combining with it would lose them, and one that wrote outside its field would
    // damage them.
    for (int y = 0; y < h; y += 3) drawLine(target, {0, y}, {w, y + 7}, kRed);
    const QPoint tri[] = {{2, 2}, {w - 3, h / 2}, {w / 3, h - 2}};
    fillPolygon(target, tri, 0x00C0C0);
    return target;
}

using enum QImage::Format;

// A noise mask stretched into maskRect of the field `clip` on a 37 x 29 target
// that has something drawn on it already.
struct StampCase {
    const char* name;
    struct {
        QImage::Format target, mask;
        TColor colour; // of the stamped ink
    } pixels;
    struct {
        QSize maskSize;  // pixels
        RectPx clip;     // on the target
        // It may reach beyond the field: {-6, -3, 21, 30} in a field of 16 x 14 stretches the mask
        // to 27 x 33 and shows only the part inside.
        RectPx maskRect; // in the field
    } place;
};

// The name becomes part of the googletest name, so it has to be unique and made of letters, digits
// and underscores.
const StampCase kStampCases[] = {
    {.name = "EnlargedInto16Bit",
     .pixels = {.target = Format_RGB16, .mask = Format_Mono, .colour = kBlack},
     .place = {.maskSize = {5, 4}, .clip = {3, 2, 30, 25}, .maskRect = {0, 0, 27, 23}}},
    {.name = "ReducedIntoRgb32",
     .pixels = {.target = Format_RGB32, .mask = Format_Mono, .colour = 0x0000C0},
     .place = {.maskSize = {60, 50}, .clip = {0, 0, 37, 29}, .maskRect = {0, 0, 37, 29}}},
    {.name = "PartlyOutsideTheField",
     .pixels = {.target = Format_RGB16, .mask = Format_Mono, .colour = kGreen},
     .place = {.maskSize = {9, 7}, .clip = {4, 4, 20, 18}, .maskRect = {-6, -3, 21, 30}}},
    {.name = "SmallerThanTheField",
     .pixels = {.target = Format_RGB32, .mask = Format_MonoLSB, .colour = kBlue},
     .place = {.maskSize = {6, 6}, .clip = {1, 1, 36, 28}, .maskRect = {10, 5, 20, 15}}},
    {.name = "ColourMaskIntoArgb",
     .pixels = {.target = Format_ARGB32_Premultiplied, .mask = Format_RGB32, .colour = 0x808080},
     .place = {.maskSize = {8, 9}, .clip = {0, 3, 33, 29}, .maskRect = {2, -4, 31, 40}}},
    {.name = "IntoAMask",
     .pixels = {.target = Format_Mono, .mask = Format_Mono, .colour = kBlack},
     .place = {.maskSize = {7, 7}, .clip = {2, 2, 35, 27}, .maskRect = {0, 0, 33, 25}}},
    {.name = "IntoAPalette",
     .pixels = {.target = Format_Indexed8, .mask = Format_RGB16, .colour = kRed},
     .place = {.maskSize = {11, 5}, .clip = {0, 0, 37, 29}, .maskRect = {5, 5, 30, 20}}},
};

class StampMask : public testing::TestWithParam<StampCase> {};

TEST_P(StampMask, SamePixelsAsTheStepsOnAScratchBitmap) {
    const StampCase& c = GetParam();
    const QImage mask =
        noiseMask(c.place.maskSize.width(), c.place.maskSize.height(), c.pixels.mask, 12345u);
    QImage expected = busyTarget(37, 29, c.pixels.target);
    // A deep copy taken before either stamp, so both start from the same pixels.
    QImage actual = expected.copy();
    stampBySteps(expected, c.place.clip, mask, c.place.maskRect, c.pixels.colour);
    stampMask(actual, c.place.clip, mask, c.place.maskRect, c.pixels.colour);
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Raster, StampMask, testing::ValuesIn(kStampCases),
                         [](const testing::TestParamInfo<StampCase>& info) {
                             return info.param.name;
                         });

// Masks and fields of every shape against the plain stretch and stamp
// (support/plain_stretch.h), which take each pixel from its definition.
// Destination columns that take the same source columns share one reduction
// of them, so these cases have many columns to a source pixel and many source
// pixels to a column, and runs of either.

// A mask with ink at about one pixel in `inkOneIn` and a few other colours.
QImage sparseMask(QSize size, QImage::Format format, int inkOneIn, uint32_t seed) {
    // inkOneIn must be at least 1, as it is a divisor. With 1 every pixel is ink. With 2 each one
    // is either ink or the middle colour, and no white is left.
    QImage mask = blank(size.width(), size.height(), format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t r = (seed >> 8) % uint32_t(inkOneIn);
            if (r == 0) setPixel(mask, x, y, kBlack);
            if (r == 1) setPixel(mask, x, y, 0x3080C0);
        }
    return mask;
}

struct SizeCase {
    const char* name;
    QSize mask;
    int inkOneIn;
    QSize target;
    RectPx clip;     // on the target
    RectPx maskRect; // in the field
};

// Some cases enlarge one way and shrink the other: 5 x 3000 into 120 x 40 gives 24 columns to a
// source pixel and 75 source rows to a destination row. In the tall mask for a one-pixel field,
// ink is about one pixel in 60000 of 100000, so a reduction that skips source pixels could miss
// it.
const SizeCase kSizeCases[] = {
    {"Shrunk", {300, 200}, 40, {50, 40}, {5, 4, 42, 33}, {0, 0, 37, 29}},
    {"Enlarged", {3, 2}, 2, {220, 160}, {10, 10, 210, 150}, {0, 0, 200, 140}},
    {"EnlargedByAFraction", {17, 13}, 3, {60, 50}, {1, 1, 59, 49}, {0, 0, 58, 48}},
    {"ShrunkDownEnlargedAcross", {5, 3000}, 200, {130, 50}, {3, 5, 123, 45}, {0, 0, 120, 40}},
    {"EnlargedDownShrunkAcross", {3000, 5}, 200, {130, 50}, {3, 5, 123, 45}, {0, 0, 120, 40}},
    {"Tall", {1, 100000}, 2000, {70, 70}, {3, 3, 67, 67}, {0, 0, 64, 64}},
    {"Wide", {100000, 1}, 2000, {70, 70}, {3, 3, 67, 67}, {0, 0, 64, 64}},
    {"OnePixelMask", {1, 1}, 1, {60, 50}, {2, 2, 52, 42}, {0, 0, 50, 40}},
    {"OnePixelField", {40, 30}, 700, {20, 20}, {7, 7, 8, 8}, {0, 0, 1, 1}},
    {"OnePixelFieldOfATallMask", {2, 50000}, 60000, {20, 20}, {0, 19, 1, 20}, {0, 0, 1, 1}},
    {"ClippedOnEverySide", {77, 91}, 3, {60, 50}, {0, 0, 60, 50}, {-500, -700, 900, 1300}},
    {"PartlyInside", {9, 7}, 3, {37, 29}, {4, 4, 20, 18}, {-6, -3, 21, 30}},
    {"TallClipped", {2, 50000}, 300, {50, 50}, {5, 5, 45, 45}, {-10, -20000, 50, 30000}},
    {"SmallerThanTheField", {6, 6}, 2, {37, 29}, {1, 1, 36, 28}, {10, 5, 20, 15}},
};

// googletest finds this through the argument's namespace and prints the case name, where it would
// otherwise print the bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class StampSizes : public testing::TestWithParam<SizeCase> {
  protected:
    // The mask formats the program's pictures come in, and two more.
    static constexpr QImage::Format kMaskFormats[] = {Format_Mono, Format_MonoLSB, Format_Indexed8,
                                                      Format_RGB32};
};

TEST_P(StampSizes, StampIsThePlainStamp) {
    const SizeCase& c = GetParam();
    for (const QImage::Format maskFormat : kMaskFormats) {
        // The same seed for every format gives the same pattern, so a failure in only one of them
        // points to how that format is read.
        const QImage mask = sparseMask(c.mask, maskFormat, c.inkOneIn, 777u);
        for (const QImage::Format target : {Format_RGB16, Format_RGB32}) {
            QImage expected = busyTarget(c.target.width(), c.target.height(), target);
            QImage actual = expected.copy();
            testing_support::plainStamp(expected, c.clip, mask, c.maskRect, 0x0000C0);
            stampMask(actual, c.clip, mask, c.maskRect, 0x0000C0);
            EXPECT_EQ(actual, expected) << "mask format " << maskFormat << ", target " << target;
        }
    }
}

// The same mask stretched onto the same place of the target by stretchBlt.
TEST_P(StampSizes, StretchIsThePlainStretch) {
    const SizeCase& c = GetParam();
    // Moves maskRect from field to target coordinates. Unlike the stamp, the stretch is not
    // limited by the right and bottom of the clip, only by the target's edges.
    const RectPx place{c.clip.left + c.maskRect.left, c.clip.top + c.maskRect.top,
                       c.clip.left + c.maskRect.right, c.clip.top + c.maskRect.bottom};
    // The visible part, taken in the target. For "PartlyInside" the place is {-2, 1, 25, 34}, so
    // 25 x 28 pixels from (0, 1) are shown. Moved by (2, -1) they start at (2, 0) of the stretched
    // mask, the part that plainStretch is asked for.
    const QRect shown = QRect(0, 0, c.target.width(), c.target.height())
                            .intersected(QRect(place.left, place.top, place.right - place.left,
                                               place.bottom - place.top));
    for (const QImage::Format maskFormat : kMaskFormats) {
        const QImage mask = sparseMask(c.mask, maskFormat, c.inkOneIn, 4242u);
        QImage expected = busyTarget(c.target.width(), c.target.height(), Format_RGB32);
        QImage actual = expected.copy();
        const QImage part =
            testing_support::plainStretch(mask, place.right - place.left, place.bottom - place.top,
                                          shown.translated(-place.left, -place.top));
        // Only the visible part is replaced. Around it the expected image keeps the drawn target,
        // so a stretch that writes outside its place fails too.
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                expected.setPixel(shown.left() + x, shown.top() + y, part.pixel(x, y));
        stretchBlt(actual, place, mask, {0, 0, mask.width(), mask.height()}, Rop::SrcCopy);
        EXPECT_EQ(actual, expected) << "mask format " << maskFormat;
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, StampSizes, testing::ValuesIn(kSizeCases),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return info.param.name;
                         });

TEST(Raster, StampOfNoMaskOrOutsideTheTargetChangesNoInk) {
    QImage target = busyTarget(20, 20, QImage::Format_RGB16);
    const QImage before = target.copy();
    stampMask(target, {2, 2, 18, 18}, QImage(), {0, 0, 16, 16}, kBlack);
    EXPECT_EQ(target, before);
    // The field ends at 30 on a target of 20, and the stamp must then change nothing instead of
    // being clipped. The first noise pixel from seed 1 has the top byte 60 and is ink, so a
    // clipped stamp would show from (10, 10) on.
    stampMask(target, {10, 10, 30, 30}, noiseMask(4, 4, QImage::Format_Mono, 1u), {0, 0, 20, 20},
              kBlack); // the field sticks out of the target
    EXPECT_EQ(target, before);
}

} // namespace
