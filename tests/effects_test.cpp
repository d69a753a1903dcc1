// The whole-bitmap effects on small fixture bitmaps: rotation (exact mapping,
// full turns, the right-neighbour rule, the smeared trail), negative, mirror,
// and the progress texts they show.
#include "output/effects.h"
#include "platform/raster.h"
#include "platform/rounding.h"

#include "support/seal_images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace morvi;
using testing_support::at;
using testing_support::white;

namespace {

constexpr QImage::Format kFinal = raster::kFinalBitmapFormat;

// Every pixel a colour of its own (none white, no two neighbours alike), so
// that a pixel's place after an effect tells where it came from.
QImage distinctPixels(int n) {
    QImage image(n, n, kFinal);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            raster::setPixel(image, x, y, makeTColor(8 * x, 4 * y, 8 * ((x + y) % 31)));
    return image;
}

// Scattered ink of a few colours on white.
QImage scatteredInk(int n, uint32_t seed) {
    QImage image = white(n, n, kFinal);
    RandomGenerator random(seed);
    const TColor inks[] = {0, makeTColor(200, 0, 0), makeTColor(0, 0, 160)};
    for (int k = 0; k < n * n / 4; ++k) {
        // Drawn in this order, which the recorded results rely on.
        const TColor ink = inks[random.next(3)];
        const int y = random.next(n);
        const int x = random.next(n);
        raster::setPixel(image, x, y, ink);
    }
    return image;
}

bool sameBytes(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.width()) * 2))
            return false;
    return true;
}

int inkCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += at(image, x, y) != kWhite;
    return n;
}

Progress silent;

TEST(Rotation, NinetyDegreesOnAnEvenSideMapsXyToTwoCMinusYX) {
    const int n = 8, c = n / 2;
    const QImage source = distinctPixels(n);
    QImage bitmap = source;
    RandomGenerator random(1);
    rotateSeal(bitmap, 90, false, random, silent);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int nx = 2 * c - y, ny = x;
            if (nx < n) {
                EXPECT_EQ(at(bitmap, nx, ny), at(source, x, y)) << x << "," << y;
            }
        }
    // Source row 0 lands in column 2c = n, just outside: destination column 0 stays white.
    for (int y = 0; y < n; ++y) EXPECT_EQ(at(bitmap, 0, y), kWhite) << y;
    EXPECT_EQ(random.seed(), 1u) << "a plain rotation draws nothing at random";
}

TEST(Rotation, FullTurnsRedrawEveryInkPixelInItsOwnPlace) {
    const QImage source = scatteredInk(40, 7);
    for (const int angle : {360, -360}) {
        QImage bitmap = source;
        RandomGenerator random(1);
        rotateSeal(bitmap, angle, false, random, silent);
        EXPECT_TRUE(sameBytes(bitmap, source)) << angle;
    }
}

TEST(Rotation, AngleZeroLeavesTheBitmapAlone) {
    const QImage source = scatteredInk(20, 3);
    QImage bitmap = source;
    RandomGenerator random(1);
    rotateSeal(bitmap, 0, true, random, silent);
    EXPECT_TRUE(sameBytes(bitmap, source));
}

// At 45 degrees a lone pixel lands once; a pixel whose right neighbour has its
// colour also fills the place to the right of where it lands, and a pixel in
// the last column has no neighbour to match.
TEST(Rotation, RightNeighbourOfTheSameColourFillsTheTornGap) {
    const int n = 40;
    struct Case {
        const char* what;
        std::vector<QPoint> ink;
        std::vector<TColor> colours;
        int expectedInk;
    };
    const TColor red = makeTColor(255, 0, 0), blue = makeTColor(0, 0, 255);
    const std::vector<Case> cases{
        {"lone pixel", {{27, 20}}, {red}, 1},
        {"pair of one colour", {{27, 20}, {28, 20}}, {red, red}, 3},
        {"pair of two colours", {{27, 20}, {28, 20}}, {red, blue}, 2},
        {"last column", {{n - 1, 20}}, {red}, 1},
    };
    for (const Case& c : cases) {
        QImage bitmap = white(n, n, kFinal);
        for (size_t i = 0; i < c.ink.size(); ++i)
            raster::setPixel(bitmap, c.ink[i].x(), c.ink[i].y(), c.colours[i]);
        RandomGenerator random(1);
        rotateSeal(bitmap, 45, false, random, silent);
        EXPECT_EQ(inkCount(bitmap), c.expectedInk) << c.what;
        // The first pixel lands at the rounded turned place.
        const double t = 45 * std::acos(-1.0) / 180, dx = c.ink[0].x() - 20, dy = 0;
        const int nx = static_cast<int>(std::nearbyint(dx * std::cos(t) - dy * std::sin(t))) + 20;
        const int ny = static_cast<int>(std::nearbyint(dy * std::cos(t) + dx * std::sin(t))) + 20;
        if (nx < n) {
            EXPECT_EQ(at(bitmap, nx, ny), c.colours[0]) << c.what;
        }
    }
}

// One ink pixel 100 pixels right of the centre, turned by 20 degrees with the
// trail, once per seed: where it lands at each angle k tells how often k was drawn.
struct TrailCounts {
    std::vector<int> drawn; // index k = 1..20
    int runs = 0;
};

TrailCounts trailCounts(int angle, int runs) {
    // The pixel sits in the last column of the smallest bitmap that holds it.
    const int n = 202, c = n / 2;
    TrailCounts counts;
    counts.drawn.assign(21, 0);
    counts.runs = runs;
    QImage fixture = white(n, n, kFinal);
    raster::setPixel(fixture, c + 100, c, 0);
    for (int seed = 1; seed <= runs; ++seed) {
        QImage bitmap = fixture;
        RandomGenerator random(static_cast<uint32_t>(seed));
        rotateSeal(bitmap, angle, true, random, silent);
        for (int k = 1; k <= 20; ++k) {
            const double t = (angle > 0 ? k : -k) * std::acos(-1.0) / 180;
            const int nx = static_cast<int>(std::nearbyint(100 * std::cos(t))) + c;
            const int ny = static_cast<int>(std::nearbyint(100 * std::sin(t))) + c;
            counts.drawn[static_cast<size_t>(k)] += at(bitmap, nx, ny) == 0;
        }
    }
    return counts;
}

TEST(Rotation, SmearAlwaysDrawsTheFullTurnAndNearerAnglesMoreOften) {
    const TrailCounts counts = trailCounts(20, 600);
    EXPECT_EQ(counts.drawn[20], counts.runs);
    // Drawn when Random(1000) < 1000 (k / 20)^4: k = 10 in 63 of 1000 draws,
    // k = 19 in 815, k = 1 only for a draw of 0.
    EXPECT_NEAR(counts.drawn[10], 600 * 63 / 1000, 20);
    EXPECT_NEAR(counts.drawn[19], 600 * 815 / 1000, 40);
    EXPECT_LT(counts.drawn[1], 6);
    for (int k = 12; k <= 20; k += 2)
        EXPECT_GT(counts.drawn[static_cast<size_t>(k)], counts.drawn[static_cast<size_t>(k - 2)])
            << k;
}

TEST(Rotation, NegativeSmearTrailsTheOtherWayWithTheSameDraws) {
    const int n = 240, c = n / 2;
    QImage fixture = white(n, n, kFinal);
    raster::setPixel(fixture, c + 100, c, 0);
    QImage plus = fixture, minus = fixture;
    RandomGenerator r1(99), r2(99);
    rotateSeal(plus, 20, true, r1, silent);
    rotateSeal(minus, -20, true, r2, silent);
    EXPECT_EQ(r1.seed(), r2.seed());
    // The pixel lies on the centre row, so -20 gives +20 mirrored about that row.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int my = 2 * c - y;
            if (my >= 0 && my < n) {
                ASSERT_EQ(at(minus, x, y), at(plus, x, my)) << x << "," << y;
            }
        }
}

TEST(Rotation, SmearDrawsOncePerAngleForEveryInkPixelInVisitOrder) {
    const QImage source = scatteredInk(30, 11);
    QImage bitmap = source;
    RandomGenerator random(5), expected(5);
    rotateSeal(bitmap, -7, true, random, silent);
    for (int k = 0; k < inkCount(source) * 7; ++k) expected.next(1000);
    EXPECT_EQ(random.seed(), expected.seed());
}

// The rotation as first written, kept as the measure of the fast one: a copy
// of the bitmap, then its pixels visited column by column, one Random(1000)
// per angle of the trail, each placement written at once so that a later
// pixel overwrites an earlier one.
QImage referenceRotation(const QImage& source, int angle, bool smear, RandomGenerator& random) {
    const int n = source.width(), c = n / 2;
    QImage out = white(n, n, kFinal);
    const auto get = [](const QImage& image, int x, int y) {
        return reinterpret_cast<const uint16_t*>(image.constScanLine(y))[x];
    };
    const auto put = [&](int x, int y, uint16_t colour) {
        if (x >= 0 && x < n && y >= 0 && y < n)
            reinterpret_cast<uint16_t*>(out.scanLine(y))[x] = colour;
    };
    const auto place = [&](int x, int y, int k) {
        const double t = k * std::numbers::pi / 180;
        const double dx = x - c, dy = y - c;
        const int nx = roundHalfEven(dx * std::cos(t) - dy * std::sin(t)) + c;
        const int ny = roundHalfEven(dy * std::cos(t) + dx * std::sin(t)) + c;
        const uint16_t colour = get(source, x, y);
        if (x + 1 < n && get(source, x + 1, y) == colour) put(nx + 1, ny, colour);
        put(nx, ny, colour);
    };
    const int64_t angle4 = int64_t{angle} * angle * angle * angle;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            if (get(source, x, y) == 0xFFFF) continue;
            if (!smear) {
                place(x, y, angle);
                continue;
            }
            const int step = angle > 0 ? 1 : -1;
            for (int k = step;; k += step) {
                const int64_t k4 = int64_t{k} * k * k * k;
                if (random.next(1000) * angle4 < 1000 * k4) place(x, y, k);
                if (k == angle) break;
            }
        }
    return out;
}

// A seal-like fixture: rings and spokes of three inks (or of the first one
// only), a few lone pixels, and its negative (all background ink, the seal
// white), n x n.
QImage ringsAndSpokes(int n, bool negative, int inkCount = 3) {
    QImage image = white(n, n, kFinal);
    const TColor allInks[] = {0, makeTColor(200, 0, 0), makeTColor(0, 0, 160)};
    const auto inks = [&](int i) { return allInks[i % inkCount]; };
    const int c = n / 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int dx = x - c, dy = y - c, r2 = dx * dx + dy * dy;
            const int ring = static_cast<int>(std::sqrt(r2)) / 7;
            if (ring % 3 == 0 && ring > 0) raster::setPixel(image, x, y, inks(ring / 3 % 3));
            if (std::abs(dx - dy) < 2 || std::abs(dx + 2 * dy) < 2)
                raster::setPixel(image, x, y, inks((x / 13) % 3));
        }
    RandomGenerator random(17);
    for (int k = 0; k < n; ++k) {
        // Drawn in this order, which the recorded results rely on.
        const TColor ink = inks(random.next(3));
        const int y = random.next(n);
        const int x = random.next(n);
        raster::setPixel(image, x, y, ink);
    }
    Progress none;
    if (negative) negativeSeal(image, none);
    return image;
}

// FNV-1a over the rows' pixels.
uint64_t checksum(const QImage& image) {
    uint64_t h = 14695981039346656037u;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int i = 0; i < image.width() * 2; ++i) h = (h ^ row[i]) * 1099511628211u;
    }
    return h;
}

// The fast rotation gives the bytes and the generator state of the plain one
// for every kind of picture: lone pixels of few inks, every pixel its own
// colour (where the order of overwriting shows), a seal and its negative, in
// three inks and in one; the large ones are split over threads.
TEST(Rotation, MatchesTheColumnByColumnRotationByteForByte) {
    struct Case {
        const char* what;
        QImage source;
        std::vector<int> angles;
    };
    const std::vector<Case> cases{
        {"scattered, odd side", scatteredInk(61, 9), {360, -360, 1, -1, 45, -137, 359, 90}},
        {"distinct colours", distinctPixels(32), {360, -360, 7, -7, 180, -91}},
        {"many colours, large", distinctPixels(128), {360, -200}},
        {"rings", ringsAndSpokes(120, false), {360, -360, 33, -250}},
        {"rings, negative", ringsAndSpokes(121, true), {360, -360, 33, -250}},
        {"one ink", ringsAndSpokes(200, false, 1), {360, -360, 45, -90, 1}},
        {"one ink, negative", ringsAndSpokes(151, true, 1), {360, -91, 7}},
    };
    for (const Case& c : cases)
        for (const int angle : c.angles)
            for (const bool smear : {true, false}) {
                RandomGenerator fast(1234), plain(1234);
                QImage bitmap = c.source;
                rotateSeal(bitmap, angle, smear, fast, silent);
                const QImage expected = referenceRotation(c.source, angle, smear, plain);
                EXPECT_TRUE(sameBytes(bitmap, expected))
                    << c.what << ", angle " << angle << (smear ? ", smeared" : "");
                EXPECT_EQ(fast.seed(), plain.seed()) << c.what << ", angle " << angle;
            }
}

// Recorded from the column-by-column rotation before it was made fast: a full
// smeared turn of a 400-pixel seal and of its negative, in three inks and in one.
TEST(Rotation, FullSmearedTurnKeepsItsRecordedResult) {
    struct Case {
        bool negative;
        int inks;
        uint64_t bitmap;
        uint32_t seed;
    };
    const Case cases[] = {{false, 3, 14969564826635595791u, 2543125489u},
                          {true, 3, 15610933898758907729u, 2101087529u},
                          {false, 1, 6785638479134507069u, 2543125489u},
                          {true, 1, 13999908549687439235u, 3556170433u}};
    for (const Case& c : cases) {
        QImage bitmap = ringsAndSpokes(400, c.negative, c.inks);
        RandomGenerator random(20240601);
        rotateSeal(bitmap, 360, true, random, silent);
        EXPECT_EQ(checksum(bitmap), c.bitmap) << (c.negative ? "negative" : "seal") << c.inks;
        EXPECT_EQ(random.seed(), c.seed) << (c.negative ? "negative" : "seal") << c.inks;
    }
}

TEST(NegativeAndMirror, TwiceGiveThePictureBack) {
    const QImage source = scatteredInk(33, 4);
    for (const bool negative : {true, false}) {
        QImage bitmap = source;
        for (int i = 0; i < 2; ++i)
            negative ? negativeSeal(bitmap, silent) : mirrorSeal(bitmap, silent);
        EXPECT_TRUE(sameBytes(bitmap, source)) << (negative ? "negative" : "mirror");
    }
}

TEST(Negative, ComplementsEveryChannelAndTurnsTheBackgroundBlack) {
    QImage bitmap = white(4, 4, kFinal);
    raster::setPixel(bitmap, 1, 1, makeTColor(0, 0, 0));
    raster::setPixel(bitmap, 2, 1, makeTColor(255, 0, 255));
    raster::setPixel(bitmap, 3, 1, makeTColor(8, 4, 16)); // values 5-6-5 keeps exactly
    negativeSeal(bitmap, silent);
    EXPECT_EQ(at(bitmap, 0, 0), 0);
    EXPECT_EQ(at(bitmap, 1, 1), kWhite);
    EXPECT_EQ(at(bitmap, 2, 1), makeTColor(0, 255, 0));
    EXPECT_EQ(at(bitmap, 3, 1), makeTColor(247, 251, 239));
}

// The axis is x = W / 2: column 0 stays, b and W - b change places.
TEST(Mirror, AxisForOddAndEvenWidths) {
    for (const int w : {5, 6}) {
        const QImage source = distinctPixels(w);
        QImage bitmap = source;
        mirrorSeal(bitmap, silent);
        for (int y = 0; y < w; ++y) {
            EXPECT_EQ(at(bitmap, 0, y), at(source, 0, y)) << w;
            for (int b = 1; b < w; ++b)
                EXPECT_EQ(at(bitmap, b, y), at(source, w - b, y)) << w << ": " << b;
        }
    }
}

TEST(Effects, ProgressShowsEveryWholePercentageOnce) {
    struct Case {
        const char* prefix;
        int side;
        void (*run)(QImage&, Progress&);
    };
    const Case cases[] = {
        {"Поворот печати: ", 20,
         [](QImage& b, Progress& p) {
             RandomGenerator random(1);
             rotateSeal(b, 20, true, random, p);
         }},
        {"Негатив: ", 20, [](QImage& b, Progress& p) { negativeSeal(b, p); }},
        {"Зеркало: ", 21, [](QImage& b, Progress& p) { mirrorSeal(b, p); }},
    };
    for (const Case& c : cases) {
        QStringList texts;
        Progress progress([&](const QString& t) { texts << t; });
        QImage bitmap = scatteredInk(c.side, 2);
        c.run(bitmap, progress);
        ASSERT_EQ(texts.size(), 101) << c.prefix;
        for (int p = 0; p <= 100; ++p)
            EXPECT_EQ(texts[p], QString::fromUtf8(c.prefix) + QString::number(p) + "%");
    }
}

TEST(Effects, FewerUnitsThanPercentagesShowTheReachedOnesOnly) {
    QStringList texts;
    Progress progress([&](const QString& t) { texts << t; });
    progress.start(QStringLiteral("x: "), 3);
    for (int i = 0; i < 3; ++i) progress.step();
    EXPECT_EQ(texts, (QStringList{"x: 33%", "x: 66%", "x: 100%"}));
}

} // namespace
