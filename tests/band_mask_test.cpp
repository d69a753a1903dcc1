// The mask a picture band gathers its pixels in: every cell filled exactly as
// fillQuadPx fills it (small cells from a table, larger ones scanned),
// painted as the fills would have; and the rays of the ellipse band, whose
// variation bounds how far their points move between two rays looked at.
#include "render/band_mask.h"
#include "render/bands.h"
#include "render/ray_fan.h"

#include "platform/polygon_scan.h"
#include "platform/raster.h"

#include "support/seal_images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <random>
#include <set>

using namespace morvi;
using namespace morvi::bands;
using testing_support::white;

namespace {

// The mask's pixels, painted black on white.
QImage painted(const BandMask& mask) {
    QImage image = white(mask.width(), mask.height());
    mask.paint(image, 0);
    return image;
}

struct QuadCase {
    const char* name;
    int spread;  // corners within this many pixels of a point
    int reachOut; // the point anywhere within this far outside the bitmap
};

class MaskFills : public testing::TestWithParam<QuadCase> {};

TEST_P(MaskFills, EveryCellAsFillQuadPxFillsIt) {
    // Random quadrilaterals, convex, folded and degenerate, one at a time and
    // all together: the mask holds exactly the pixels fillQuadPx sets.
    const QuadCase& c = GetParam();
    std::mt19937 random(13);
    std::uniform_int_distribution<int> place(-c.reachOut, 60 + c.reachOut);
    std::uniform_int_distribution<int> offset(-c.spread, c.spread);
    BandMask all(60, 45);
    QImage allFilled = white(60, 45);
    for (int trial = 0; trial < 3000; ++trial) {
        const QPoint centre(place(random), place(random));
        QPoint q[4];
        for (QPoint& p : q) p = centre + QPoint(offset(random), offset(random));
        BandMask one(60, 45);
        one.fillQuad(q[0], q[1], q[2], q[3]);
        all.fillQuad(q[0], q[1], q[2], q[3]);
        QImage filled = white(60, 45);
        fillQuadPx(q[0].x(), q[0].y(), q[1].x(), q[1].y(), q[2].x(), q[2].y(), q[3].x(), q[3].y(),
                   filled, 0);
        fillQuadPx(q[0].x(), q[0].y(), q[1].x(), q[1].y(), q[2].x(), q[2].y(), q[3].x(), q[3].y(),
                   allFilled, 0);
        ASSERT_EQ(painted(one), filled) << "trial " << trial;
    }
    EXPECT_EQ(painted(all), allFilled);
}

INSTANTIATE_TEST_SUITE_P(Bands, MaskFills,
                         testing::Values(QuadCase{"Tiny", 1, 2}, QuadCase{"Small", 3, 4},
                                         QuadCase{"Medium", 12, 10}, QuadCase{"Large", 80, 40}),
                         [](const testing::TestParamInfo<QuadCase>& info) {
                             return info.param.name;
                         });

TEST(BandMask, PaintsInTheBandColourOnEveryFormat) {
    BandMask mask(130, 7);
    mask.fillQuad({2, 1}, {125, 1}, {125, 5}, {2, 5});
    for (const QImage::Format format :
         {QImage::Format_RGB32, raster::kFinalBitmapFormat, QImage::Format_ARGB32}) {
        QImage viaMask = white(130, 7).convertToFormat(format);
        QImage viaFill = viaMask.copy();
        mask.paint(viaMask, 0x3060A0);
        fillQuadPx(2, 1, 125, 1, 125, 5, 2, 5, viaFill, 0x3060A0);
        EXPECT_EQ(viaMask, viaFill) << format;
    }
}

TEST(BandMask, AllSetOnlyWhenEveryPixelIs) {
    BandMask mask(200, 4);
    mask.fillQuad({10, 1}, {150, 1}, {150, 2}, {10, 2});
    EXPECT_TRUE(mask.allSet(10, 150, 1, 2));
    EXPECT_TRUE(mask.allSet(64, 127, 1, 1));
    EXPECT_FALSE(mask.allSet(9, 150, 1, 2));
    EXPECT_FALSE(mask.allSet(10, 151, 1, 1));
    EXPECT_FALSE(mask.allSet(10, 150, 0, 1));
}

TEST(BandMask, RowByRowAsTheWholeFill) {
    // A polygon's pixels asked row by row are those of the whole fill, for
    // corners near and far, lines steep and shallow.
    struct Collect {
        std::set<std::pair<int, int>> pixels;
        void span(int32_t y, int32_t x0, int32_t x1) {
            for (int32_t x = x0; x <= x1; ++x) pixels.insert({x, y});
        }
        void pixel(int32_t x, int32_t y) { pixels.insert({x, y}); }
    };
    std::mt19937 random(19);
    for (const int reach : {5, 60, 3000, 2000000000}) {
        std::uniform_int_distribution<int> coordinate(-reach, 50 + reach);
        for (int trial = 0; trial < 300; ++trial) {
            const QPoint q[4] = {{coordinate(random), coordinate(random)},
                                 {coordinate(random), coordinate(random)},
                                 {coordinate(random), coordinate(random)},
                                 {coordinate(random), coordinate(random)}};
            Collect whole, byRow;
            raster::scanPolygon(q, 50, 40, whole);
            for (int y = 0; y < 40; ++y) raster::scanPolygonRow(q, y, 0, 49, byRow);
            ASSERT_EQ(byRow.pixels, whole.pixels) << "reach " << reach << " trial " << trial;
        }
    }
}

TEST(BandMask, SweepsAsEveryCellOfThem) {
    // Cells between two rays, one starting above the mask and one below, moving
    // a pixel or so a row: long slivers across the mask, each sharing an edge
    // with the next. Filled as a sweep, they leave the pixels of every cell.
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int trial = 0; trial < 200; ++trial) {
        const QPointF above(unit(random) * 300 + 30, -50 - 100 * std::abs(unit(random)));
        const QPointF below(unit(random) * 300 + 30, 90 + 100 * std::abs(unit(random)));
        const QPointF stepAbove(unit(random), -std::abs(unit(random)) * 0.3);
        const QPointF stepBelow(unit(random), std::abs(unit(random)) * 0.3);
        const auto a = [&](int r) { return RayFan::pixel(above + double(r) * stepAbove); };
        const auto b = [&](int r) { return RayFan::pixel(below + double(r) * stepBelow); };
        std::vector<std::array<QPoint, 4>> cells;
        BandMask each(60, 40);
        for (int r = 0; r < 80; ++r) {
            cells.push_back({a(r), a(r + 1), b(r + 1), b(r)});
            each.fillQuad(a(r), a(r + 1), b(r + 1), b(r));
        }
        BandMask swept(60, 40);
        swept.fillSweep(cells);
        ASSERT_EQ(painted(swept), painted(each)) << "trial " << trial;
    }
}

// ---- Rays ------------------------------------------------------------------------

TEST(RayFan, VariationBoundsHowFarPointsMove) {
    // Rays of a small ellipse and of a far larger one; at every row tried, the
    // points of the rays between two looked at move no more than the bound.
    for (const double radius : {30.0, 2e6}) {
        std::vector<QPointF> edges, inward;
        for (int k = 0; k <= 400; ++k) {
            const double t = 0.013 * k + 0.0001 * std::sin(k);
            edges.push_back({radius * std::cos(t) + 50, 0.6 * radius * std::sin(t) + 50});
            const double nu = t + M_PI + 0.01 * std::cos(3 * k);
            inward.push_back({std::cos(nu), std::sin(nu)});
        }
        const RayFan fan(edges, inward);
        std::mt19937 random(17);
        for (int trial = 0; trial < 500; ++trial) {
            const int64_t from = std::uniform_int_distribution<int64_t>(0, 399)(random);
            const int64_t to = std::uniform_int_distribution<int64_t>(from + 1, 400)(random);
            const int64_t row = std::uniform_int_distribution<int64_t>(0, int64_t(3 * radius))(random);
            const QPointF bound = RayFan::variation(fan.steps(from, to), to - from, row);
            double moveX = 0, moveY = 0;
            for (int64_t k = from; k < to; ++k) {
                const QPointF step = fan.exact(k + 1, row) - fan.exact(k, row);
                moveX += std::abs(step.x()), moveY += std::abs(step.y());
            }
            ASSERT_LE(moveX, bound.x() * (1 + 1e-12) + 1e-9) << from << ".." << to << " row " << row;
            ASSERT_LE(moveY, bound.y() * (1 + 1e-12) + 1e-9) << from << ".." << to << " row " << row;
        }
    }
}

TEST(RayFan, PointsRoundHalvesToEvenAndSaturate) {
    const RayFan fan({{0.5, 1.5}, {-2.5, 3e9}}, {{1, 0}, {0, 1}});
    EXPECT_EQ(fan.point(0, 0), QPoint(0, 2));
    EXPECT_EQ(fan.point(0, 1), QPoint(2, 2));
    EXPECT_EQ(fan.point(1, 0), QPoint(-2, INT32_MAX));
}

} // namespace
