// The cells of picture bands: families of quadrilaterals, whether a range of
// them can reach the bitmap, the walk that draws them (one by one, or coarse
// when that costs more than the bitmap can show), and the pattern's ink asked
// for many cells at once.
#include "render/band_cells.h"
#include "render/pattern_ink.h"

#include "platform/raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <string>
#include <vector>

using namespace morvi;
using namespace morvi::bands;

namespace {

constexpr int64_t kHuge = int64_t{1} << 31; // as many cells as a band side can have
constexpr int32_t kFar = INT32_MAX;         // a pixel coordinate saturated far away

// ---- Reach, clipping, closeness -------------------------------------------------

struct ReachCase {
    const char* name;
    std::array<QPoint, 4> corners;
    Reach expected;
};

class ReachTest : public testing::TestWithParam<ReachCase> {};

TEST_P(ReachTest, TellsWhetherTheHullMeetsTheBox) {
    const PixelBox box = grownTarget(100, 50, 4); // -4..103 x -4..53
    EXPECT_EQ(reach(GetParam().corners, box), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    BandCells, ReachTest,
    testing::Values(
        ReachCase{"Inside", {{{0, 0}, {99, 0}, {99, 49}, {0, 49}}}, Reach::All},
        ReachCase{"OnTheMargin", {{{-4, -4}, {103, -4}, {103, 53}, {-4, 53}}}, Reach::All},
        ReachCase{"JustOutside", {{{-5, 0}, {-5, 10}, {-9, 10}, {-9, 0}}}, Reach::None},
        // A thin sliver from far away to far away across the box.
        ReachCase{
            "AcrossFromAfar", {{{-kFar, 20}, {-kFar, 21}, {kFar, 21}, {kFar, 20}}}, Reach::Part},
        // Corners on all sides of the box, but the quadrilateral passes it by
        // (a separating diagonal, found in 128-bit arithmetic).
        ReachCase{"PastTheCorner",
                  {{{-kFar, 200}, {200, -kFar}, {201, -kFar}, {-kFar, 201}}},
                  Reach::None},
        ReachCase{"AroundTheBox",
                  {{{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}}},
                  Reach::Part}),
    [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

struct CloseCase {
    const char* name;
    QPointF p0, q0, p1, q1;
    bool close;
};

class CloseInBoxTest : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseInBoxTest, LooksOnlyAtWhatLiesOnTheBox) {
    const PixelBox box = grownTarget(100, 100, 0);
    const CloseCase& c = GetParam();
    EXPECT_EQ(closeInBox(c.p0, c.q0, c.p1, c.q1, box, 1), c.close);
    EXPECT_EQ(closeInBox(c.p1, c.q1, c.p0, c.q0, box, 1), c.close) << "either way round";
}

INSTANTIATE_TEST_SUITE_P(
    BandCells, CloseInBoxTest,
    testing::Values(
        // Two edges from one point along one line, of very different lengths:
        // the same pixels on the box, whatever their ends.
        CloseCase{"OneLineOfTwoLengths", {50, 50}, {50, 1e9}, {50, 50}, {50, 3e9}, true},
        CloseCase{"HalfAPixelApart", {-1e9, 10}, {1e9, 10}, {-1e9, 10.5}, {1e9, 10.5}, true},
        CloseCase{"TwoPixelsApart", {-1e9, 10}, {1e9, 10}, {-1e9, 12}, {1e9, 12}, false},
        // Apart far away, within a pixel where they cross the box.
        CloseCase{"ConvergingOnTheBox", {50, 50}, {50, 2e9}, {50, 50}, {2e6, 2e9}, true},
        CloseCase{"DivergingOnTheBox", {50, 0}, {50, 100}, {50, 0}, {60, 100}, false},
        CloseCase{"OneOffTheBox", {10, 10}, {20, 10}, {10, 200}, {20, 200}, false},
        CloseCase{"BothOffTheBox", {-50, -50}, {-60, -50}, {-50, -50.5}, {-60, -50.5}, false}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST(BandCells, ClipToBoxGivesTheFractionsOnTheBox) {
    const PixelBox box = grownTarget(100, 100, 0); // 0..99
    const auto [from, to] = clipToBox({-100, 50}, {200, 50}, box);
    EXPECT_NEAR(from, 100.0 / 300, 1e-12);
    EXPECT_NEAR(to, 199.0 / 300, 1e-12);
    const auto [none, nothing] = clipToBox({-100, 150}, {200, 150}, box);
    EXPECT_GT(none, nothing);
}

// ---- The walk ------------------------------------------------------------------

// What a walk did: the ranges skipped and drawn, in order.
struct Walked {
    std::vector<std::pair<int64_t, int64_t>> ranges; // skipped or drawn, in order
    std::vector<CellSpan> drawn;
};

Walked walk(const CellFamily& family, const PixelBox& box, BandWork& work, bool coarse, int64_t cap,
            bool alike = false) {
    Walked w;
    walkCells(
        family, family.size(), box, work, coarse, cap, [&](int64_t, int64_t) { return alike; },
        [&](int64_t from, int64_t to) {
            w.ranges.push_back({from, to});
        },
        [&](const CellSpan& span) {
            w.ranges.push_back({span.from, span.to});
            w.drawn.push_back(span);
        });
    return w;
}

// Every cell once, in increasing order.
void expectEveryCellOnce(const Walked& w, int64_t n) {
    int64_t next = 0;
    for (const auto& [from, to] : w.ranges) {
        ASSERT_EQ(from, next);
        ASSERT_LT(from, to);
        next = to;
    }
    EXPECT_EQ(next, n);
}

struct FamilyCase {
    const char* name;
    QPoint a0, a1, b0, b1;
    int64_t n;
};

const FamilyCase kFamilies[] = {
    {"OrdinaryColumns", {10, 10}, {90, 12}, {12, 40}, {88, 41}, 120},
    // Columns from one point on the bitmap to a line far away: all of them
    // start on the bitmap.
    {"FanFromThePage", {50, 30}, {50, 30}, {-kFar, kFar}, {kFar, kFar}, kHuge},
    // Columns from a short side on the bitmap to one point far away.
    {"FanToAfar", {20, 30}, {80, 35}, {kFar, -kFar}, {kFar, -kFar}, kHuge},
    // Two long lines crossing on the bitmap, one reversed.
    {"Bowtie", {-kFar, -kFar}, {kFar, kFar}, {kFar, -kFar}, {-kFar, kFar}, kHuge},
    // Every cell in one place.
    {"AllInOnePlace", {40, 20}, {40, 20}, {41, 22}, {41, 22}, kHuge},
    {"FarAway",
     {-kFar, -kFar},
     {-kFar + 5, -kFar},
     {-kFar, -kFar + 9},
     {-kFar + 5, -kFar + 9},
     kHuge},
};

class WalkTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(WalkTest, CoversEveryCellOnceAndStaysWithinTheBitmapsWork) {
    const FamilyCase& c = GetParam();
    const CellFamily family(c.a0, c.a1, c.b0, c.b1, c.n);
    const PixelBox box = grownTarget(100, 60, kCellMargin);
    const int64_t cap = coarseFamilyCap(100, 60);
    for (const bool coarse : {false, true}) {
        BandWork work(10'000, 10'000);
        const Walked w = walk(family, box, work, coarse, cap);
        expectEveryCellOnce(w, c.n);
        // However many cells: the budget one by one, then no more than a
        // family's cap, and a halving's depth.
        EXPECT_LE(w.ranges.size(), size_t(20'000 + cap + 200))
            << (coarse ? "coarse" : "cell by cell");
        if (coarse) {
            EXPECT_LE(w.drawn.size(), size_t(cap + 64));
        }
        // A range drawn exactly is one cell, or cells in one place.
        for (const CellSpan& span : w.drawn) {
            EXPECT_EQ(span.a0, family.a(span.from));
            EXPECT_EQ(span.b1, family.b(span.to));
            if (span.how == CellRange::Same && span.to - span.from > 1) {
                EXPECT_EQ(span.a0, span.a1);
                EXPECT_EQ(span.b0, span.b1);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BandCells, WalkTest, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<FamilyCase>& info) {
                             return info.param.name;
                         });

TEST(BandCells, CellByCellDrawsEveryCellThatCanReachTheBitmap) {
    // Small families, looked at cell by cell: no cell left out can reach the
    // bitmap, and every cell drawn is one cell or cells in one place.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-300, 400);
    const PixelBox box = grownTarget(100, 80, kCellMargin);
    for (int trial = 0; trial < 200; ++trial) {
        const auto point = [&] { return QPoint(coordinate(random), coordinate(random)); };
        const int64_t n = 1 + trial % 97;
        const CellFamily family(point(), point(), point(), point(), n);
        BandWork work = BandWork::forBand(100, 80);
        std::vector<bool> drawn(static_cast<size_t>(n), false);
        walkCells(
            family, n, box, work, false, coarseFamilyCap(100, 80),
            [](int64_t, int64_t) { return false; }, [](int64_t, int64_t) {},
            [&](const CellSpan& span) {
                ASSERT_EQ(span.how, CellRange::Same);
                for (int64_t k = span.from; k < span.to; ++k) drawn[static_cast<size_t>(k)] = true;
            });
        for (int64_t k = 0; k < n; ++k) {
            if (drawn[static_cast<size_t>(k)]) continue;
            const std::array<QPoint, 4> cell{family.a(k), family.a(k + 1), family.b(k + 1),
                                             family.b(k)};
            EXPECT_EQ(reach(cell, grownTarget(100, 80, 1)), Reach::None)
                << "trial " << trial << ", cell " << k << " of " << n;
        }
    }
}

TEST(BandCells, CoarseTakesAlikeRangesWhole) {
    // A fan of 2^31 columns from a point on the bitmap: walked coarse with
    // every range alike in the pattern, the first range that reaches the
    // bitmap is drawn whole.
    const CellFamily family({50, 30}, {50, 30}, {-kFar, kFar}, {kFar, kFar}, kHuge);
    BandWork work = BandWork::forBand(100, 60);
    const Walked w = walk(family, grownTarget(100, 60, kCellMargin), work, true, 1000, true);
    ASSERT_EQ(w.drawn.size(), 1u);
    EXPECT_EQ(w.drawn[0].how, CellRange::Merged);
    EXPECT_EQ(w.drawn[0].to - w.drawn[0].from, kHuge);
}

TEST(BandCells, BudgetsFollowTheBitmap) {
    constexpr int64_t kFloor = int64_t{1} << 21;
    for (const int32_t side : {140, 1000, 2800}) {
        const int64_t pixels = int64_t{side} * side;
        BandWork work = BandWork::forBand(side, side);
        EXPECT_TRUE(work.affords(pixels + 4 * kFloor)) << side;
        EXPECT_FALSE(work.affords(pixels + 4 * kFloor + 1)) << side;
        work.spend(pixels + 4 * kFloor + 1);
        EXPECT_TRUE(work.exactSpent()) << side;
        EXPECT_FALSE(work.allSpent()) << side;
        work.spend(pixels + kFloor);
        EXPECT_TRUE(work.allSpent()) << side;
    }
}

TEST(BandCells, StepsGiveTheLinesOfTheFamily) {
    // The lines stepped one after another, without dividing, are those each
    // found by dividing: ends far apart and close, either way, many cells and
    // few; and after starting again inside the family.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int32_t> near(-50, 50);
    for (int round = 0; round < 200; ++round) {
        const bool wide = round % 2 == 0;
        const auto point = [&] {
            return wide ? QPoint(coordinate(random), coordinate(random))
                        : QPoint(near(random), near(random));
        };
        const int64_t n = round % 3 == 0 ? kHuge - 1 : 1 + round * 7;
        const CellFamily family(point(), point(), point(), point(), n);
        for (const int64_t from : {int64_t{0}, n / 3, n - 40 > 0 ? n - 40 : int64_t{0}}) {
            auto line = family.steps(from);
            for (int64_t k = from; k <= std::min(n, from + 40); ++k, line.next()) {
                ASSERT_EQ(line.a(), family.a(k)) << round << " " << k;
                ASSERT_EQ(line.b(), family.b(k)) << round << " " << k;
            }
        }
    }
}

TEST(BandCells, RunEndSpansCellsInOnePlace) {
    // 2^31 cells over three pixels: runs of about 2^31 / 3 cells.
    const CellFamily family({0, 0}, {3, 0}, {0, 5}, {3, 5}, kHuge);
    int64_t runs = 0;
    for (int64_t k = 0; k < kHuge; k = family.runEnd(k, kHuge)) ++runs;
    EXPECT_LE(runs, 7);
}

// ---- The pattern's ink -----------------------------------------------------------

// A pattern of w x h pixels, ink where `ink(x, y)`.
template <typename Ink> QImage pattern(int w, int h, Ink ink) {
    QImage image = raster::makeMonoImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) image.setPixel(x, y, 1);
    return image;
}

TEST(PatternInk, ClassesFindColumnsAlike) {
    // Columns 0-2 alike, 3 apart, 4-6 alike with 0-2, 7 apart.
    const QImage image = pattern(8, 5, [](int x, int y) {
        if (x == 3) return y == 1;
        if (x == 7) return y == 4;
        return y == 2;
    });
    PatternInk ink(image);
    const InkClasses classes(ink);
    // One repeat over 700 cells: srcSpan = 8 - 1, and cells 100 c to 100 c + 99
    // show column c (column 7 is never shown).
    const int64_t n = 700, srcSpan = 7;
    EXPECT_TRUE(classes.alike(srcSpan, 0, 300, n));
    EXPECT_FALSE(classes.alike(srcSpan, 200, 400, n));
    EXPECT_TRUE(classes.alike(srcSpan, 400, 700, n));
    EXPECT_TRUE(classes.alike(srcSpan, 300, 400, n));
    EXPECT_FALSE(classes.alike(srcSpan, 0, n, n));
    const QImage plain = pattern(8, 5, [](int, int y) { return y == 3; });
    PatternInk plainInk(plain);
    EXPECT_TRUE(InkClasses(plainInk).alike(srcSpan, 0, n, n));
    // Forty repeats: every column within a few cells.
    EXPECT_FALSE(classes.alike(8 * 40 - 1, 0, 50, n));
    EXPECT_TRUE(InkClasses(plainInk).alike(8 * 40 - 1, 0, 50, n));
}

TEST(PatternInk, AreasAnswerBlocksAsTheirPixels) {
    // Against pixel by pixel: a pattern with scattered ink, blocks of columns
    // (as cells k from..to - 1 show them) and rows.
    const QImage image = pattern(13, 11, [](int x, int y) { return (x * 7 + y * 3) % 11 == 0; });
    PatternInk ink(image);
    InkAreas areas(ink);
    const int64_t n = 1000;
    std::mt19937 random(3);
    for (const int64_t repeats : {1, 3, 40}) {
        const int64_t srcSpan = 13 * repeats - 1;
        for (int trial = 0; trial < 300; ++trial) {
            const int64_t from = std::uniform_int_distribution<int64_t>(0, n - 1)(random);
            const int64_t to = std::uniform_int_distribution<int64_t>(from + 1, n)(random);
            const int64_t y0 = std::uniform_int_distribution<int64_t>(0, 10)(random);
            const int64_t y1 = std::uniform_int_distribution<int64_t>(y0, 10)(random);
            bool expected = false;
            for (int64_t k = from; k < to && !expected; ++k)
                for (int64_t y = y0; y <= y1 && !expected; ++y)
                    expected = ink.ink(patternColumn(srcSpan, k, n, 13), y);
            const bool answered = areas.any(srcSpan, from, to, n, y0, y1);
            // Never less than the pixels; more only where the block spans
            // pattern columns that its cells skip.
            if (expected) {
                EXPECT_TRUE(answered) << repeats << " " << from << " " << to;
            }
            if (srcSpan < n) {
                EXPECT_EQ(answered, expected) << repeats << " " << from << " " << to;
            }
        }
    }
}

TEST(PatternInk, RowsOfOneColumnTellUniformRuns) {
    const QImage image = pattern(3, 6, [](int x, int y) { return x == 1 && y >= 2; });
    PatternInk ink(image);
    InkRows rows(ink);
    rows.takeColumn(1);
    EXPECT_TRUE(rows.uniform(2, 5));
    EXPECT_TRUE(rows.uniform(0, 1));
    EXPECT_FALSE(rows.uniform(1, 2));
    EXPECT_TRUE(rows.any(1, 2));
    rows.takeColumn(0);
    EXPECT_FALSE(rows.any(0, 5));
}

} // namespace
