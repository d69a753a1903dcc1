#include "render/word_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace morvi;

namespace {

std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The search as the ring layout defines it: every cutting in lexicographic
// order, the first of least cost kept. Only for small cases.
struct ExhaustiveSearch {
    std::vector<double> widths;  // words 1..n at [k - 1]
    std::vector<double> lengths; // sides 1..s at [j - 1], all of non-zero length
    std::vector<int32_t> cut, bestCut;
    double bestCost = -1;
    int32_t sidesUsed = 0;

    void trysides(int32_t level, int32_t lastWord) {
        const int32_t n = static_cast<int32_t>(widths.size());
        const int32_t s = static_cast<int32_t>(lengths.size());
        if (level - 1 > s) return;
        if (lastWord == n && (level - 1 == s || (level - 1 == n && n < s))) {
            const int32_t m = level - 1;
            double p = 0;
            for (int32_t j = 1; j <= m; ++j) p += lengths[j - 1];
            double w = 0;
            for (double x : widths) w += x;
            double cost = 0;
            for (int32_t j = 1; j <= m; ++j) {
                double sj = 0;
                for (int32_t k = cut[j - 1] + 1; k <= cut[j]; ++k) sj += widths[k - 1];
                cost += std::fabs(w / p - sj / lengths[j - 1]);
            }
            if (bestCost == -1 || cost < bestCost) {
                bestCost = cost;
                bestCut.assign(cut.begin(), cut.begin() + m + 1);
                sidesUsed = m;
            }
            return;
        }
        for (int32_t c = lastWord + 1; c <= n; ++c) {
            cut[level] = c;
            trysides(level + 1, c);
        }
    }

    // lastWord per side, as trysides() reports it.
    std::vector<int32_t> run() {
        cut.assign(lengths.size() + widths.size() + 2, 0);
        trysides(1, 0);
        std::vector<int32_t> last(lengths.size(), 0);
        for (size_t j = 0; j < lengths.size(); ++j)
            last[j] = static_cast<int32_t>(j) + 1 <= sidesUsed ? bestCut[j + 1]
                                                               : (j > 0 ? last[j - 1] : 0);
        return last;
    }
};

} // namespace

struct WordCase {
    const char* name;
    std::string text;
    std::vector<WordSpan> words;
};

class SplitWordsTest : public testing::TestWithParam<WordCase> {};

TEST_P(SplitWordsTest, WordsAndTheirBlanks) {
    EXPECT_EQ(splitWords(bytes(GetParam().text)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitWordsTest,
    testing::Values(WordCase{"Empty", "", {}}, WordCase{"OneWord", "abc", {{1, 3}}},
                    WordCase{"OneBlankApartBare", "ab cd", {{1, 2}, {4, 5}}},
                    WordCase{"TwoBlanksFirstKeepsOne", "ab  cd", {{1, 3}, {5, 6}}},
                    WordCase{"ThreeBlanksSecondLeadsWithOne", "ab   cd", {{1, 3}, {5, 7}}},
                    WordCase{"FourBlanks", "ab    cd", {{1, 4}, {6, 8}}},
                    WordCase{"LeadingBlankGivesEmptyWord", " ab", {{1, 0}, {2, 3}}},
                    WordCase{"TwoLeadingBlanks", "  ab", {{1, 0}, {2, 4}}},
                    WordCase{"TrailingBlanksStayWithLastWord", "ab  ", {{1, 4}}},
                    WordCase{"SingleBlank", " ", {{1, 1}}},
                    WordCase{"ThreeWords", "a b c", {{1, 1}, {3, 3}, {5, 5}}},
                    WordCase{"OtherBytesDoNotSeparate",
                             "a\tb\xA0"
                             "c",
                             {{1, 5}}}),
    [](const testing::TestParamInfo<WordCase>& info) { return info.param.name; });

struct SplitCase {
    const char* name;
    std::vector<double> widths;
    std::vector<double> lengths;
    std::vector<int32_t> lastWord;
    double cost;
};

class TrysidesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(TrysidesTest, BestCutAndCost) {
    const SplitCase& c = GetParam();
    const SideSplit split = trysides(c.widths, c.lengths);
    EXPECT_EQ(split.lastWord, c.lastWord);
    EXPECT_NEAR(split.cost, c.cost, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrysidesTest,
    testing::Values(
        // 3, 3, 5 mm on two 10 mm sides: after the second word costs 1 / len, after
        // the first 5 / len.
        SplitCase{"FirstSideTakesTwoWords", {3, 3, 5}, {10, 10}, {2, 3}, 0.1},
        // Fewer words than sides: one each, the rest empty and out of W / P.
        SplitCase{"FewerWordsThanSides", {1, 2}, {5, 5, 5, 5}, {1, 2, 2, 2}, 0.2},
        // A blank before a single word: the empty word takes the first side.
        SplitCase{"LeadingBlankLeavesFirstSideEmpty", {0, 4}, {10, 10}, {1, 2}, 0.4},
        SplitCase{"OneWordGoesWholeOnFirstSide", {7}, {3, 9, 4}, {1, 1, 1}, 0},
        // A side of zero length takes no words and adds no term.
        SplitCase{"ZeroLengthSideSkipped", {3, 3, 5}, {10, 0, 10}, {2, 2, 3}, 0.1},
        SplitCase{"NoSideOfLength", {3, 3}, {0, 0}, {0, 0}, -1},
        SplitCase{"NoWords", {}, {5, 5}, {0, 0}, -1},
        // Equal costs: the earliest sides take the fewest words.
        SplitCase{"TieGoesToFewestWordsFirst", {2, 2, 2}, {4, 4}, {1, 3}, 0.5}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// The dynamic programme must give exactly the exhaustive search's cut and cost,
// ties included, whatever rounding does to sums of equal terms in another order.
TEST(TrysidesTest, MatchesExhaustiveSearchOnRandomCases) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> wordCount(1, 9);
    std::uniform_int_distribution<int> sideCount(1, 6);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> small(0, 4);
    std::uniform_real_distribution<double> real(0.0, 12.0);
    int compared = 0;
    for (int round = 0; round < 6000; ++round) {
        ExhaustiveSearch ex;
        const int n = wordCount(rng);
        const int s = sideCount(rng);
        const int widthKind = kind(rng);
        const int lengthKind = kind(rng);
        for (int k = 0; k < n; ++k) {
            // Integer widths and lengths make many exact and near ties.
            ex.widths.push_back(widthKind == 0   ? real(rng)
                                : widthKind == 1 ? small(rng)
                                : widthKind == 2 ? small(rng) * 0.1
                                                 : small(rng) / 3.0);
        }
        for (int j = 0; j < s; ++j)
            ex.lengths.push_back(lengthKind == 0 ? real(rng) + 0.01
                                                 : (lengthKind == 1 ? small(rng) + 1 : 10.0 / 3));
        const std::vector<int32_t> expected = ex.run();
        const SideSplit split = trysides(ex.widths, ex.lengths);
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(split.lastWord, expected);
        ASSERT_EQ(split.cost, ex.bestCost); // bit for bit
        ++compared;
    }
    EXPECT_EQ(compared, 6000);
}

TEST(TrysidesTest, FortyWordsOverTwelveSidesIsAValidCutting) {
    std::vector<double> widths;
    for (int k = 0; k < 40; ++k) widths.push_back(1.0 + (k * 7) % 5);
    const std::vector<double> lengths(12, 9.5);
    const SideSplit split = trysides(widths, lengths);
    ASSERT_EQ(split.lastWord.size(), 12u);
    int32_t previous = 0;
    for (int32_t last : split.lastWord) {
        EXPECT_GT(last, previous); // every side at least one word
        previous = last;
    }
    EXPECT_EQ(previous, 40);
    EXPECT_GE(split.cost, 0);
}

TEST(TrysidesTest, UndefinedCostsTakeTheFirstCutting) {
    const double inf = std::numeric_limits<double>::infinity();
    const SideSplit split = trysides(std::vector<double>{1, inf, 2, 3}, std::vector<double>{4, 4});
    EXPECT_EQ(split.lastWord, (std::vector<int32_t>{1, 4}));
}
