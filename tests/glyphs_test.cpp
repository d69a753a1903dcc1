/*
 * Checks how one seal character becomes pixels, from the integer arithmetic of a single glyph up
 * to a glyph drawn through the renderer. Tables of values go to the free functions for anchor
 * offset, escapement and cell size, then face, charset and byte are resolved to a character and a
 * family. The painter is tested on small images by counting pixels of an exact colour or by taking
 * the bounding box of the ink. A fixture then drives getcharl, putglyph and putchar through the
 * test access helpers. The renderer's working state carries the calibrated face and its shift from
 * one draw to the next, so the order of draws inside those tests matters.
 */
#include "platform/glyph_painter.h"
#include "render/renderer.h"
#include "render/text_layout.h"

#include "support/gui_test_environment.h"
#include "support/renderer_access.h"

#include "support/seal_images.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QRawFont>

#include <cmath>
#include <numbers>

using namespace morvi;
using testing_support::GlyphRequest;
using testing_support::inkBox;
using testing_support::internals;
using testing_support::working;

namespace {

constexpr double kPi = std::numbers::pi;
// Opaque white. QImage::pixel reports alpha 0xFF for an RGB32 image, so colours compared with it
// need the 0xFF in front, as in 0xFF000000 for black.
constexpr QRgb kBlankRgb = 0xFFFFFFFF;

// The fill is required: a QImage built from a size starts with uninitialised pixels, and stray
// values would be counted as ink.
QImage blank(int w, int h, QRgb fill = kBlankRgb) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Pixels that differ from `background`.

int inkCount(const QImage& img, QRgb colour) {
    // Counts exact matches with `colour`. A blended edge pixel would not match, which lets a test
    // notice smoothing.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

// Charset 1 is the default one, which the tests below expect to read as Cyrillic. Fields not set
// here keep the defaults of GlyphStyle.
GlyphStyle style(const char* face, uint8_t charset = 1) {
    GlyphStyle s;
    s.faceName = face;
    s.charset = charset;
    return s;
}

TSealChar sealChar(uint8_t c, double sizeMm, const char* face = "Arial") {
    TSealChar ch;
    ch.fontName = face;
    ch.charset = 1;
    ch.character = c;
    ch.sizeMm = sizeMm;
    return ch;
}

} // namespace

// ---- The integer rules of one glyph ------------------------------------------

struct AnchorCase {
    const char* name;
    int32_t mode;
    double angle;
    // a is the cell's height and b its width: upright, with 20 and 10, the bottom centre lies 20
    // below and 5 to the right of the top left corner.
    int32_t a, b;
    // Step from the anchor point to the turned cell's top left corner, with y growing downwards.
    QPoint offset;
};

class AnchorOffsetTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorOffsetTest, TopLeftCornerOfTheTurnedCell) {
    const AnchorCase& c = GetParam();
    EXPECT_EQ(anchorOffset(c.mode, c.angle, c.a, c.b), c.offset);
}

// Upright, mode 0 steps back half the width and the full height: (-5, -20). A counter-clockwise
// turn by t maps (x, y) to (x cos t + y sin t, y cos t - x sin t), so a quarter turn gives (-20,
// 5). For odd sizes 9 / 2 = 4.5 goes to 4 and 7 / 2 = 3.5 also goes to 4. Negating INT32_MIN gives
// 2^31, which does not fit and is held at INT32_MAX, while half of it, 2^30, still fits.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnchorOffsetTest,
    testing::Values(AnchorCase{"BottomCentreUpright", 0, 0, 20, 10, {-5, -20}},
                    AnchorCase{"TopCentreUpright", 1, 0, 20, 10, {-5, 0}},
                    AnchorCase{"CentreUpright", 2, 0, 20, 10, {-5, -10}},
                    AnchorCase{"OtherIsTopLeft", 7, 0.3, 20, 10, {0, 0}},
                    AnchorCase{"NegativeModeIsTopLeft", -1, 1.0, 20, 10, {0, 0}},
                    // Turned a quarter counter-clockwise: the cell's "down" points right.
                    AnchorCase{"BottomCentreQuarterTurn", 0, kPi / 2, 20, 10, {-20, 5}},
                    AnchorCase{"TopCentreQuarterTurn", 1, kPi / 2, 20, 10, {0, 5}},
                    AnchorCase{"CentreQuarterTurn", 2, kPi / 2, 20, 10, {-10, 5}},
                    AnchorCase{"BottomCentreHalfTurn", 0, kPi, 20, 10, {5, 20}},
                    // Halves of odd sizes round to even.
                    AnchorCase{"OddSizesBottom", 0, 0, 7, 9, {-4, -7}},
                    AnchorCase{"OddSizesTop", 1, 0, 7, 9, {-4, 0}},
                    AnchorCase{"OddSizesCentre", 2, 0, 7, 9, {-4, -4}},
                    // A cell of a damaged size: the offsets saturate, nothing overflows.
                    AnchorCase{"LowestHeightBottom", 0, 0, INT32_MIN, 10, {-5, INT32_MAX}},
                    AnchorCase{"LowestHeightCentre", 2, 0, INT32_MIN, 10, {-5, 1073741824}},
                    AnchorCase{"LowestWidthTop", 1, 0, 10, INT32_MIN, {1073741824, 0}},
                    AnchorCase{
                        "LowestHeightQuarterTurn", 0, kPi / 2, INT32_MIN, 10, {INT32_MAX, 5}}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return info.param.name; });

struct EscapementCase {
    const char* name;
    double angle;
    // Tenths of a degree, counter-clockwise positive, before the nudge.
    int32_t escapement;
    // The same value after the nudge: one less when it is a multiple of 900, zero included,
    // otherwise unchanged.
    int32_t nudged;
};

class EscapementTest : public testing::TestWithParam<EscapementCase> {};

TEST_P(EscapementTest, TenthsOfADegreeAndTheNudge) {
    const EscapementCase& c = GetParam();
    EXPECT_EQ(escapementOf(c.angle), c.escapement);
    // The nudge works on the rounded integer, not on the angle, so an angle that merely rounds
    // onto a quarter turn is nudged too.
    EXPECT_EQ(nudgedEscapement(escapementOf(c.angle)), c.nudged);
}

// 90.04 degrees is 900.4 tenths, rounds to 900 and is nudged to 899. 90.1 degrees is 901 and
// stays. The nudge subtracts for negative values as well, so -900 becomes -901 and moves away from
// zero. The half at 900.5 goes to the even 900 and is then nudged.
INSTANTIATE_TEST_SUITE_P(
    Angles, EscapementTest,
    testing::Values(EscapementCase{"Zero", 0, 0, -1}, EscapementCase{"Quarter", kPi / 2, 900, 899},
                    EscapementCase{"Half", kPi, 1800, 1799},
                    EscapementCase{"NegativeQuarter", -kPi / 2, -900, -901},
                    // geta's "right" is -2pi; escapements are not reduced to a turn.
                    EscapementCase{"MinusTwoPi", -2 * kPi, -3600, -3601},
                    EscapementCase{"ThreeHalfTurns", 3 * kPi, 5400, 5399},
                    // Within 0.05 degree of a quarter it rounds onto it and is nudged.
                    EscapementCase{"NearQuarter", 90.04 * kPi / 180, 900, 899},
                    EscapementCase{"JustPastQuarter", 901 * kPi / 1800, 901, 901},
                    EscapementCase{"HalfwayRoundsToEven", 900.5 * kPi / 1800, 900, 899}),
    [](const testing::TestParamInfo<EscapementCase>& info) { return info.param.name; });

struct CellCase {
    const char* name;
    // span is a length in pixels and sealSize the millimetres it covers, so their quotient is the
    // scale: 1000 / 40 = 25 pixels per millimetre.
    int32_t span, sealSize;
    // tw and th are the measured width and height of the character; their ratio sets the cell's
    // proportions.
    double sizeMm, tw, th;
    // Percentages applied after the natural size has been rounded to pixels.
    int32_t widthPct, heightPct;
    // In order: natural height, natural width, height after heightPct, width after widthPct.
    GlyphCell cell;
};

class GlyphCellTest : public testing::TestWithParam<CellCase> {};

TEST_P(GlyphCellTest, PixelSizes) {
    const CellCase& c = GetParam();
    EXPECT_EQ(glyphCell(c.span, c.sealSize, c.sizeMm, c.tw, c.th, c.widthPct, c.heightPct), c.cell);
}

// Natural: 25 x 3.0 = 75 high and 75 x 19 / 75 = 19 wide. Half the height is 37.5, cut to 37, and
// half the width 9.5, cut to 9. At 2.5 pixels the height rounds to 2, but the width is 2.5 x 3 =
// 7.5, rounded to 8; from the rounded height it would be 6. A measured height of 0 gives width 0
// instead of a division by zero, and a seal size of 0 counts as 1, so 40 x 2.0 = 80.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GlyphCellTest,
    testing::Values(
        CellCase{"Natural", 1000, 40, 3.0, 19, 75, 100, 100, {75, 19, 75, 19}},
        // B is truncated: Wpx 19 at 50 % gives 9.
        CellCase{"HalfWidthTruncates", 1000, 40, 3.0, 19, 75, 50, 100, {75, 19, 75, 9}},
        CellCase{"HalfHeightLeavesWidth", 1000, 40, 3.0, 19, 75, 100, 50, {75, 19, 37, 19}},
        // Hpx rounds half to even (2.5 -> 2); Wpx uses the unrounded height.
        CellCase{"HalfPixelToEven", 100, 40, 1.0, 3, 1, 100, 100, {2, 8, 2, 8}},
        CellCase{"Placeholder", 1000, 40, 1e-5, 500, 1000, 100, 100, {0, 0, 0, 0}},
        CellCase{"NoMeasuredHeight", 1000, 40, 3.0, 10, 0, 100, 100, {75, 0, 75, 0}},
        CellCase{"NoFieldSizeCountsAsOne", 40, 0, 2.0, 1, 1, 100, 100, {80, 80, 80, 80}},
        CellCase{"HugeSaturates",
                 2800,
                 1,
                 1e12,
                 1,
                 1,
                 999,
                 999,
                 {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}}),
    [](const testing::TestParamInfo<CellCase>& info) { return info.param.name; });

// ---- Characters, charsets and the star faces ------------------------------------

struct DecodeCase {
    const char* name;
    const char* face;
    uint8_t charset;
    uint8_t byte;
    char32_t unicode;
    const char* family;
};

class ResolveTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(ResolveTest, ByteInItsCharsetsCodePage) {
    const DecodeCase& c = GetParam();
    GlyphPainter painter;
    const ResolvedGlyph glyph = painter.resolve(c.face, c.charset, c.byte);
    // fromUcs4 builds the expected text from one code point, and yields a surrogate pair where the
    // code point does not fit a single QChar.
    EXPECT_EQ(glyph.text, QString::fromUcs4(&c.unicode, 1));
    EXPECT_EQ(glyph.family, QString::fromUtf8(c.family));
}

// Byte 0xC0 appears under several charsets with different results, so a charset that was ignored
// would fail here. Charset 2 uses no code page: the byte's value becomes the code point. An
// unlisted charset, 99, reads 0xC1 just as the default would, and a control byte becomes a blank
// instead of a character without a shape.
INSTANTIATE_TEST_SUITE_P(
    Charsets, ResolveTest,
    testing::Values(DecodeCase{"DefaultIsCyrillic", "Arial", 1, 0xC0, U'А', "Arial"},
                    DecodeCase{"Cyrillic", "Arial", 204, 0xFF, U'я', "Arial"},
                    DecodeCase{"Ansi", "Arial", 0, 0xC0, U'À', "Arial"},
                    DecodeCase{"SymbolKeepsTheByte", "Arial", 2, 0xC0, 0xC0, "Arial"},
                    DecodeCase{"Greek", "Arial", 161, 0xC1, U'Α', "Arial"},
                    DecodeCase{"EasternEurope", "Arial", 238, 0xA3, U'Ł', "Arial"},
                    DecodeCase{"Turkish", "Arial", 162, 0xD0, U'Ğ', "Arial"},
                    DecodeCase{"Baltic", "Arial", 186, 0xC0, U'Ą', "Arial"},
                    DecodeCase{"UnknownCharsetReadsAsDefault", "Arial", 99, 0xC1, U'Б', "Arial"},
                    DecodeCase{"AsciiEverywhere", "Arial", 161, 'A', U'A', "Arial"},
                    DecodeCase{"ControlTakesABlank", "Arial", 1, 0x09, U' ', "Arial"},
                    DecodeCase{"FaceNameIsCp1251", "\xD8\xF0\xE8\xF4\xF2", 1, 'x', U'x', "Шрифт"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

struct StarCase {
    // Index into starFontName and starChar, counted from 1.
    int k;
    char32_t unicode;
    const char* family;
};

class StarGlyphTest : public testing::TestWithParam<StarCase> {};

// Each of the 17 stars resolves to its character and draws ink in a cell of its own.
TEST_P(StarGlyphTest, ResolvesAndDraws) {
    const StarCase& c = GetParam();
    GlyphPainter painter;
    // The charset is the default one; the face and byte pair is what selects the substitute.
    const ResolvedGlyph glyph = painter.resolve(starFontName[c.k], 1, starChar[c.k]);
    EXPECT_EQ(glyph.text, QString::fromUcs4(&c.unicode, 1));
    EXPECT_EQ(glyph.family, QString::fromLatin1(c.family));
    // The face drawn has the character itself: no missing-glyph box.
    QFont face(glyph.family);
    // The size does not affect which characters a face covers, but it matches the height drawn
    // below.
    face.setPixelSize(60);
    // The raw font answers for the one face Qt picked, without fallback to other fonts. If the
    // family is not installed Qt picks another, so the message prints the family really used.
    EXPECT_TRUE(QRawFont::fromFont(face).supportsCharacter(c.unicode))
        << "star " << c.k << " in " << QFontInfo(face).family().toStdString();

    GlyphFont font;
    font.style = style(starFontName[c.k]);
    font.heightPx = 60;
    EXPECT_GT(painter.textWidth(font, starChar[c.k]), 0);
    // A 60 pixel cell at (20, 20) leaves a margin on each side, so ink that strays a little out of
    // the cell is not clipped away.
    QImage img = blank(160, 100);
    // Colour 0 is plain black to the painter. The rule that 0 means the seal's ink belongs to
    // putchar.
    painter.draw(img, font, 20, 20, starChar[c.k], 0);
    EXPECT_GT(inkCount(img, 0xFF000000), 20) << "star " << c.k;
}

// Stars 3 and 4 share one character and differ in family alone, so both results need checking.
// Star 9 lies beyond U+FFFF and takes two QChars.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StarGlyphTest,
    testing::Values(StarCase{1, 0x2217, "DejaVu Sans"}, StarCase{2, 0x2605, "DejaVu Sans"},
                    StarCase{3, U'*', "Arial"}, StarCase{4, U'*', "Times New Roman"},
                    StarCase{5, 0x2022, "Arial"}, StarCase{6, 0x26AB, "DejaVu Sans"},
                    StarCase{7, 0x2620, "DejaVu Sans"}, StarCase{8, 0x2721, "DejaVu Sans"},
                    StarCase{9, 0x1F7C2, "Symbola"}, StarCase{10, 0x2726, "DejaVu Sans"},
                    StarCase{11, 0x2736, "DejaVu Sans"}, StarCase{12, 0x2734, "DejaVu Sans"},
                    StarCase{13, 0x2739, "DejaVu Sans"}, StarCase{14, 0x27E1, "Symbola"},
                    StarCase{15, 0x272A, "DejaVu Sans"}, StarCase{16, 0x2730, "DejaVu Sans"},
                    StarCase{17, 0x23FA, "Symbola"}),
    [](const testing::TestParamInfo<StarCase>& info) {
        // The cases have no name field, so the number makes the test name unique.
        return "Star" + std::to_string(info.param.k);
    });

TEST(StarGlyphTest, FacesCompareWithoutCaseOthersPassThrough) {
    // A substitute needs both a matching face and a matching byte; either one missing gives
    // nullptr, and the character is then read through its charset.
    EXPECT_NE(starGlyphSubstitute("WINGDINGS", 0xAB), nullptr);
    EXPECT_EQ(starGlyphSubstitute("Wingdings", 0x41), nullptr);
    EXPECT_EQ(starGlyphSubstitute("Arial", 0xAB), nullptr);
}

// ---- The text facility ---------------------------------------------------------

TEST(GlyphPainterTest, NoAntialiasingNoBackground) {
    GlyphPainter painter;
    GlyphFont font;
    font.style = style("Arial");
    font.heightPx = 80;
    // 13.7 degrees: slanted strokes have edges that cross pixels, where smoothing would show as
    // blended colours.
    font.escapement = 137;
    // A blue ground reveals a background box painted behind the glyph, since its colour would be
    // neither red nor the untouched blue.
    const QRgb blue = qRgb(0, 0, 255);
    QImage img = blank(200, 200, blue);
    painter.draw(img, font, 60, 90, 0xC6 /* Ж */, makeTColor(255, 0, 0));
    const int red = inkCount(img, qRgb(255, 0, 0));
    EXPECT_GT(red, 100);
    // Every pixel is either untouched or exactly the glyph's colour.
    EXPECT_EQ(red + inkCount(img, blue), 200 * 200);
}

TEST(GlyphPainterTest, GlyphScalesWithItsCell) {
    GlyphPainter painter;
    GlyphFont font;
    font.style = style("Arial");
    font.heightPx = 100;
    QImage small = blank(400, 400);
    painter.draw(small, font, 10, 10, 'H', 0);
    font.heightPx = 200;
    QImage tall = blank(400, 400);
    painter.draw(tall, font, 10, 10, 'H', 0);
    // The height goes back to 100 before textWidth is read, because the natural width depends on
    // it. The average width is set last since it stays in the font and would stretch the other two
    // images.
    font.heightPx = 100;
    font.avgWidthPx = 2 * painter.textWidth(font, 'H');
    QImage wide = blank(400, 400);
    painter.draw(wide, font, 10, 10, 'H', 0);

    // Ink boxes are compared instead of cells, so the tolerances of 1 to 3 pixels take up the
    // rounding of outlines to whole pixels.
    const QRect s = inkBox(small), t = inkBox(tall), w = inkBox(wide);
    EXPECT_NEAR(t.height(), 2 * s.height(), 2);
    EXPECT_NEAR(t.width(), 2 * s.width(), 3);
    EXPECT_NEAR(w.height(), s.height(), 1);
    EXPECT_NEAR(w.width(), 2 * s.width(), 3);
    // The cap height of an Arial-compatible face is about 0.62 of its cell.
    EXPECT_NEAR(s.height(), 62, 3);
}

TEST(GlyphPainterTest, TurnsAboutTheCellsTopLeftCorner) {
    GlyphPainter painter;
    GlyphFont font;
    font.style = style("Arial");
    font.heightPx = 60;
    // The advance width of the cell, not the width of the ink; it bounds the ink in both
    // directions of the turn.
    const int32_t width = painter.textWidth(font, 'H');
    QImage upright = blank(300, 300);
    painter.draw(upright, font, 150, 150, 'H', 0);
    // Upright, the cell extends right by its width and down by 60 from (150, 150).
    EXPECT_TRUE(QRect(150, 150, width, 60).contains(inkBox(upright)));

    font.escapement = 900; // a quarter turn counter-clockwise: the baseline runs up
    QImage turned = blank(300, 300);
    // The corner stays at (150, 150). The cell's right side now points up and its bottom points
    // right, so it covers 60 pixels to the right and `width` pixels upwards. The extra pixel in
    // each direction below allows for the edge that falls on the point itself.
    painter.draw(turned, font, 150, 150, 'H', 0);
    EXPECT_TRUE(QRect(150, 150 - width, 61, width + 1).contains(inkBox(turned)))
        << inkBox(turned).x() << "," << inkBox(turned).y() << " " << inkBox(turned).width() << "x"
        << inkBox(turned).height();
}

TEST(GlyphPainterTest, UnderlineAndStrikeOutAddLines) {
    GlyphPainter painter;
    GlyphFont font;
    font.style = style("Arial");
    font.heightPx = 6; // a line of the font thinner than a pixel still shows
    QImage plain = blank(60, 40);
    painter.draw(plain, font, 10, 10, ' ', 0);
    // A blank has no ink of its own, so what shows up in the next two images must come from the
    // lines.
    EXPECT_EQ(inkCount(plain, 0xFF000000), 0);
    font.style.underline = true;
    QImage underlined = blank(60, 40);
    painter.draw(underlined, font, 10, 10, ' ', 0);
    EXPECT_GE(inkCount(underlined, 0xFF000000), 1);
    // The underline is switched off again, or its ink below the baseline would stretch the box
    // checked for the strike-out.
    font.style.underline = false;
    font.style.strikeOut = true;
    font.heightPx = 60;
    QImage struck = blank(120, 100);
    painter.draw(struck, font, 10, 10, ' ', 0);
    const QRect box = inkBox(struck);
    // The line runs over the blank's full advance width, give or take one pixel of rounding.
    EXPECT_GE(box.width(), painter.textWidth(font, ' ') - 1);
    EXPECT_LT(box.bottom(), 10 + 60 * 3 / 4); // above the baseline
}

TEST(GlyphPainterTest, NoSizeDrawsNothing) {
    GlyphPainter painter;
    GlyphFont font;
    font.style = style("Arial");
    font.heightPx = 0;
    QImage img = blank(50, 50);
    painter.draw(img, font, 10, 10, 'W', 0);
    // inkBox returns an empty QRect when the image holds no ink, which is how the tests below
    // recognise that nothing was drawn.
    EXPECT_EQ(inkBox(img), QRect());
    EXPECT_EQ(painter.textWidth(font, 'W'), 0);
}

// Thai has no glyph in the faces the install scripts add: the missing-glyph box
// keeps the character's cell, so the layout does not shift.
TEST(GlyphPainterTest, CharacterWithoutAFaceKeepsItsCell) {
    GlyphPainter painter;
    // The byte is still decoded by its charset even though no listed face can draw the character;
    // a missing shape does not change the text.
    EXPECT_EQ(painter.resolve("Arial", 222, 0xA1).text, QString(QChar(0x0E01)));
    painter.setMeasuringStyle(style("Arial", 222));
    EXPECT_GT(painter.measure(0xA1).width(), 0);
    GlyphFont font;
    font.style = style("Arial", 222);
    font.heightPx = 60;
    EXPECT_GT(painter.textWidth(font, 0xA1), 0);
    QImage img = blank(120, 100);
    painter.draw(img, font, 10, 10, 0xA1, 0);
    EXPECT_NE(inkBox(img), QRect());
}

TEST(GlyphPainterTest, MeasuringSurfaceScalesWithPoints) {
    GlyphPainter painter;
    // The measuring style is state of the painter: measure takes just the character and uses the
    // style and size set last.
    painter.setMeasuringStyle(style("Arial"));
    const QSize big = painter.measure('W');
    painter.setMeasuringSizePt(30);
    const QSize small = painter.measure('W');
    EXPECT_NEAR(static_cast<double>(big.width()) / big.height(),
                static_cast<double>(small.width()) / small.height(), 0.02);
    // The first measurement is made at the default size, which this expects to be 1000 points.
    // Half a pixel of rounding at 30 points grows to about 17 when scaled by 1000 / 30, hence the
    // tolerance of 20.
    EXPECT_NEAR(small.height() * 1000.0 / 30, big.height(), 20);
    // A narrower character measures narrower in the same cell.
    painter.setMeasuringSizePt(1000);
    // `big` was measured at 1000 points, so the size had to be restored before the two can be
    // compared.
    EXPECT_LT(painter.measure('i').width(), big.width());
    EXPECT_EQ(painter.measure('i').height(), big.height());
}

// ---- getcharl, putchar, getshift ------------------------------------------------

class GlyphRendererTest : public testing::Test {
  protected:
    // Declared before the renderer that is built from it, since members are initialised in this
    // order. Tests change it after construction and expect the next draw to see the change.
    SealState s;
    Renderer r{s};
    void SetUp() override {
        working(r).canvasPx = 1000;
        // A name that matches no face used here, so the first draw of a test has to find the shift
        // for its own face.
        working(r).calibratedFontName = QStringLiteral("noname");
    }
    // Draws with the point (x, y) and everything else fixed.
    QImage draw(uint8_t c, int32_t mode, double angle, bool lower, bool inverse, TColor colour,
                QRgb fill = kBlankRgb, double sizeMm = 3.0, const char* face = "Arial",
                int32_t widthPct = 100, int32_t heightPct = 100) {
        QImage img = blank(300, 300, fill);
        GlyphRequest g;
        g.ch.character = c;
        g.ch.fontName = face;
        g.ch.charset = 1;
        g.ch.sizeMm = sizeMm;
        g.ch.colour = colour;
        g.anchorMode = mode;
        g.angle = angle;
        g.widthPct = widthPct;
        g.heightPct = heightPct;
        // The anchor point is the middle of the 300 x 300 image, which leaves room for the glyph
        // at any angle.
        g.x = g.y = 150;
        g.lowerText = lower;
        g.inverse = inverse;
        // With this span the default 3 mm gives a cell 75 pixels high, the number several tests
        // below rely on.
        g.span = 1000;
        internals(r).putchar(g, img);
        return img;
    }
};

TEST_F(GlyphRendererTest, AdvanceFollowsSizeAndWidthPercentOnly) {
    const TSealChar w3 = sealChar('W', 3.0);
    const double full = internals(r).getcharl(w3, 100);
    EXPECT_GT(full, 0);
    // Half the percentage gives exactly half the advance, so the result is not rounded to pixels
    // on the way.
    EXPECT_DOUBLE_EQ(internals(r).getcharl(w3, 50), full / 2);
    EXPECT_DOUBLE_EQ(internals(r).getcharl(sealChar('W', 6.0), 100), 2 * full);
    EXPECT_LT(internals(r).getcharl(sealChar('i', 3.0), 100), full);
    // The same ratio the measuring surface gives: tw x sizeMm / th.
    internals(r).glyphPainter().setMeasuringStyle(style("Arial"));
    const QSize extent = internals(r).glyphPainter().measure('W');
    EXPECT_DOUBLE_EQ(full, extent.width() * 3.0 / extent.height() * 100 / 100);
}

// In a request both 0 and the lowest int stand for the seal's own ink colour; another value is
// taken as it is.
TEST_F(GlyphRendererTest, ColourZeroAndLowestIntAreInk) {
    s.inkColour = makeTColor(200, 0, 0);
    const QRgb ink = qRgb(200, 0, 0);
    EXPECT_GT(inkCount(draw('W', 0, 0, false, false, 0), ink), 50);
    EXPECT_GT(inkCount(draw('W', 0, 0, false, false, static_cast<TColor>(0x80000000u)), ink), 50);
    // With a colour of its own the glyph must show none of the seal's ink.
    const QImage blue = draw('W', 0, 0, false, false, makeTColor(0, 0, 255));
    EXPECT_EQ(inkCount(blue, ink), 0);
    EXPECT_GT(inkCount(blue, qRgb(0, 0, 255)), 50);
    // Inverse: white whatever the colour.
    const QImage inverse = draw('W', 0, 0, false, true, makeTColor(0, 0, 255), qRgb(0, 0, 0));
    // The image was filled with black for this, because a white glyph would not show on the usual
    // white ground.
    EXPECT_GT(inkCount(inverse, qRgb(255, 255, 255)), 50);
    EXPECT_EQ(inkCount(inverse, qRgb(0, 0, 255)), 0);
}

// The lower-text flag is a half turn with the bottom and top anchors swapped.
struct LowerCase {
    const char* name;
    int32_t mode;
    // The mode that must give the same picture without the flag once half a turn is added to the
    // angle.
    int32_t sameAsMode;
    double angle;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class LowerTextTest : public GlyphRendererTest, public testing::WithParamInterface<LowerCase> {};

TEST_P(LowerTextTest, HalfTurnAndSwappedAnchor) {
    const LowerCase& c = GetParam();
    const QImage lower = draw('F', c.mode, c.angle, true, false, 0);
    const QImage turned = draw('F', c.sameAsMode, c.angle + kPi, false, false, 0);
    // Whole images are compared, so position, turn and shift must agree to the pixel. Both draws
    // use the same face, and the second reuses the shift found by the first.
    EXPECT_EQ(lower, turned);
    // Two empty images would be equal as well; this makes sure there is a glyph to compare.
    EXPECT_GT(inkCount(lower, 0xFF000000), 30);
}

INSTANTIATE_TEST_SUITE_P(Modes, LowerTextTest,
                         testing::Values(LowerCase{"BottomBecomesTop", 0, 1, 0.3},
                                         LowerCase{"TopBecomesBottom", 1, 0, -1.2},
                                         LowerCase{"CentreStays", 2, 2, 2.0},
                                         LowerCase{"TopLeftStays", 5, 5, 0.0}),
                         [](const testing::TestParamInfo<LowerCase>& info) {
                             return info.param.name;
                         });

TEST_F(GlyphRendererTest, LowerGlyphIsUpsideDown) {
    // "Т": the bar lies at the top of an upright glyph, at the bottom of a turned one.
    const auto barRow = [](const QImage& img) {
        const QRect box = inkBox(img);
        // Finds the row with the most ink. On a tie the first row from the top is kept, because
        // the comparison is strict.
        int best = 0, bestRow = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            int n = 0;
            for (int x = box.left(); x <= box.right(); ++x) n += img.pixel(x, y) == 0xFF000000;
            if (n > best) best = n, bestRow = y;
        }
        // Gives 0 for the top row of the ink and 1 for the bottom row. The lower bound of 1 keeps
        // a box of one row, or of none, from dividing by zero.
        return static_cast<double>(bestRow - box.top()) / std::max(1, box.height() - 1);
    };
    // Mode 2 anchors at the centre. The result is relative to the ink box, so the place of the
    // glyph in the image does not matter.
    EXPECT_LT(barRow(draw(0xD2, 2, 0, false, false, 0)), 0.3);
    EXPECT_GT(barRow(draw(0xD2, 2, 0, true, false, 0)), 0.7);
}

TEST_F(GlyphRendererTest, BottomCentreAnchorSitsOnThePoint) {
    // Upright, anchor mode 0: the cell's bottom centre is (150, 150).
    const QImage img = draw('H', 0, 0, false, false, 0);
    const QRect box = inkBox(img);
    EXPECT_NEAR(box.center().x(), 150, 2);
    EXPECT_LT(box.bottom(), 150);
    // 150 - 75 / 3 = 125: the H has no descender, so its foot must end between rows 126 and 149.
    EXPECT_GT(box.bottom(), 150 - 75 / 3); // the baseline lies above the descent
    const QRect top = inkBox(draw('H', 1, 0, false, false, 0));
    EXPECT_GE(top.top(), 150);
}

TEST_F(GlyphRendererTest, CellOfNoPixelsDrawsNothing) {
    // 1e-5 mm at 25 pixels per millimetre is 0.00025 pixels, which rounds to a cell of height 0.
    EXPECT_EQ(inkBox(draw('W', 0, 0, false, false, 0, kBlankRgb, 1e-5)), QRect());
    // The height is normal here; a width of 0 percent alone is enough to suppress the glyph.
    EXPECT_EQ(inkBox(draw('W', 0, 0, false, false, 0, kBlankRgb, 3.0, "Arial", 0, 100)), QRect());
    EXPECT_EQ(inkBox(draw('W', 0, 0, false, false, 0, kBlankRgb, -3.0)), QRect());
    // A huge size at a negative height percentage: a cell of INT32_MIN pixels.
    EXPECT_EQ(inkBox(draw('W', 0, 0.7, false, false, 0, kBlankRgb, 1e12, "Arial", 100, -200)),
              QRect());
}

TEST_F(GlyphRendererTest, CalibrationKeepsTheTwoWidths) {
    QImage img = blank(200, 200);
    // putglyph takes no style argument: it draws in the measuring style, so this has to be set
    // first.
    internals(r).glyphPainter().setMeasuringStyle(style("Arial"));
    internals(r).putglyph(img, 10, 10, 'W', 0, true, 0, 75, 75, 40);
    // The natural width w1, and w2 at an average width of w1.
    GlyphFont natural;
    natural.style = style("Arial");
    natural.heightPx = 75;
    const int32_t w1 = internals(r).glyphPainter().textWidth(natural, 'W');
    natural.avgWidthPx = w1;
    const int32_t w2 = internals(r).glyphPainter().textWidth(natural, 'W');
    // An assertion that stops the test, because w2 is a divisor below.
    ASSERT_GT(w2, 0);
    // The calibrated font draws the cell exactly B pixels wide, and so does the glyph.
    GlyphFont drawn;
    drawn.style = style("Arial");
    drawn.heightPx = 75;
    // Text width grows in proportion to the average width: w1 gives w2, so 40 x w1 / w2 gives 40.
    // Multiplying before dividing keeps the integer result precise.
    drawn.avgWidthPx = 40 * w1 / w2;
    EXPECT_EQ(internals(r).glyphPainter().textWidth(drawn, 'W'), 40);
    // The expected ink comes from drawing the same cell directly with the painter, and just the
    // ink widths are compared.
    EXPECT_EQ(inkBox(img).width(), inkBox([&] {
                                       QImage same = blank(200, 200);
                                       internals(r).glyphPainter().draw(same, drawn, 10, 10, 'W',
                                                                        0);
                                       return same;
                                   }())
                                       .width());
    // An underlined blank shows the cell's width: B pixels.
    GlyphStyle underlined = style("Arial");
    underlined.underline = true;
    // The style is copied to the painter's measuring state again so that putglyph sees the
    // underline.
    internals(r).glyphPainter().setMeasuringStyle(underlined);
    QImage line = blank(200, 200);
    internals(r).putglyph(line, 10, 10, ' ', 0, false, 0, 75, 75, 40);
    EXPECT_EQ(inkBox(line).width(), 40);
}

TEST_F(GlyphRendererTest, ShiftMeasuredOncePerFaceAndRendering) {
    // Drawn for its effect on the working state; the image is not needed.
    draw('A', 0, 0, false, false, 0);
    EXPECT_EQ(working(r).calibratedFontName, QStringLiteral("Arial"));
    EXPECT_GE(working(r).rotatedTextShift, 0);
    // The shift is a fraction of the cell height, so below 0.1 means less than 7.5 pixels of a 75
    // pixel cell.
    EXPECT_LT(working(r).rotatedTextShift, 0.1);

    // Same face, another charset and style: no new measurement.
    working(r).rotatedTextShift = 0.123;
    QImage img = blank(300, 300);
    GlyphRequest bold;
    bold.ch.character = 'B';
    bold.ch.fontName = "Arial";
    bold.ch.charset = 204;
    bold.ch.bold = bold.ch.italic = true;
    bold.ch.sizeMm = 3.0;
    bold.x = bold.y = 150;
    bold.span = 1000;
    internals(r).putchar(bold, img);
    // The planted 0.123 is an unlikely measurement. Finding it unchanged proves that putchar
    // compared the face name alone and left the shift as it was.
    EXPECT_EQ(working(r).rotatedTextShift, 0.123);
    // Faces compare exactly: another spelling is measured again.
    draw('B', 0, 0, false, false, 0, kBlankRgb, 3.0, "arial");
    EXPECT_NE(working(r).rotatedTextShift, 0.123);
    EXPECT_EQ(working(r).calibratedFontName, QStringLiteral("arial"));
    // A new rendering starts with "noname" and measures the first face again.
    working(r).rotatedTextShift = 0.123;
    // Resetting the name makes the next draw look up the shift again. The kept values in
    // measuredShifts are not cleared here, so the check shows that the planted number was
    // replaced, not where the new one came from.
    working(r).calibratedFontName = QStringLiteral("noname");
    draw('A', 0, 0, false, false, 0, kBlankRgb, 3.0, "arial");
    EXPECT_NE(working(r).rotatedTextShift, 0.123);
}

TEST_F(GlyphRendererTest, FaceComingBackTakesTheShiftMeasuredForItInTheRendering) {
    draw('A', 0, 0, false, false, 0);
    const double arial = working(r).rotatedTextShift;
    // Kept shifts are keyed by the raw bytes of the face name together with the charset, unlike
    // calibratedFontName, which holds the name alone.
    const QPair<QByteArray, uint8_t> arialKey("Arial", 1);
    ASSERT_TRUE(working(r).measuredShifts.contains(arialKey));
    EXPECT_EQ(working(r).measuredShifts.value(arialKey), arial);

    // A kept value stands for the measurement: drawing is not repeated.
    working(r).measuredShifts[arialKey] = 0.25;
    // Another face in between is needed: while Arial is still the calibrated face, the next Arial
    // draw would not consult the kept values.
    draw('B', 0, 0, false, false, 0, kBlankRgb, 3.0, "Courier New");
    draw('A', 0, 0, false, false, 0);
    EXPECT_EQ(working(r).rotatedTextShift, 0.25);

    // The same face in another charset is measured on its own.
    GlyphRequest other;
    other.ch.character = 'B';
    other.ch.fontName = "Arial";
    other.ch.charset = 204;
    other.ch.sizeMm = 3.0;
    other.x = other.y = 150;
    other.span = 1000;
    // Without this reset the name would still match Arial and the shift of 0.25 would stay, since
    // a change of charset does not by itself trigger a new lookup.
    working(r).calibratedFontName = QStringLiteral("noname");
    QImage img = blank(300, 300);
    internals(r).putchar(other, img);
    // Getting the measured number instead of the planted 0.25 shows that the entry for charset 1
    // was not used for charset 204.
    EXPECT_EQ(working(r).rotatedTextShift, arial);

    // A new rendering measures again.
    QImage target(60, 60, QImage::Format_RGB32);
    r.drawSeal(target, false);
    // The fallback equals the planted number, so the check fails both when the old entry survives
    // and when drawing the seal left no entry for this key.
    EXPECT_NE(working(r).measuredShifts.value(arialKey, 0.25), 0.25);
}

TEST_F(GlyphRendererTest, ShiftMovesTheGlyphTowardItsTop) {
    // The face has to be calibrated before a shift is planted, or the next draw would replace the
    // planted value with its own.
    draw('H', 0, 0, false, false, 0); // measures Arial
    working(r).rotatedTextShift = 0;
    const QRect still = inkBox(draw('H', 0, 0, false, false, 0));
    working(r).rotatedTextShift = 0.2; // 15 px of a 75 px cell
    const QRect moved = inkBox(draw('H', 0, 0, false, false, 0));
    // 0.2 x 75 = 15 pixels upwards. Moving the box back down by 15 must match exactly, size
    // included.
    EXPECT_EQ(moved.translated(0, 15), still);
}

TEST_F(GlyphRendererTest, StarFacesDrawThroughTheSubstitutes) {
    for (int k = 1; k <= kStarCount; ++k) {
        // Adds the star's number to failure messages, which otherwise would not tell which turn of
        // the loop failed.
        SCOPED_TRACE(k);
        EXPECT_GT(internals(r).getcharl(sealChar(starChar[k], 3.0, starFontName[k]), 100), 0);
        EXPECT_NE(
            inkBox(draw(starChar[k], 2, 0.5, false, false, 0, kBlankRgb, 3.0, starFontName[k])),
            QRect());
    }
}
