// Correction lines and the flood fill on small fixture bitmaps: where the ends
// of the lines fall, what a smear line drags and where, what the two modes may
// change, targets outside the bitmap, and a fill of a ring-shaped area.
#include "output/corrections.h"
#include "platform/raster.h"

#include "support/seal_images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace morvi;
using testing_support::at;
using testing_support::white;

namespace {

constexpr QImage::Format kFinal = raster::kFinalBitmapFormat;
const TColor kRed = makeTColor(255, 0, 0);
const TColor kBlue = makeTColor(0, 0, 255);

Progress silent;

// A one-row picture written as text: '.' white, 'A' red, 'B' blue, 'K' black.
QImage rowOf(const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    QImage image = white(n, 1, kFinal);
    for (int x = 0; x < n; ++x) {
        const char ch = text[x];
        if (ch != '.') raster::setPixel(image, x, 0, ch == 'A' ? kRed : ch == 'B' ? kBlue : 0);
    }
    return image;
}

std::string textOf(const QImage& image, int y = 0) {
    std::string s;
    for (int x = 0; x < image.width(); ++x) {
        const TColor c = at(image, x, y);
        s += c == kWhite ? '.' : c == kRed ? 'A' : c == kBlue ? 'B' : c == 0 ? 'K' : '?';
    }
    return s;
}

TEST(CorrectionEnd, NoLineStartsOnTheEdgeThatHoldsTheTarget) {
    // A start on the target's own edge would stay on it whatever the pull
    // (a quarter of all ends); from the other edges an end reaches that edge
    // only when pulled almost all the way.
    struct Case {
        int tx, ty;
        bool onTop, onLeft;
    };
    const int max = 999;
    for (const Case c : {Case{500, 0, true, false}, Case{0, 500, false, true},
                         Case{0, 0, true, true}, Case{500, 500, false, false}}) {
        RandomGenerator random(12345);
        int top = 0, left = 0;
        for (int i = 0; i < 4000; ++i) {
            const QPoint p = correctionEnd(c.tx, c.ty, max, max, random);
            top += p.y() == 0;
            left += p.x() == 0;
            ASSERT_TRUE(p.x() >= 0 && p.x() <= max && p.y() >= 0 && p.y() <= max);
        }
        if (c.onTop) {
            EXPECT_LT(top, 80) << c.tx << "," << c.ty;
        }
        if (c.onLeft) {
            EXPECT_LT(left, 80) << c.tx << "," << c.ty;
        }
    }
}

TEST(CorrectionEnd, EndsCrowdTowardTheTarget) {
    RandomGenerator random(77);
    const int max = 999;
    int nearQuarter = 0, farQuarter = 0;
    for (int i = 0; i < 4000; ++i) {
        const QPoint p = correctionEnd(0, 0, max, max, random);
        nearQuarter += p.x() < 500 && p.y() < 500;
        farQuarter += p.x() >= 500 && p.y() >= 500;
    }
    // Each coordinate keeps 1 - f of its way with the density 2f: three in four
    // ends of a line from the bottom edge land in the top half.
    EXPECT_GT(nearQuarter, 4000 * 6 / 10);
    EXPECT_LT(farQuarter, 4000 / 20);
}

TEST(CorrectionEnd, DrawsInTheStatedOrder) {
    // Seed 1: the side draws and the pulls of the first end, by hand.
    RandomGenerator expected(1);
    int side = 0;
    do side = expected.next(40) / 10;
    while (side == 0 || side == 2); // target (0, 0): top and left are refused
    const int along = expected.next(100);
    int x = side == 1 ? along : 99, y = side == 1 ? 99 : along;
    x += static_cast<int>(std::nearbyint(std::sqrt(double(expected.next(10000))) * (0 - x) / 100));
    y += static_cast<int>(std::nearbyint(std::sqrt(double(expected.next(10000))) * (0 - y) / 100));
    RandomGenerator random(1);
    EXPECT_EQ(correctionEnd(0, 0, 99, 99, random), QPoint(x, y));
    EXPECT_EQ(random.seed(), expected.seed());
}

TEST(CorrectionEnd, OnePixelBitmapAimedAtItsPixelDrawsNothing) {
    RandomGenerator random(3);
    EXPECT_EQ(correctionEnd(0, 0, 0, 0, random), QPoint(0, 0));
    EXPECT_EQ(random.seed(), 3u);
}

TEST(SmearLine, DragsInkOverThePixelsAfterEachEdge) {
    struct Case {
        const char* what;
        const char* before;
        int x1, x2, tolerance;
        const char* after;
        TColor ink;
    };
    const Case cases[] = {
        {"tolerance 1: the first white pixel only", "..KK...K..", 0, 9, 1, "..KKK..KK.", 0},
        {"a line starting on ink does not smear there", "KK....", 0, 5, 2, "KKKK..", 0},
        {"painted pixels count with their old colour", "A.B....", 0, 6, 3, "AAABBB.", kBlue},
        {"the end of the line cuts the smear short", "..K..", 0, 4, 5, "..KKK", 0},
        {"given right to left, walked left to right", "..K..", 4, 0, 3, "..KKK", 0},
        {"ends outside the bitmap are brought inside", ".A....", -50, 70, 2, ".AAA..", kRed},
        {"no ink edge crossed: the ink colour stays", "......", 0, 5, 3, "......", 12345},
    };
    for (const Case& c : cases) {
        QImage bitmap = rowOf(c.before);
        TColor ink = 12345;
        smearLine(bitmap, c.x1, 0, c.x2, 0, c.tolerance, ink);
        EXPECT_EQ(textOf(bitmap), c.after) << c.what;
        EXPECT_EQ(ink, c.ink == 0 && std::string(c.after) == c.before ? 12345 : c.ink) << c.what;
    }
}

TEST(SmearLine, SteepLinesWalkDownward) {
    QImage bitmap = white(3, 8, kFinal);
    raster::setPixel(bitmap, 1, 2, 0);
    TColor ink = kRed;
    smearLine(bitmap, 1, 7, 1, 0, 2, ink); // given bottom to top
    for (int y = 0; y < 8; ++y) EXPECT_EQ(at(bitmap, 1, y), y >= 2 && y <= 4 ? 0 : kWhite) << y;
    EXPECT_EQ(ink, 0);
}

// The pixels of Bresenham's walk from (x1, y1) to (x2, y2), both included,
// said directly: from the end nearer the origin along the longer axis (y when
// the line is steep), step i lies round(i * across / along) across from the
// start, halves going away from it.
std::vector<QPoint> walkPixels(int x1, int y1, int x2, int y2) {
    const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
    if (steep ? y1 > y2 : x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    const int along = steep ? y2 - y1 : x2 - x1, across = steep ? x2 - x1 : y2 - y1;
    std::vector<QPoint> pixels;
    for (int i = 0; i <= along; ++i) {
        const int step =
            along == 0 ? 0
                       : (2 * i * std::abs(across) + along) / (2 * along) * (across < 0 ? -1 : 1);
        pixels.push_back(steep ? QPoint(x1 + step, y1 + i) : QPoint(x1 + i, y1 + step));
    }
    return pixels;
}

// With ink at both ends and a long smear, a line paints exactly the pixels
// of its walk: the same ones as ever, in every direction and slope.
TEST(SmearLine, PaintsThePixelsOfItsWalkInEveryDirection) {
    const int n = 40;
    std::vector<std::array<int, 4>> lines{
        {5, 5, 30, 12}, {30, 12, 5, 5}, {5, 5, 12, 30}, {12, 30, 5, 5}, {30, 5, 5, 12},
        {5, 12, 30, 5}, {12, 5, 5, 30}, {5, 30, 12, 5}, {3, 9, 3, 30},  {3, 9, 30, 9},
        {4, 4, 20, 20}, {20, 4, 4, 20}, {7, 7, 7, 7},   {0, 0, 39, 1},  {1, 0, 0, 39},
    };
    RandomGenerator random(77);
    for (int k = 0; k < 300; ++k)
        lines.push_back({random.next(n), random.next(n), random.next(n), random.next(n)});
    for (const auto& [x1, y1, x2, y2] : lines) {
        QImage bitmap = white(n, n, kFinal);
        raster::setPixel(bitmap, x1, y1, 0);
        raster::setPixel(bitmap, x2, y2, 0);
        TColor ink = kRed;
        smearLine(bitmap, x1, y1, x2, y2, 1000, ink);
        QImage expected = white(n, n, kFinal);
        for (const QPoint& p : walkPixels(x1, y1, x2, y2))
            raster::setPixel(expected, p.x(), p.y(), 0);
        EXPECT_EQ(bitmap, expected) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

// An ink square in the middle of a white bitmap.
QImage inkSquare(int n, int from, int to) {
    QImage image = white(n, n, kFinal);
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x) raster::setPixel(image, x, y, 0);
    return image;
}

// Each smear line paints only white pixels, with the ink colour, and only
// within "Допуск" steps of ink that was there before that line.
TEST(CorrectionLines, BlurPushesInkPastItsEdgesOnly) {
    QImage bitmap = inkSquare(120, 40, 80);
    RandomGenerator random(8);
    TColor ink = 0;
    int changed = 0;
    for (int line = 0; line < 300; ++line) {
        const QImage before = bitmap;
        correctionLine(bitmap, 0, 0, {true, 3}, ink, random);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                if (at(bitmap, x, y) == at(before, x, y)) continue;
                ++changed;
                ASSERT_EQ(at(before, x, y), kWhite) << "blur never takes ink away";
                ASSERT_EQ(at(bitmap, x, y), 0);
                bool inkNear = false;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) inkNear |= at(before, x + dx, y + dy) == 0;
                ASSERT_TRUE(inkNear) << x << "," << y;
            }
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(ink, 0);
}

TEST(CorrectionLines, InaccuracyLinesAreWhiteAndCrowdAtTheTarget) {
    QImage bitmap = inkSquare(120, 0, 120); // all ink
    RandomGenerator random(9);
    TColor ink = kRed;
    correctionToward(bitmap, 0, 0, 200, {false, 3}, ink, random, silent);
    int nearGaps = 0, farGaps = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const TColor c = at(bitmap, x, y);
            ASSERT_TRUE(c == 0 || c == kWhite);
            if (c == kWhite) (x < 60 && y < 60 ? nearGaps : x >= 60 && y >= 60 ? farGaps : x) += 1;
        }
    EXPECT_GT(nearGaps, 4 * farGaps);
    EXPECT_EQ(ink, kRed);
}

// The automatic correction aims one past the last column and row; a mouse
// drag may aim far outside. Lines are cut at the bitmap in both modes.
TEST(CorrectionLines, TargetsOutsideTheBitmapAreSafe) {
    const QPoint targets[] = {{60, 60}, {0, 60}, {-5000, 9000}, {100000, -100000}};
    for (const QPoint t : targets)
        for (const bool blur : {true, false}) {
            QImage bitmap = inkSquare(60, 20, 40);
            RandomGenerator random(4);
            TColor ink = 0;
            correctionToward(bitmap, t.x(), t.y(), 100, {blur, 20}, ink, random, silent);
            EXPECT_EQ(bitmap.size(), QSize(60, 60));
        }
}

TEST(CorrectionLines, ProgressAfterEachLine) {
    QStringList texts;
    Progress progress([&](const QString& t) { texts << t; });
    QImage bitmap = inkSquare(50, 10, 40);
    RandomGenerator random(2);
    TColor ink = 0;
    correctionToward(bitmap, 25, 25, 4, {false, 3}, ink, random, progress);
    EXPECT_EQ(texts, (QStringList{"Неточность: 25%", "Неточность: 50%", "Неточность: 75%",
                                  "Неточность: 100%"}));
    texts.clear();
    correctionToward(bitmap, 25, 25, 1, {true, 3}, ink, random, progress);
    EXPECT_EQ(texts, QStringList{"Размытие: 100%"});
}

TEST(CorrectionLines, AlongAPathTheLinesAimAtThePathPoints) {
    // A path along the top edge: the gaps crowd in the top half.
    QImage bitmap = inkSquare(100, 0, 100);
    RandomGenerator random(6);
    TColor ink = 0;
    const std::vector<QPoint> path{{0, 0}, {50, 0}, {99, 0}};
    correctionAlongPath(bitmap, path, 300, {false, 3}, ink, random, silent);
    int top = 0, bottom = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (at(bitmap, x, y) == kWhite) (y < 50 ? top : bottom) += 1;
    EXPECT_GT(top, 3 * bottom);

    // An empty path offers nothing to aim at: nothing is drawn or drawn at random.
    const QImage before = bitmap;
    const uint32_t seed = random.seed();
    correctionAlongPath(bitmap, {}, 300, {false, 3}, ink, random, silent);
    EXPECT_EQ(bitmap, before);
    EXPECT_EQ(random.seed(), seed);
}

TEST(AutoCorrection, AimsAtASideAndItsOppositeNeverTheCentre) {
    RandomGenerator random(10);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 200; ++i) {
        const AutoCorrectionTargets t = autoCorrectionTargets(1000, 1000, random);
        EXPECT_NE(t.blur, QPoint(500, 500));
        EXPECT_EQ(t.blur + t.inaccuracy, QPoint(1000, 1000));
        seen.insert({t.blur.x(), t.blur.y()});
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_TRUE(seen.count({1000, 1000})) << "the far targets are W and H themselves";
}

// A red ring with a white hole, on white.
QImage ring(int n) {
    QImage image = white(n, n, kFinal);
    const int c = n / 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int d2 = (x - c) * (x - c) + (y - c) * (y - c);
            if (d2 <= 15 * 15 && d2 >= 8 * 8) raster::setPixel(image, x, y, kRed);
        }
    return image;
}

TEST(FloodFill, FillsTheRingOrTheOutsideButNotTheHole) {
    const QImage before = ring(40);
    QImage ringFilled = before;
    EXPECT_TRUE(floodFill(ringFilled, 20 + 12, 20, kBlue));
    QImage outsideFilled = before;
    EXPECT_TRUE(floodFill(outsideFilled, 0, 0, kBlue));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inRing = at(before, x, y) == kRed;
            const bool inHole = (x - 20) * (x - 20) + (y - 20) * (y - 20) < 64;
            EXPECT_EQ(at(ringFilled, x, y), inRing ? kBlue : kWhite) << x << "," << y;
            EXPECT_EQ(at(outsideFilled, x, y), inRing   ? kRed
                                               : inHole ? kWhite
                                                        : kBlue)
                << x << "," << y;
        }
}

TEST(FloodFill, DiagonalNeighboursDoNotConnectAndOutsideDoesNothing) {
    QImage bitmap = white(2, 2, kFinal);
    raster::setPixel(bitmap, 1, 0, 0);
    raster::setPixel(bitmap, 0, 1, 0);
    EXPECT_TRUE(floodFill(bitmap, 0, 0, kBlue));
    EXPECT_EQ(textOf(bitmap, 0), "BK");
    EXPECT_EQ(textOf(bitmap, 1), "K.");
    const QImage before = bitmap;
    EXPECT_FALSE(floodFill(bitmap, 2, 0, kBlue));
    EXPECT_FALSE(floodFill(bitmap, 0, -1, kBlue));
    EXPECT_EQ(bitmap, before);
}

} // namespace
