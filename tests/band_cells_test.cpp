// The cells of picture bands: families of quadrilaterals, whether a range of
// them can reach the bitmap, and the walk over those that can.
#include "render/band_cells.h"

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

// ---- Reach and clipping -------------------------------------------------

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
    std::vector<CellRun> drawn;
};

Walked walk(const CellFamily& family, const PixelBox& box) {
    Walked w;
    walkCells(
        family, family.size(), box, [&](int64_t from, int64_t to) { w.ranges.push_back({from, to}); },
        [&](const CellRun& run) {
            w.ranges.push_back({run.from, run.to});
            w.drawn.push_back(run);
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

// Families whose cells on the bitmap are few, however many cells they have:
// the walk skips the rest in ranges, and takes cells in one place as one run.
const FamilyCase kFamilies[] = {
    {"OrdinaryColumns", {10, 10}, {90, 12}, {12, 40}, {88, 41}, 120},
    // Columns from a short side on the bitmap to one point far away.
    {"FanToAfar", {20, 30}, {80, 35}, {kFar, -kFar}, {kFar, -kFar}, kHuge},
    // Every cell in one place.
    {"AllInOnePlace", {40, 20}, {40, 20}, {41, 22}, {41, 22}, kHuge},
    {"FarAway",
     {-kFar, -kFar},
     {-kFar + 5, -kFar},
     {-kFar, -kFar + 9},
     {-kFar + 5, -kFar + 9},
     kHuge},
    // Lines far longer than the bitmap, crossing it a pixel apart.
    {"AcrossTheBitmap", {-kFar, 0}, {-kFar, 60}, {kFar, 0}, {kFar, 60}, 60},
};

class WalkTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(WalkTest, CoversEveryCellOnceTakingRunsInOnePlaceWhole) {
    const FamilyCase& c = GetParam();
    const CellFamily family(c.a0, c.a1, c.b0, c.b1, c.n);
    const PixelBox box = grownTarget(100, 60, kCellMargin);
    const Walked w = walk(family, box);
    expectEveryCellOnce(w, c.n);
    // The ranges looked at: the cells on the bitmap and a halving's depth.
    EXPECT_LE(w.ranges.size(), size_t(20'000));
    for (const CellRun& run : w.drawn) {
        EXPECT_EQ(run.a0, family.a(run.from));
        EXPECT_EQ(run.b1, family.b(run.to));
        if (run.to - run.from > 1) {
            // Cells in one place: every line of the run the same.
            EXPECT_EQ(run.a0, run.a1);
            EXPECT_EQ(run.b0, run.b1);
            EXPECT_EQ(family.a(run.from + (run.to - run.from) / 2), run.a0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BandCells, WalkTest, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<FamilyCase>& info) {
                             return info.param.name;
                         });

TEST(BandCells, LeavesOutNoCellThatCanReachTheBitmap) {
    // Small families, looked at cell by cell: no cell left out can reach the
    // bitmap, and every run drawn is one cell or cells in one place.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-300, 400);
    const PixelBox box = grownTarget(100, 80, kCellMargin);
    for (int trial = 0; trial < 200; ++trial) {
        const auto point = [&] { return QPoint(coordinate(random), coordinate(random)); };
        const int64_t n = 1 + trial % 97;
        const CellFamily family(point(), point(), point(), point(), n);
        std::vector<bool> drawn(static_cast<size_t>(n), false);
        walkCells(
            family, n, box, [](int64_t, int64_t) {},
            [&](const CellRun& run) {
                for (int64_t k = run.from; k < run.to; ++k) {
                    drawn[static_cast<size_t>(k)] = true;
                    ASSERT_EQ(family.a(k), run.a0);
                    ASSERT_EQ(family.b(k + 1), run.b1);
                }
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

} // namespace
