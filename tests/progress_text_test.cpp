// The progress text that the final rendering and the finishing effects share:
// the whole percentage, the first count that reaches one, and a text handed
// over only when it differs from the one shown last.
#include "platform/progress_text.h"

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>

using namespace morvi;

namespace {

TEST(ProgressPercent, WholePercentTruncatesAndFits64Bits) {
    EXPECT_EQ(wholePercent(0, 3), 0);
    EXPECT_EQ(wholePercent(1, 3), 33);
    // 200 / 3 is 66.7, so truncation gives 66 where rounding would give 67.
    EXPECT_EQ(wholePercent(2, 3), 66);
    EXPECT_EQ(wholePercent(3, 3), 100);
    EXPECT_EQ(wholePercent(7'840'000, 7'840'000), 100) << "2800 x 2800 units";
    // 100 times 2^40 is about 1.1e14, so the product has to be formed in 64 bits.
    EXPECT_EQ(wholePercent(int64_t{1} << 40, int64_t{1} << 41), 50);
    // 375200 / 3751 is 100.03, which truncates to 100.
    EXPECT_EQ(wholePercent(3752, 3751), 100) << "a count past its total";
}

TEST(ProgressPercent, UnitsForPercentIsTheFirstCountThatReachesIt) {
    for (const int64_t total : {1, 3, 7, 100, 101, 7'840'000})
        for (int64_t percent = 0; percent <= 100; ++percent) {
            // For a total of 3 and 34 percent the answer is 2, since 1 gives 33 and 2 gives 66.
            const int64_t units = unitsForPercent(percent, total);
            EXPECT_GE(wholePercent(units, total), percent) << total << ": " << percent;
            // A count of 0 has no predecessor to compare with.
            if (units > 0) {
                EXPECT_LT(wholePercent(units - 1, total), percent) << total;
            }
        }
}

// One object goes through all these calls and remembers the last prefix and percentage, so each
// expectation depends on the calls before it.
TEST(ProgressText, OnlyANewPercentageOrPrefixGivesAText) {
    ProgressText text;
    const QString ring = QStringLiteral("Наложение строки 1: ");
    EXPECT_EQ(text.changed(ring, 0, 200), ring + "0%");
    // 1 of 200 is 0.5 percent, truncated to the 0 already shown.
    EXPECT_EQ(text.changed(ring, 1, 200), std::nullopt) << "still 0%";
    EXPECT_EQ(text.changed(ring, 2, 200), ring + "1%");
    const QString underline = QStringLiteral("Наложение линии подчёркивания 1: ");
    EXPECT_EQ(text.changed(underline, 2, 200), underline + "1%") << "another step, same percentage";
    EXPECT_EQ(text.changed(QStringLiteral("x: "), 10, 10), QStringLiteral("x: 100%"));
    EXPECT_EQ(text.changed(QStringLiteral("y: "), 10, 10), QStringLiteral("y: 100%"))
        << "a prefix of the same length";
    text.reset();
    EXPECT_EQ(text.changed(QStringLiteral("y: "), 10, 10), QStringLiteral("y: 100%"))
        << "after a reset the text is handed over again";
}

} // namespace
