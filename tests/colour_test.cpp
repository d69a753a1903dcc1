#include "platform/colour.h"

#include <gtest/gtest.h>

using namespace morvi;

namespace {

struct ColourCase {
    TColor colour;
    QRgb rgb;
};

class ColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, RedIsTheLowByteOfATColor) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(toQRgb(c.colour), c.rgb);
    EXPECT_EQ(fromQRgb(c.rgb), c.colour & 0xFFFFFF);
    EXPECT_EQ(qAlpha(toQRgb(c.colour)), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourTest,
    testing::Values(ColourCase{0x000000, qRgb(0, 0, 0)}, ColourCase{0x0000FF, qRgb(255, 0, 0)},
                    ColourCase{0x00FF00, qRgb(0, 255, 0)}, ColourCase{0xFF0000, qRgb(0, 0, 255)},
                    ColourCase{0x030201, qRgb(1, 2, 3)}, ColourCase{0xFFFFFF, qRgb(255, 255, 255)},
                    // The high byte of a TColor is not a colour.
                    ColourCase{0x12345678, qRgb(0x78, 0x56, 0x34)}));

TEST(ColourTest, FromQRgbIgnoresAlpha) {
    EXPECT_EQ(fromQRgb(qRgba(1, 2, 3, 0)), 0x030201);
}

TEST(ColourTest, ChannelsAndComposition) {
    const TColor c = makeTColor(10, 20, 30);
    EXPECT_EQ(c, 10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(tcolorRed(c), 10);
    EXPECT_EQ(tcolorGreen(c), 20);
    EXPECT_EQ(tcolorBlue(c), 30);
}

struct ComplementCase {
    TColor colour, caption;
};

class ComplementColourTest : public testing::TestWithParam<ComplementCase> {};

TEST_P(ComplementColourTest, ComplementsEachChannel) {
    EXPECT_EQ(complementColour(GetParam().colour), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComplementColourTest,
    testing::Values(ComplementCase{0, kWhite}, // a black swatch has a white caption
                    ComplementCase{kWhite, 0},
                    ComplementCase{makeTColor(10, 20, 30), makeTColor(245, 235, 225)},
                    ComplementCase{0x0000FF, 0xFFFF00},
                    // Only the three colour bytes count (c mod 256, c div 256 mod 256, ...).
                    ComplementCase{0x01000000, kWhite}));

} // namespace
