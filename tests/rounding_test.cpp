/*
 * Checks rounding that sends ties to the even neighbour, and integer division that truncates
 * toward zero. One table of values runs through four rounding calls, so the double, long double,
 * clamped and fast forms must agree wherever the result fits int32_t. Separate tests take what
 * that table can't show: the extra precision of long double, and input that is NaN or too large.
 */
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace morvi;

namespace {

struct RoundCase {
    double x;
    int32_t expected;
};

class RoundHalfEvenTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, RoundsHalvesToEven) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(roundHalfEven(c.x), c.expected);
    EXPECT_EQ(roundHalfEven(static_cast<long double>(c.x)), c.expected);
    EXPECT_EQ(roundHalfEvenClamped(c.x), c.expected);
    EXPECT_EQ(roundHalfEvenFast(c.x), c.expected);
}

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
    // Near 2.5 a 53-bit mantissa has steps of 2^-51, so the sum would collapse to 2.5, a true tie
    // that rounds to 2.
    if (justAboveHalf == 2.5L) GTEST_SKIP() << "long double is no wider than double here";
    EXPECT_EQ(roundHalfEven(justAboveHalf), 3);
}

TEST(RoundHalfEvenTest, ClampedSaturatesAndMapsNanToZero) {
    EXPECT_EQ(roundHalfEvenClamped(std::nan("")), 0);
    EXPECT_EQ(roundHalfEvenClamped(1e20), INT32_MAX);
    EXPECT_EQ(roundHalfEvenClamped(-1e20), INT32_MIN);
    EXPECT_EQ(roundHalfEvenClamped(INFINITY), INT32_MAX);
    EXPECT_EQ(roundHalfEvenClamped(-INFINITY), INT32_MIN);
    EXPECT_EQ(roundHalfEvenClamped(2147483647.0), INT32_MAX);
}

// Integer division.

struct DivCase {
    int32_t a, b, quotient, remainder;
};

class TruncatingDivisionTest : public testing::TestWithParam<DivCase> {};

// Each row satisfies a = b * quotient + remainder, and a nonzero remainder takes the sign of a: -7
// by 2 gives -3 and -1, since -3 * 2 - 1 = -7. Rounding down would give -4 and 1.
TEST_P(TruncatingDivisionTest, TruncatesTowardZero) {
    const DivCase& c = GetParam();
    EXPECT_EQ(idiv(c.a, c.b), c.quotient);
    EXPECT_EQ(imod(c.a, c.b), c.remainder);
    EXPECT_EQ(idiv(int64_t{c.a}, int64_t{c.b}), c.quotient);
    EXPECT_EQ(imod(int64_t{c.a}, int64_t{c.b}), c.remainder);
}

INSTANTIATE_TEST_SUITE_P(Cases, TruncatingDivisionTest,
                         testing::Values(DivCase{7, 2, 3, 1}, DivCase{-7, 2, -3, -1},
                                         DivCase{7, -2, -3, 1}, DivCase{-7, -2, 3, -1},
                                         DivCase{6, 3, 2, 0}, DivCase{-1, 100, 0, -1}));

} // namespace
