/*
 * Checks the helpers for rounding, truncating division, random numbers and colours, mostly by
 * running tables of inputs and expected results through parameterised tests. The random generator
 * is instead compared call by call with a second implementation in 64-bit arithmetic. The two
 * share nothing but the starting seed, so a test has to advance both in step, with the same ranges
 * in the same order. A few literal values pin the sequence down independently of that second
 * implementation.
 */
#include "platform/colour.h"
#include "platform/random.h"
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace morvi;

namespace {

// ---- rounding ----

struct RoundCase {
    double x;
    int32_t expected;
};

class RoundHalfEvenTest : public testing::TestWithParam<RoundCase> {};

// The rounded results all fit in 32 bits, so the clamping version has to agree with the plain one
// for every row.
TEST_P(RoundHalfEvenTest, RoundsHalvesToEven) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(roundHalfEven(c.x), c.expected);
    EXPECT_EQ(roundHalfEven(static_cast<long double>(c.x)), c.expected);
    EXPECT_EQ(roundHalfEvenClamped(c.x), c.expected);
}

// A half goes to the even neighbour: 2.5 to 2, but 3.5 to 4. The values just beside 2.5 are no
// halves and go to the nearest integer. The last two rows are halves next to the 32-bit limits,
// which a double still holds exactly; -2147483647.5 lands on the lowest int32_t.
INSTANTIATE_TEST_SUITE_P(Cases, RoundHalfEvenTest,
                         testing::Values(RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-2.5, -2},
                                         RoundCase{-3.5, -4}, RoundCase{0.5, 0}, RoundCase{1.5, 2},
                                         RoundCase{-0.5, 0}, RoundCase{2.4999999, 2},
                                         RoundCase{2.5000001, 3}, RoundCase{-2.6, -3},
                                         RoundCase{0, 0}, RoundCase{2147483646.5, 2147483646},
                                         RoundCase{-2147483647.5, -2147483648}));

TEST(RoundHalfEvenTest, LongDoubleKeepsItsPrecision) {
    // 2.5 + 2^-60 is above the half in extended precision; a double would drop it.
    const long double justAboveHalf = 2.5L + std::ldexp(1.0L, -60);
    // The sum needs 62 significant bits. Where long double has only the 53 of a double it falls
    // back to 2.5, whose right answer is 2, so there is nothing to test.
    if (justAboveHalf == 2.5L) GTEST_SKIP() << "long double is no wider than double here";
    EXPECT_EQ(roundHalfEven(justAboveHalf), 3);
}

TEST(RoundHalfEvenTest, ClampedSaturatesAndMapsNanToZero) {
    // NaN compares false with both limits, so range checks alone would let it through to the
    // conversion.
    EXPECT_EQ(roundHalfEvenClamped(std::nan("")), 0);
    EXPECT_EQ(roundHalfEvenClamped(1e20), INT32_MAX);
    EXPECT_EQ(roundHalfEvenClamped(-1e20), INT32_MIN);
    EXPECT_EQ(roundHalfEvenClamped(INFINITY), INT32_MAX);
    EXPECT_EQ(roundHalfEvenClamped(-INFINITY), INT32_MIN);
    // The upper limit itself is in range and comes back unchanged.
    EXPECT_EQ(roundHalfEvenClamped(2147483647.0), INT32_MAX);
}

// ---- integer division ----

struct DivCase {
    // Each row satisfies a = quotient * b + remainder, with the remainder taking the sign of a: -7
    // = -3 * 2 + -1.
    int32_t a, b, quotient, remainder;
};

class TruncatingDivisionTest : public testing::TestWithParam<DivCase> {};

TEST_P(TruncatingDivisionTest, TruncatesTowardZero) {
    const DivCase& c = GetParam();
    EXPECT_EQ(idiv(c.a, c.b), c.quotient);
    EXPECT_EQ(imod(c.a, c.b), c.remainder);
    EXPECT_EQ(idiv(int64_t{c.a}, int64_t{c.b}), c.quotient);
    EXPECT_EQ(imod(int64_t{c.a}, int64_t{c.b}), c.remainder);
}

// All four sign combinations, an exact division, and -1 by 100, where rounding down would give -1
// and 99 in place of 0 and -1.
INSTANTIATE_TEST_SUITE_P(Cases, TruncatingDivisionTest,
                         testing::Values(DivCase{7, 2, 3, 1}, DivCase{-7, 2, -3, -1},
                                         DivCase{7, -2, -3, 1}, DivCase{-7, -2, 3, -1},
                                         DivCase{6, 3, 2, 0}, DivCase{-1, 100, 0, -1}));

// ---- random generator ----

// The generator written out again with 64-bit arithmetic.
struct ReferenceGenerator {
    uint64_t seed;
    int64_t next(int64_t n) {
        // The seed stays below 2^32 and the factor below 2^28, so the product fits in 64 bits
        // before it is reduced.
        seed = (seed * 134775813u + 1u) % (uint64_t{1} << 32);
        // The upper half of the product scales the seed to 0..n-1: a seed of 2^31, halfway through
        // its range, gives 5 for n = 10.
        return static_cast<int64_t>((seed * static_cast<uint64_t>(n)) >> 32);
    }
};

class RandomTest : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomTest, FollowsTheSeedSequence) {
    ReferenceGenerator ref{GetParam()};
    RandomGenerator random(GetParam());
    const int32_t ranges[] = {1, 2, 3, 10, 100, 360, 1000, 2800, 65536, INT32_MAX};
    for (int round = 0; round < 5; ++round) {
        for (int32_t n : ranges) {
            const int32_t r = random.next(n);
            EXPECT_EQ(r, ref.next(n)) << "n " << n << " round " << round;
            EXPECT_GE(r, 0);
            EXPECT_LT(r, n);
            // Comparing the seed after each call shows a divergence at once, even where the small
            // ranges happen to give equal results.
            EXPECT_EQ(random.seed(), ref.seed);
        }
    }
}

// A zero range must still use up one step, or all later numbers of the sequence would shift. The
// call with 1000 checks that the two generators are still in step.
TEST_P(RandomTest, ZeroRangeGivesZeroAndStillAdvances) {
    ReferenceGenerator ref{GetParam()};
    RandomGenerator random(GetParam());
    EXPECT_EQ(random.next(0), 0);
    ref.next(0);
    EXPECT_EQ(random.seed(), ref.seed);
    EXPECT_EQ(random.next(1000), ref.next(1000));
}

// The last two seeds have the top bit set, which would expose a seed treated as signed.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomTest,
                         testing::Values(0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu));

// Worked out by hand, so that a mistake shared by the generator and ReferenceGenerator would still
// show.
TEST(RandomTest, KnownValues) {
    RandomGenerator random(0);
    EXPECT_EQ(random.next(100), 0); // new seed 1
    EXPECT_EQ(random.seed(), 1u);
    EXPECT_EQ(random.next(100), 3); // new seed 134775814: 13477581400 div 2^32
    EXPECT_EQ(random.seed(), 134775814u);
    random.setSeed(0xFFFFFFFFu);
    random.next(10); // 0xFFFFFFFF * 134775813 + 1 wraps to 0xF7F77BFC
    EXPECT_EQ(random.seed(), 0xF7F77BFCu);
}

// ---- colours ----

struct ColourCase {
    TColor colour;
    QRgb rgb;
};

class ColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, RedIsTheLowByteOfATColor) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(toQRgb(c.colour), c.rgb);
    // The way back yields the three colour bytes with a zero high byte, hence the mask: 0x12345678
    // returns as 0x345678.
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

// Each channel becomes 255 minus itself, so (10, 20, 30) turns into (245, 235, 225), and pure red
// 0x0000FF into 0xFFFF00, full green and blue.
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
