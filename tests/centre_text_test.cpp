#include "render/renderer.h"
#include "render/text_layout.h"

#include "support/gui_test_environment.h"
#include "support/renderer_access.h"
#include "support/rich_texts.h"

#include "support/seal_images.h"

#include <gtest/gtest.h>

using namespace morvi;
using testing_support::inkBox;
using testing_support::internals;
using testing_support::richText;
using testing_support::working;

namespace {

constexpr QRgb kWhiteRgb = 0xFFFFFFFF;

QRect boxOf(const QImage& img, QRgb colour) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// ---- Block arithmetic --------------------------------------------------------------

TEST(CentreBlockTest, TwoCharactersWithTheirSpacing) {
    // p of 2 mm and q of 3 mm, 0.1 mm apart: width 5.1 mm, centred.
    const auto places = centreBlock({{2, 3}}, {4}, 0.1, 0.1, 100);
    ASSERT_EQ(places.size(), 1u);
    ASSERT_EQ(places[0].size(), 2u);
    EXPECT_DOUBLE_EQ(places[0][0].x, 2.0 / 2 - 5.1 / 2);
    EXPECT_DOUBLE_EQ(places[0][1].x, 2 + 0.1 + 3.0 / 2 - 5.1 / 2);
    // The line's bottom: its height below the top of a block of that height, centred.
    EXPECT_DOUBLE_EQ(places[0][0].y, 2);
    EXPECT_DOUBLE_EQ(places[0][1].y, 2);
}

TEST(CentreBlockTest, MixedSizesShareTheLineBottom) {
    // A 20-point and a 10-point character: the line is as high as the larger.
    const auto places = centreBlock({{5, 2.5}, {3}}, {10, 5}, 0.1, 1, 100);
    EXPECT_DOUBLE_EQ(places[0][0].y, places[0][1].y);
    const double total = 10 + 1 + 5;
    EXPECT_DOUBLE_EQ(places[0][0].y, 10 - total / 2);
    EXPECT_DOUBLE_EQ(places[1][0].y, 10 + 1 + 5 - total / 2);
}

struct BlockCase {
    const char* name;
    int32_t heightPct;
    double shift; // mm below an exactly centred block
};

class CentreBlockHeightTest : public testing::TestWithParam<BlockCase> {};

// Three lines of 2 mm, 1 mm apart: the height pass scales the spacing, the
// drawing pass does not.
TEST_P(CentreBlockHeightTest, BlockSitsLowOrHighOffHundredPercent) {
    const BlockCase& c = GetParam();
    const auto places = centreBlock({{1}, {1}, {1}}, {2, 2, 2}, 0.1, 1, c.heightPct);
    const double lineHeight = 2.0 * c.heightPct / 100;
    const double top = places[0][0].y - lineHeight;
    const double bottom = places[2][0].y;
    EXPECT_NEAR((top + bottom) / 2, c.shift, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Heights, CentreBlockHeightTest,
                         testing::Values(BlockCase{"Hundred", 100, 0.0},
                                         BlockCase{"Fifty", 50, 0.5},
                                         BlockCase{"TwoHundred", 200, -1.0}),
                         [](const testing::TestParamInfo<BlockCase>& info) {
                             return info.param.name;
                         });

struct BitCase {
    const char* name;
    std::vector<std::vector<double>> advances;
    std::vector<double> heights;
    double letterSpacing, lineSpacing;
    int32_t heightPct;
};

void PrintTo(const BitCase& c, std::ostream* os) {
    *os << c.name;
}

class CentreBlockBitsTest : public testing::TestWithParam<BitCase> {};

// Positions to the last bit: every running sum takes one term at a time, left to
// right (total + height + spacing, x + adv / 2 + spacing), and the line width
// adds each (adv + spacing) whole. Sums grouped otherwise differ in the last bit
// for these values, which can move a rounded pixel.
TEST_P(CentreBlockBitsTest, RunningSumsLeftToRight) {
    const BitCase& c = GetParam();
    double total = 0;
    for (double h : c.heights) total = total + h + c.lineSpacing;
    total = total - c.lineSpacing;
    total = c.heightPct * total / 100;
    const auto places =
        centreBlock(c.advances, c.heights, c.letterSpacing, c.lineSpacing, c.heightPct);
    ASSERT_EQ(places.size(), c.advances.size());
    double y = 0;
    for (size_t k = 0; k < c.advances.size(); ++k) {
        y = y + c.heightPct * c.heights[k] / 100;
        double width = 0;
        for (double adv : c.advances[k]) width = width + (adv + c.letterSpacing);
        width = width - c.letterSpacing;
        double x = 0;
        for (size_t i = 0; i < c.advances[k].size(); ++i) {
            const double adv = c.advances[k][i];
            x = x + adv / 2;
            EXPECT_EQ(places[k][i].x, x - width / 2) << "line " << k << " char " << i;
            EXPECT_EQ(places[k][i].y, y - total / 2) << "line " << k;
            x = x + adv / 2 + c.letterSpacing;
        }
        y = y + c.lineSpacing;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sums, CentreBlockBitsTest,
    testing::Values(BitCase{"FourCharacters", {{2.4, 1.1, 3.3, 0.7}}, {2}, 0.2, 0.1, 100},
                    BitCase{"FourOthers", {{1.7, 2.3, 0.9, 3.1}}, {2}, 0.15, 0.1, 100},
                    BitCase{"ThreeLines", {{1}, {2}, {3}}, {7.5, 3.3, 1e-5}, 0.1, 0.1, 100},
                    BitCase{"ThreeLinesWide", {{1}, {2}, {3}}, {7.5, 3.3, 1e-5}, 0.1, 0.3, 70}),
    [](const testing::TestParamInfo<BitCase>& info) { return info.param.name; });

TEST(CentreBlockTest, EmptyLineAddsAPlaceholderHeight) {
    const auto places = centreBlock({{1}, {0}, {1}}, {4, 1e-5, 4}, 0.1, 0.1, 100);
    const double gap = (places[2][0].y - 4) - places[0][0].y;
    EXPECT_NEAR(gap, 0.1 + 1e-5 + 0.1, 1e-12);
}

// ---- The centre text in the renderer ---------------------------------------------

class CentreTextTest : public testing::Test {
  protected:
    SealState s;
    Renderer r{s};
    QImage img{1000, 1000, QImage::Format_RGB32};

    void SetUp() override {
        img.fill(kWhiteRgb);
        working(r).canvasPx = 1000;
        working(r).centreXPx = 500;
        working(r).centreYPx = 500;
        working(r).calibratedFontName = QStringLiteral("noname");
    }
};

TEST_F(CentreTextTest, EmptyTextDrawsOnlyThePlaceholder) {
    internals(r).putcenlines(img);
    EXPECT_EQ(working(r).layoutRing, 1);
    EXPECT_EQ(working(r).upperCount, 1);
    EXPECT_EQ(working(r).upperChars[1].sizeMm, 1e-5);
    EXPECT_EQ(inkBox(img), QRect());
}

TEST_F(CentreTextTest, OneLineCentredOnTheSeal) {
    s.controls.centreText = richText("ТТТ");
    internals(r).putcenlines(img);
    // 15 pt at 0.5 mm per point: a 7.5 mm line whose cell bottom lies 3.75 mm
    // (93.75 px) below the centre.
    const QRect box = inkBox(img);
    EXPECT_NEAR(box.center().x(), 500, 2);
    EXPECT_LE(box.bottom(), 594);
    EXPECT_GE(box.top(), 500 - 94);
    EXPECT_GT(box.bottom(), 594 - 0.25 * 187); // the baseline lies above the descent
}

TEST_F(CentreTextTest, MixedSizesAlignByCellBottomNotBaseline) {
    CharFormat big;
    big.sizePt = 20;
    big.colour = makeTColor(255, 0, 0);
    CharFormat small = big;
    small.sizePt = 10;
    small.colour = makeTColor(0, 0, 255);
    RichText text = richText("НН", big);
    text.paragraphs[0].chars[1].format = small;
    s.controls.centreText = text;
    internals(r).putcenlines(img);
    const QRect bigBox = boxOf(img, qRgb(255, 0, 0));
    const QRect smallBox = boxOf(img, qRgb(0, 0, 255));
    ASSERT_FALSE(bigBox.isEmpty());
    ASSERT_FALSE(smallBox.isEmpty());
    // Cells of 250 and 125 px share their bottom (125 px below the centre), so the
    // larger glyph's baseline, its descent higher, lies well above the smaller's.
    EXPECT_LT(bigBox.bottom(), 625);
    EXPECT_LT(smallBox.bottom(), 625);
    EXPECT_GT(smallBox.bottom() - bigBox.bottom(), 15);
    EXPECT_NEAR(bigBox.height(), 2 * smallBox.height(), 3);
}

TEST_F(CentreTextTest, StarOfTheRingWithTheLinesNumber) {
    s.controls.centreText = richText("a\nb*");
    s.textRings[2].starKind = 5;
    internals(r).putcenlines(img);
    EXPECT_EQ(working(r).layoutRing, 2);
    EXPECT_EQ(working(r).upperChars[2].fontName, QByteArray("Arial"));
    EXPECT_EQ(working(r).upperChars[2].character, 0x95);
    EXPECT_EQ(working(r).upperChars[2].charset, 1);
    EXPECT_NEAR(working(r).upperChars[2].sizeMm, 15 * 0.5, 1e-12);
}

TEST_F(CentreTextTest, LinesBeyondTheFiftiethTakeRingFiftysStar) {
    QStringList lines(51, QStringLiteral("."));
    lines << QStringLiteral("*");
    CharFormat tiny;
    tiny.sizePt = 1;
    s.controls.centreText = richText(lines.join(QLatin1Char('\n')), tiny);
    s.textRings[kRingCount].starKind = 9;
    internals(r).putcenlines(img);
    EXPECT_EQ(working(r).layoutRing, 52);
    EXPECT_EQ(working(r).upperChars[1].fontName, QByteArray("wingdings"));
    EXPECT_EQ(working(r).upperChars[1].character, 0xA9);
}

TEST_F(CentreTextTest, LongLineUpToItsThousandthCharacter) {
    CharFormat tiny;
    tiny.sizePt = 1;
    s.controls.centreText = richText(QString(1200, QLatin1Char('i')), tiny);
    internals(r).putcenlines(img);
    EXPECT_EQ(working(r).upperCount, kMaxChars);
}

TEST_F(CentreTextTest, NotDrawnOnceTheRingsReachTheLimit) {
    s.frameLine1 = s.frameLine2 = s.frameGap = 0;
    s.outlineThickness = 0;
    s.centrePicShown[1] = false;
    s.controls.centreText = richText("Т");
    r.drawSeal(img, false);
    EXPECT_NE(inkBox(img), QRect());
    s.textRings[1].marginTop = 30;
    r.drawSeal(img, false);
    EXPECT_EQ(inkBox(img), QRect());
}
