/*
 * Pins the generator to exact values, so that a seed keeps giving the same draws. Each draw first
 * steps the seed to seed * 134775813 + 1 modulo 2^32, then scales the new seed to the range by
 * seed * range div 2^32. Known draws fix these numbers, and parameterised tests check range,
 * repetition and the zero range from several seeds.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace morvi;

namespace {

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

// A longer sequence over ranges up to the largest, from a seed in the middle.
TEST(RandomTest, KnownSequence) {
    RandomGenerator random(12345);
    const int32_t ranges[] = {100, 100, 100, 360, 2800, 1, 65536, INT32_MAX};
    // The first draw steps 12345 to 1655067934, and 165506793400 div 2^32 is 38. The last one
    // scales the final seed 340655249 by INT32_MAX to 170327624, which needs a 64-bit product.
    // Range 1 can only give 0 but still moves the seed.
    const int32_t expected[] = {38, 28, 7, 199, 1774, 0, 28833, 170327624};
    for (size_t i = 0; i < std::size(ranges); ++i)
        EXPECT_EQ(random.next(ranges[i]), expected[i]) << "draw " << i;
    EXPECT_EQ(random.seed(), 340655249u);
}

class RandomSeedTest : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomSeedTest, DrawsStayInRangeAndRepeatWithTheSeed) {
    RandomGenerator a(GetParam());
    RandomGenerator b(GetParam());
    const int32_t ranges[] = {1, 2, 3, 10, 100, 360, 1000, 2800, 65536, INT32_MAX};
    for (int round = 0; round < 5; ++round) {
        for (int32_t n : ranges) {
            const int32_t r = a.next(n);
            EXPECT_GE(r, 0);
            EXPECT_LT(r, n);
            EXPECT_EQ(b.next(n), r);
        }
    }
}

TEST_P(RandomSeedTest, ZeroRangeGivesZeroAndStillAdvances) {
    RandomGenerator random(GetParam());
    RandomGenerator skipped(GetParam());
    EXPECT_EQ(random.next(0), 0);
    skipped.next(1000);
    // The two generators drew with different ranges, so equal seeds show that the step does not
    // depend on the range.
    EXPECT_EQ(random.seed(), skipped.seed());
    EXPECT_EQ(random.next(1000), skipped.next(1000));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSeedTest,
                         testing::Values(0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu));

TEST(RandomTest, SeedsGiveDifferentSequences) {
    std::vector<int32_t> first, second;
    RandomGenerator a(1), b(2);
    for (int i = 0; i < 20; ++i) {
        first.push_back(a.next(1000));
        second.push_back(b.next(1000));
    }
    EXPECT_NE(first, second);
}

} // namespace
