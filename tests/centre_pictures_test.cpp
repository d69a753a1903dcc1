#include "model/builtin_pictures.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include "support/recording_host.h"
#include "support/renderer_access.h"

#include "support/seal_images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

using namespace morvi;
using testing_support::at;
using testing_support::RecordingHost;
using testing_support::white;
using testing_support::work;

namespace {

constexpr TColor kBlack = 0;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

QImage blackMask(int w, int h) {
    QImage image = makeMonoImage(w, h);
    image.fill(1);
    return image;
}

// The rectangle holding every pixel that is not white; empty when there is none.
raster::RectPx inkBox(const QImage& image) {
    raster::RectPx box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != kWhite) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.left == INT32_MAX ? raster::RectPx{} : box;
}

// A renderer as the pipeline leaves it before the centre pictures, with no
// slot shown yet.
struct Scene {
    SealState s;
    RecordingHost host;
    Renderer r{s, &host};
    QImage target;
    Scene(int w, int h, QImage::Format f = QImage::Format_RGB32) : target(white(w, h, f)) {
        s.centrePicShown.fill(false);
        work(r).centreXPx = w / 2;
        work(r).centreYPx = h / 2;
        work(r).canvasPx = std::min(w, h);
        work(r).inscribedRadius = 19;
        work(r).depth = 1.3;
    }
    void show(int p, const QImage& mask, TColor colour = 0) {
        s.centrePicShown[p] = true;
        s.centrePicBitmap[p] = mask;
        s.centrePicColour[p] = colour;
    }
};

// ---- Size and place ----------------------------------------------------------

struct PlaceCase {
    const char* name;
    int width, height;
    bool autoSize;
    double inscribed, depth;
    int32_t wPct, hPct;
    int maskW, maskH;
    double offX, offY;
    raster::RectPx expected;
};

class Placement : public testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, SizesByIntegersAndCentresOnTheOffset) {
    const PlaceCase& c = GetParam();
    Scene sc(c.width, c.height);
    sc.show(1, blackMask(c.maskW, c.maskH));
    sc.s.centrePicAutoSize[1] = c.autoSize;
    work(sc.r).inscribedRadius = c.inscribed;
    work(sc.r).depth = c.depth;
    sc.s.centrePicWidthPct[1] = c.wPct;
    sc.s.centrePicHeightPct[1] = c.hPct;
    sc.s.centrePicOffsetX[1] = c.offX;
    sc.s.centrePicOffsetY[1] = c.offY;
    sc.r.putpicture(sc.target);
    EXPECT_EQ(inkBox(sc.target), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    CentrePictures, Placement,
    testing::Values(
        // Free circle of 2 x (19 - 1.3) = 35.4 mm: 885 px, 90 % of it 796.
        PlaceCase{
            "AutoDefault", 1000, 1000, true, 19, 1.3, 90, 90, 125, 125, 0, 0, {102, 102, 898, 898}},
        PlaceCase{"AutoUnequalPercentages",
                  400,
                  400,
                  true,
                  10,
                  0,
                  50,
                  100,
                  7,
                  3,
                  0,
                  0,
                  {150, 100, 250, 300}},
        PlaceCase{
            "AutoOnAWideTarget", 300, 200, true, 10, 0, 100, 100, 7, 3, 0, 0, {100, 50, 200, 150}},
        // Not auto-sized: the mask's own pixels, whatever the target.
        PlaceCase{"OwnSizeInPreview",
                  140,
                  140,
                  false,
                  19,
                  1.3,
                  100,
                  100,
                  125,
                  125,
                  0,
                  0,
                  {8, 8, 133, 133}},
        PlaceCase{"OwnSizeInFinal",
                  2800,
                  2800,
                  false,
                  19,
                  1.3,
                  100,
                  100,
                  125,
                  125,
                  0,
                  0,
                  {1338, 1338, 1463, 1463}},
        PlaceCase{"OwnSizeScaled",
                  400,
                  400,
                  false,
                  19,
                  1.3,
                  50,
                  200,
                  125,
                  125,
                  0,
                  0,
                  {169, 75, 231, 325}},
        // Offsets in whole pixels, halves to even: 12.5 -> 12, 37.5 -> 38.
        PlaceCase{"OffsetsHalfToEven",
                  1000,
                  1000,
                  false,
                  19,
                  1.3,
                  100,
                  100,
                  10,
                  10,
                  0.5,
                  1.5,
                  {507, 533, 517, 543}},
        PlaceCase{"NegativeOffsetsHalfToEven",
                  1000,
                  1000,
                  false,
                  19,
                  1.3,
                  100,
                  100,
                  10,
                  10,
                  -0.5,
                  -1.5,
                  {483, 457, 493, 467}},
        PlaceCase{"PartlyOutside",
                  100,
                  100,
                  false,
                  19,
                  1.3,
                  100,
                  100,
                  40,
                  40,
                  16,
                  -16,
                  {70, 0, 100, 30}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

struct NothingCase {
    const char* name;
    bool autoSize;
    double inscribed, depth;
    int32_t wPct, hPct;
    double offX;
};

class DrawsNothing : public testing::TestWithParam<NothingCase> {};

TEST_P(DrawsNothing, ButCountsTheSlot) {
    const NothingCase& c = GetParam();
    Scene sc(200, 200);
    sc.show(1, blackMask(20, 20));
    sc.s.centrePicAutoSize[1] = c.autoSize;
    work(sc.r).inscribedRadius = c.inscribed;
    work(sc.r).depth = c.depth;
    sc.s.centrePicWidthPct[1] = c.wPct;
    sc.s.centrePicHeightPct[1] = c.hPct;
    sc.s.centrePicOffsetX[1] = c.offX;
    sc.r.putpicture(sc.target);
    EXPECT_EQ(inkBox(sc.target), raster::RectPx{});
    EXPECT_EQ(work(sc.r).progressDone, 1);
    EXPECT_EQ(work(sc.r).progressTotal, 1);
}

INSTANTIATE_TEST_SUITE_P(
    CentrePictures, DrawsNothing,
    testing::Values(NothingCase{"DepthPastInscribedRadius", true, 10, 10.5, 90, 90, 0},
                    NothingCase{"DepthAtInscribedRadius", true, 10, 10, 90, 90, 0},
                    NothingCase{"ZeroWidth", false, 19, 1, 0, 90, 0},
                    NothingCase{"NegativeHeight", false, 19, 1, 90, -90, 0},
                    NothingCase{"RoundsToZero", false, 19, 1, 4, 100, 0},
                    NothingCase{"FarOffTheTarget", false, 19, 1, 100, 100, 1e12},
                    NothingCase{"BeyondAnyTarget", true, 19, 1, INT32_MAX, INT32_MAX, 0}),
    [](const testing::TestParamInfo<NothingCase>& info) { return info.param.name; });

TEST(CentrePictures, HugePictureBuildsOnlyWhatShows) {
    Scene sc(50, 50);
    QImage mask = makeMonoImage(4, 4);
    mask.setPixel(1, 1, 1); // ink only in the second row and column
    sc.show(1, mask);
    sc.s.centrePicAutoSize[1] = false;
    sc.s.centrePicWidthPct[1] = sc.s.centrePicHeightPct[1] = 1000000; // 40,000 px
    sc.r.putpicture(sc.target);
    // Pixels 10,000..19,999 of the picture carry the ink; the target shows
    // pixels 19,975..20,024, so its left and top 25 columns and rows are inked.
    EXPECT_EQ(inkBox(sc.target), (raster::RectPx{0, 0, 25, 25}));
}

TEST(CentrePictures, DefaultCoatOfArmsFillsNinetyPercentOfTheFreeCircle) {
    Scene sc(1000, 1000);
    sc.s.centrePicShown[1] = true; // the built-in coat of arms, auto-sized 90 %
    sc.r.putpicture(sc.target);
    const raster::RectPx box = inkBox(sc.target);
    // Inside the 796 x 796 box at (102, 102), and spread over most of it.
    EXPECT_GE(box.left, 102);
    EXPECT_GE(box.top, 102);
    EXPECT_LE(box.right, 898);
    EXPECT_LE(box.bottom, 898);
    EXPECT_GT(box.right - box.left, 796 * 7 / 10);
    EXPECT_GT(box.bottom - box.top, 796 * 8 / 10);
    EXPECT_EQ(at(sc.target, 500, 471), kBlack); // the star's centre
}

// ---- Colour and merge --------------------------------------------------------

TEST(CentrePictures, SlotColourOrInkColour) {
    for (const QImage::Format f : {QImage::Format_RGB32, raster::kFinalBitmapFormat}) {
        Scene sc(100, 100, f);
        sc.s.inkColour = kRed;
        sc.show(1, blackMask(10, 10), 0);
        sc.show(2, blackMask(10, 10), kBlue);
        sc.s.centrePicAutoSize[1] = sc.s.centrePicAutoSize[2] = false;
        sc.s.centrePicOffsetX[1] = -8; // 20 px left
        sc.s.centrePicOffsetX[2] = 8;
        sc.r.putpicture(sc.target);
        EXPECT_EQ(at(sc.target, 30, 50), kRed);
        EXPECT_EQ(at(sc.target, 70, 50), kBlue);
        EXPECT_EQ(at(sc.target, 50, 50), kWhite);
    }
}

TEST(CentrePictures, OverlappingSlotsAndTheSealBeneathAreAnded) {
    Scene sc(100, 100);
    // Slot 1 red over the whole 20 x 20 box, slot 2 blue only in its left half.
    QImage half = makeMonoImage(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) half.setPixel(x, y, 1);
    sc.show(1, blackMask(20, 20), kRed);
    sc.show(2, half, kBlue);
    sc.s.centrePicAutoSize[1] = sc.s.centrePicAutoSize[2] = false;
    sc.s.centrePicWidthPct[1] = sc.s.centrePicHeightPct[1] = 100;
    sc.s.centrePicWidthPct[2] = sc.s.centrePicHeightPct[2] = 100;
    // What the seal has there already: green ink at one pixel of the red part
    // and one pixel outside both pictures.
    raster::setPixel(sc.target, 55, 45, kGreen);
    raster::setPixel(sc.target, 5, 5, kGreen);
    sc.r.putpicture(sc.target);
    EXPECT_EQ(at(sc.target, 45, 50), kBlack); // red AND blue
    EXPECT_EQ(at(sc.target, 55, 50), kRed);
    EXPECT_EQ(at(sc.target, 55, 45), kBlack); // red AND green
    EXPECT_EQ(at(sc.target, 5, 5), kGreen);
    EXPECT_EQ(at(sc.target, 39, 50), kWhite);
    EXPECT_EQ(at(sc.target, 40, 50), kBlack);
}

TEST(CentrePictures, ShrinkingKeepsOnePixelLines) {
    Scene sc(100, 100);
    QImage mask = makeMonoImage(100, 100);
    for (int y = 0; y < 100; ++y) mask.setPixel(37, y, 1);
    sc.show(1, mask);
    sc.s.centrePicAutoSize[1] = false;
    sc.s.centrePicWidthPct[1] = sc.s.centrePicHeightPct[1] = 10; // 10 x 10 at (45, 45)
    sc.r.putpicture(sc.target);
    EXPECT_EQ(inkBox(sc.target), (raster::RectPx{48, 45, 49, 55}));
}

TEST(CentrePictures, FinalRenderReportsThirds) {
    for (const bool final : {true, false}) {
        Scene sc(100, 100);
        work(sc.r).finalRender = final;
        work(sc.r).progressPrefix = QStringLiteral("Наложение центральных рисунков: ");
        for (const int p : {2, 3, 5}) sc.show(p, blackMask(5, 5));
        sc.r.putpicture(sc.target);
        const std::vector<QString> expected =
            final ? std::vector<QString>{QStringLiteral("Наложение центральных рисунков: 33%"),
                                         QStringLiteral("Наложение центральных рисунков: 66%"),
                                         QStringLiteral("Наложение центральных рисунков: 100%")}
                  : std::vector<QString>{};
        EXPECT_EQ(sc.host.statuses, expected);
    }
}

// ---- uncolor -----------------------------------------------------------------

struct UncolorCase {
    const char* name;
    QRgb source;
    uint8_t threshold;
    bool ink;
};

class Uncolor : public testing::TestWithParam<UncolorCase> {};

TEST_P(Uncolor, InkWhenAnyChannelIsAtOrBelowTheThreshold) {
    const UncolorCase& c = GetParam();
    for (const QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32,
                                   QImage::Format_RGB888, QImage::Format_Indexed8}) {
        QImage source(3, 2, f);
        if (f == QImage::Format_Indexed8) {
            source.setColorTable({c.source});
            source.fill(0);
        } else {
            source.fill(QColor::fromRgba(c.source));
        }
        const QImage mask = raster::uncolor(source, c.threshold, 0);
        ASSERT_EQ(mask.size(), QSize(3, 2));
        EXPECT_EQ(mask.format(), QImage::Format_Mono);
        EXPECT_EQ(mask.colorTable(), (QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(at(mask, x, y), c.ink ? kBlack : kWhite);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CentrePictures, Uncolor,
    testing::Values(UncolorCase{"PureRed", qRgb(255, 0, 0), 128, true},
                    UncolorCase{"PureBlue", qRgb(0, 0, 255), 128, true},
                    UncolorCase{"Yellow", qRgb(255, 255, 0), 128, true},
                    UncolorCase{"LightGrey", qRgb(200, 200, 200), 128, false},
                    UncolorCase{"At128", qRgb(255, 128, 255), 128, true},
                    UncolorCase{"At129", qRgb(255, 129, 255), 128, false},
                    UncolorCase{"WhiteAt255", qRgb(255, 255, 255), 255, true},
                    UncolorCase{"WhiteAt254", qRgb(255, 255, 255), 254, false},
                    UncolorCase{"NearBlackAt0", qRgb(1, 1, 1), 0, false},
                    UncolorCase{"OneZeroChannelAt0", qRgb(255, 255, 0), 0, true},
                    UncolorCase{"TransparentRed", qRgba(255, 0, 0, 0), 128, true}),
    [](const testing::TestParamInfo<UncolorCase>& info) { return info.param.name; });

TEST(CentrePictures, UncolorKeepsShapeAndTakesTheCallersFormat) {
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(Qt::white);
    source.setPixel(1, 0, qRgb(10, 20, 30));
    source.setPixel(3, 1, qRgb(100, 250, 250));
    const QImage mask = raster::uncolor(source, 128, 0);
    EXPECT_EQ(inkBox(mask), (raster::RectPx{1, 0, 4, 2}));
    EXPECT_EQ(at(mask, 1, 0), kBlack);
    EXPECT_EQ(at(mask, 3, 1), kBlack);
    EXPECT_EQ(at(mask, 2, 0), kWhite);
    EXPECT_EQ(at(mask, 1, 1), kWhite);

    const QImage coloured = raster::uncolor(source, 128, kGreen, QImage::Format_RGB32);
    EXPECT_EQ(coloured.format(), QImage::Format_RGB32);
    EXPECT_EQ(at(coloured, 1, 0), kGreen);
    EXPECT_EQ(at(coloured, 0, 0), kWhite);

    // In a one-bit mask the colour becomes the nearer of white and black.
    EXPECT_EQ(at(raster::uncolor(source, 128, kGreen), 1, 0), kBlack);
    EXPECT_EQ(at(raster::uncolor(source, 128, 0x00FFFF), 1, 0), kWhite); // yellow
    EXPECT_EQ(at(raster::uncolor(source, 128, 0x00FFFF, QImage::Format_RGB32), 1, 0), 0x00FFFF);
}

TEST(CentrePictures, UncolorOfNothingIsEmpty) {
    EXPECT_TRUE(raster::uncolor(QImage(), 128, 0).isNull());
    EXPECT_TRUE(raster::uncolor(QImage(0, 0, QImage::Format_RGB32), 128, 0).isNull());
}

} // namespace
