/*
 * Checks how the renderer's putpicture lays the shown centre pictures over the seal, and how
 * raster::uncolor turns a colour picture into a one-bit ink mask. The drawing tests build a Scene,
 * which joins a SealState, a recording host and a white target to one Renderer. They fill slots
 * with show(), adjust the state and the renderer's working values, and only then call putpicture,
 * which reads them at that moment. Results are read back from the target as single pixels or as
 * the box around the ink. The uncolor tests need no Scene: they hand over a mask, a first row, a
 * source and a threshold.
 */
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
using testing_support::internals;
using testing_support::RecordingHost;
using testing_support::white;
using testing_support::working;

namespace {

constexpr TColor kBlack = 0;
// A TColor keeps red in the low byte and blue in the high one, the reverse of Qt's QRgb, so the
// two kinds of value must not be mixed.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

QImage blackMask(int w, int h) {
    QImage image = makeMonoImage(w, h);
    // In a mono mask the pixel value is a palette index: 1 is ink and 0 is paper.
    image.fill(1);
    return image;
}

// The rectangle holding every pixel that is not white; empty when there is none.
raster::RectPx inkBox(const QImage& image) {
    // The limits start inside out, so the first inked pixel sets all four sides at once.
    raster::RectPx box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != kWhite) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom lie one past the last inked pixel, so right minus left is the
                // width: a single pixel at (3, 4) gives the box 3, 4, 4, 5.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    // If left was never lowered, no pixel was inked, and the inside-out limits are swapped for an
    // empty box that can be compared with RectPx{}.
    return box.left == INT32_MAX ? raster::RectPx{} : box;
}

// A renderer as the pipeline leaves it before the centre pictures, with no
// slot shown yet.
struct Scene {
    SealState s;
    RecordingHost host;
    // The renderer is built from the state and the host, so both must be declared above it:
    // members are built in this order and destroyed in the reverse one. Changes a test makes to
    // `s` afterwards still reach the drawing.
    Renderer r{s, &host};
    QImage target;
    Scene(int w, int h, QImage::Format f = QImage::Format_RGB32) : target(white(w, h, f)) {
        // Hides every slot first, so that a test draws just the ones it switches on and the
        // progress count starts from a known number.
        s.centrePicShown.fill(false);
        working(r).centreXPx = w / 2;
        working(r).centreYPx = h / 2;
        // The shorter side sets the scale, and the full side stands for 40 mm. A 1000 px target
        // therefore has 25 px to the millimetre, a 400 px one 10, and a 300 x 200 one 5.
        working(r).canvasPx = std::min(w, h);
        working(r).inscribedRadius = 19;
        working(r).depth = 1.3;
    }
    // Sets only visibility, mask and colour; auto-size, percentages and offsets keep their
    // defaults unless the test changes them. The default colour 0 means "use the seal's ink
    // colour", not black.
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
    // Both are in millimetres. An auto-sized picture is measured against twice their difference,
    // the free circle inside the seal; a picture at its own size ignores them.
    double inscribed, depth;
    // Percentages of the free circle when auto-sized, otherwise of the mask's own width and
    // height.
    int32_t wPct, hPct;
    int maskW, maskH;
    // In millimetres from the centre of the target; positive values move right and down.
    double offX, offY;
    // Right and bottom are exclusive, and the box is already cut to the target.
    raster::RectPx expected;
};

class Placement : public testing::TestWithParam<PlaceCase> {};

// The mask is solid ink, so the box around the ink is exactly the rectangle where the picture was
// placed.
TEST_P(Placement, SizesByIntegersAndCentresOnTheOffset) {
    const PlaceCase& c = GetParam();
    Scene sc(c.width, c.height);
    sc.show(1, blackMask(c.maskW, c.maskH));
    sc.s.centrePicAutoSize[1] = c.autoSize;
    working(sc.r).inscribedRadius = c.inscribed;
    working(sc.r).depth = c.depth;
    sc.s.centrePicWidthPct[1] = c.wPct;
    sc.s.centrePicHeightPct[1] = c.hPct;
    sc.s.centrePicOffsetX[1] = c.offX;
    sc.s.centrePicOffsetY[1] = c.offY;
    internals(sc.r).putpicture(sc.target);
    EXPECT_EQ(inkBox(sc.target), c.expected);
}

// Sizes are cut to whole pixels, and the left edge is the centre minus half the size, again in
// whole pixels. OwnSizeScaled: 50 % of 125 is 62, so left is 200 - 31 = 169 and right 231. With an
// odd size the spare pixel falls right and below: OwnSizeInPreview runs from 70 - 62 = 8 to 133.
// PartlyOutside has 2.5 px to the millimetre, so 16 mm is 40 px; the picture would span 70 to 110
// across and -10 to 30 down, and is cut to 70-100 and 0-30.
INSTANTIATE_TEST_SUITE_P(
    CentrePictures, Placement,
    testing::Values(
        // Free circle of 2 x (19 - 1.3) = 35.4 mm: 885 px, 90 % of it 796.
        PlaceCase{.name = "AutoDefault",
                  .width = 1000,
                  .height = 1000,
                  .autoSize = true,
                  .inscribed = 19,
                  .depth = 1.3,
                  .wPct = 90,
                  .hPct = 90,
                  .maskW = 125,
                  .maskH = 125,
                  .offX = 0,
                  .offY = 0,
                  .expected = {.left = 102, .top = 102, .right = 898, .bottom = 898}},
        PlaceCase{.name = "AutoUnequalPercentages",
                  .width = 400,
                  .height = 400,
                  .autoSize = true,
                  .inscribed = 10,
                  .depth = 0,
                  .wPct = 50,
                  .hPct = 100,
                  .maskW = 7,
                  .maskH = 3,
                  .offX = 0,
                  .offY = 0,
                  .expected = {.left = 150, .top = 100, .right = 250, .bottom = 300}},
        PlaceCase{.name = "AutoOnAWideTarget",
                  .width = 300,
                  .height = 200,
                  .autoSize = true,
                  .inscribed = 10,
                  .depth = 0,
                  .wPct = 100,
                  .hPct = 100,
                  .maskW = 7,
                  .maskH = 3,
                  .offX = 0,
                  .offY = 0,
                  .expected = {.left = 100, .top = 50, .right = 200, .bottom = 150}},
        // Not auto-sized: the mask's own pixels, whatever the target.
        PlaceCase{.name = "OwnSizeInPreview",
                  .width = 140,
                  .height = 140,
                  .autoSize = false,
                  .inscribed = 19,
                  .depth = 1.3,
                  .wPct = 100,
                  .hPct = 100,
                  .maskW = 125,
                  .maskH = 125,
                  .offX = 0,
                  .offY = 0,
                  .expected = {.left = 8, .top = 8, .right = 133, .bottom = 133}},
        PlaceCase{.name = "OwnSizeInFinal",
                  .width = 2800,
                  .height = 2800,
                  .autoSize = false,
                  .inscribed = 19,
                  .depth = 1.3,
                  .wPct = 100,
                  .hPct = 100,
                  .maskW = 125,
                  .maskH = 125,
                  .offX = 0,
                  .offY = 0,
                  .expected = {.left = 1338, .top = 1338, .right = 1463, .bottom = 1463}},
        PlaceCase{.name = "OwnSizeScaled",
                  .width = 400,
                  .height = 400,
                  .autoSize = false,
                  .inscribed = 19,
                  .depth = 1.3,
                  .wPct = 50,
                  .hPct = 200,
                  .maskW = 125,
                  .maskH = 125,
                  .offX = 0,
                  .offY = 0,
                  .expected = {.left = 169, .top = 75, .right = 231, .bottom = 325}},
        // Offsets in whole pixels, halves to even: 12.5 -> 12, 37.5 -> 38.
        PlaceCase{.name = "OffsetsHalfToEven",
                  .width = 1000,
                  .height = 1000,
                  .autoSize = false,
                  .inscribed = 19,
                  .depth = 1.3,
                  .wPct = 100,
                  .hPct = 100,
                  .maskW = 10,
                  .maskH = 10,
                  .offX = 0.5,
                  .offY = 1.5,
                  .expected = {.left = 507, .top = 533, .right = 517, .bottom = 543}},
        PlaceCase{.name = "NegativeOffsetsHalfToEven",
                  .width = 1000,
                  .height = 1000,
                  .autoSize = false,
                  .inscribed = 19,
                  .depth = 1.3,
                  .wPct = 100,
                  .hPct = 100,
                  .maskW = 10,
                  .maskH = 10,
                  .offX = -0.5,
                  .offY = -1.5,
                  .expected = {.left = 483, .top = 457, .right = 493, .bottom = 467}},
        PlaceCase{.name = "PartlyOutside",
                  .width = 100,
                  .height = 100,
                  .autoSize = false,
                  .inscribed = 19,
                  .depth = 1.3,
                  .wPct = 100,
                  .hPct = 100,
                  .maskW = 40,
                  .maskH = 40,
                  .offX = 16,
                  .offY = -16,
                  .expected = {.left = 70, .top = 0, .right = 100, .bottom = 30}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

struct NothingCase {
    const char* name;
    bool autoSize;
    // Where depth reaches or passes the inscribed radius, no free circle is left to fit an
    // auto-sized picture into.
    double inscribed, depth;
    int32_t wPct, hPct;
    double offX;
};

// Settings under which a shown slot leaves no ink, although its mask is solid.
class DrawsNothing : public testing::TestWithParam<NothingCase> {};

TEST_P(DrawsNothing, ButCountsTheSlot) {
    const NothingCase& c = GetParam();
    Scene sc(200, 200);
    sc.show(1, blackMask(20, 20));
    sc.s.centrePicAutoSize[1] = c.autoSize;
    working(sc.r).inscribedRadius = c.inscribed;
    working(sc.r).depth = c.depth;
    sc.s.centrePicWidthPct[1] = c.wPct;
    sc.s.centrePicHeightPct[1] = c.hPct;
    sc.s.centrePicOffsetX[1] = c.offX;
    internals(sc.r).putpicture(sc.target);
    EXPECT_EQ(inkBox(sc.target), raster::RectPx{});
    // The slot still counts as done. If it were skipped, the progress of a render with such a slot
    // would end short of 100 %.
    EXPECT_EQ(working(sc.r).progressDone, 1);
    EXPECT_EQ(working(sc.r).progressTotal, 1);
}

// RoundsToZero takes 4 % of 20 px, which is 0.8 and is cut to 0. FarOffTheTarget asks for an
// offset of 5e12 px, and BeyondAnyTarget for a size of about 3.9e9 px from a free circle of 180
// px; both exceed a 32-bit integer, so they must be caught before any narrowing. The second would
// cover the whole target if it were drawn, yet the expected result is no ink.
INSTANTIATE_TEST_SUITE_P(CentrePictures, DrawsNothing,
                         testing::Values(NothingCase{.name = "DepthPastInscribedRadius",
                                                     .autoSize = true,
                                                     .inscribed = 10,
                                                     .depth = 10.5,
                                                     .wPct = 90,
                                                     .hPct = 90,
                                                     .offX = 0},
                                         NothingCase{.name = "DepthAtInscribedRadius",
                                                     .autoSize = true,
                                                     .inscribed = 10,
                                                     .depth = 10,
                                                     .wPct = 90,
                                                     .hPct = 90,
                                                     .offX = 0},
                                         NothingCase{.name = "ZeroWidth",
                                                     .autoSize = false,
                                                     .inscribed = 19,
                                                     .depth = 1,
                                                     .wPct = 0,
                                                     .hPct = 90,
                                                     .offX = 0},
                                         NothingCase{.name = "NegativeHeight",
                                                     .autoSize = false,
                                                     .inscribed = 19,
                                                     .depth = 1,
                                                     .wPct = 90,
                                                     .hPct = -90,
                                                     .offX = 0},
                                         NothingCase{.name = "RoundsToZero",
                                                     .autoSize = false,
                                                     .inscribed = 19,
                                                     .depth = 1,
                                                     .wPct = 4,
                                                     .hPct = 100,
                                                     .offX = 0},
                                         NothingCase{.name = "FarOffTheTarget",
                                                     .autoSize = false,
                                                     .inscribed = 19,
                                                     .depth = 1,
                                                     .wPct = 100,
                                                     .hPct = 100,
                                                     .offX = 1e12},
                                         NothingCase{.name = "BeyondAnyTarget",
                                                     .autoSize = true,
                                                     .inscribed = 19,
                                                     .depth = 1,
                                                     .wPct = INT32_MAX,
                                                     .hPct = INT32_MAX,
                                                     .offX = 0}),
                         [](const testing::TestParamInfo<NothingCase>& info) {
                             // GoogleTest puts this into the test's name, so each case name must
                             // be unique within its suite and made of letters and digits, without
                             // spaces.
                             return info.param.name;
                         });

// At full size this picture would have 1.6 billion pixels, so the scaling has to be limited to the
// part that falls on the 50 x 50 target. The ink edge in the middle of the target shows that the
// limited part is still taken from the right place.
TEST(CentrePictures, HugePictureBuildsOnlyWhatShows) {
    Scene sc(50, 50);
    QImage mask = makeMonoImage(4, 4);
    mask.setPixel(1, 1, 1); // ink only in the second row and column
    sc.show(1, mask);
    sc.s.centrePicAutoSize[1] = false;
    sc.s.centrePicWidthPct[1] = sc.s.centrePicHeightPct[1] = 1000000; // 40,000 px
    internals(sc.r).putpicture(sc.target);
    // Pixels 10,000..19,999 of the picture carry the ink; the target shows
    // pixels 19,975..20,024, so its left and top 25 columns and rows are inked.
    EXPECT_EQ(inkBox(sc.target), (raster::RectPx{.left = 0, .top = 0, .right = 25, .bottom = 25}));
}

TEST(CentrePictures, DefaultCoatOfArmsFillsNinetyPercentOfTheFreeCircle) {
    Scene sc(1000, 1000);
    sc.s.centrePicShown[1] = true; // the built-in coat of arms, auto-sized 90 %
    internals(sc.r).putpicture(sc.target);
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
    // Both bitmap formats are tried, because the colours must come out the same whichever one the
    // target has.
    for (const QImage::Format f : {QImage::Format_RGB32, raster::kFinalBitmapFormat}) {
        Scene sc(100, 100, f);
        sc.s.inkColour = kRed;
        // Colour 0 falls back on the state's ink colour, so this slot comes out red, while slot 2
        // below keeps its own blue.
        sc.show(1, blackMask(10, 10), 0);
        sc.show(2, blackMask(10, 10), kBlue);
        sc.s.centrePicAutoSize[1] = sc.s.centrePicAutoSize[2] = false;
        // At 100 px across there are 2.5 px to the millimetre, so -8 mm moves the picture's centre
        // from column 50 to 30, where it is sampled; slot 2 lands at 70 in the same way.
        sc.s.centrePicOffsetX[1] = -8; // 20 px left
        sc.s.centrePicOffsetX[2] = 8;
        internals(sc.r).putpicture(sc.target);
        EXPECT_EQ(at(sc.target, 30, 50), kRed);
        EXPECT_EQ(at(sc.target, 70, 50), kBlue);
        EXPECT_EQ(at(sc.target, 50, 50), kWhite);
    }
}

// Merging is a bitwise AND of colour values. White has every bit set and so changes nothing, two
// different pure colours give black, and the order of the slots does not matter.
TEST(CentrePictures, OverlappingSlotsAndTheSealBeneathAreAnded) {
    Scene sc(100, 100);
    // Slot 1 red over the whole 20 x 20 box, slot 2 blue only in its left half.
    QImage half = makeMonoImage(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) half.setPixel(x, y, 1);
    sc.show(1, blackMask(20, 20), kRed);
    sc.show(2, half, kBlue);
    sc.s.centrePicAutoSize[1] = sc.s.centrePicAutoSize[2] = false;
    // With 100 % the pictures cover exactly 40 to 59 both ways, and the ink of slot 2 covers
    // columns 40 to 49. The checked pixels rely on these edges, which the default percentage would
    // shift.
    sc.s.centrePicWidthPct[1] = sc.s.centrePicHeightPct[1] = 100;
    sc.s.centrePicWidthPct[2] = sc.s.centrePicHeightPct[2] = 100;
    // What the seal has there already: green ink at one pixel of the red part
    // and one pixel outside both pictures.
    raster::setPixel(sc.target, 55, 45, kGreen);
    raster::setPixel(sc.target, 5, 5, kGreen);
    internals(sc.r).putpicture(sc.target);
    EXPECT_EQ(at(sc.target, 45, 50), kBlack); // red AND blue
    EXPECT_EQ(at(sc.target, 55, 50), kRed);
    EXPECT_EQ(at(sc.target, 55, 45), kBlack); // red AND green
    // Nothing is painted outside the pictures, so the green already there stays as it was.
    EXPECT_EQ(at(sc.target, 5, 5), kGreen);
    // Columns 39 and 40 lie on either side of the left edge, so a shift by one pixel would show
    // here.
    EXPECT_EQ(at(sc.target, 39, 50), kWhite);
    EXPECT_EQ(at(sc.target, 40, 50), kBlack);
}

// A tenfold reduction must not lose a thin line: one inked source pixel is enough to ink the pixel
// it shrinks into. Column 37 falls into column 3 of the small picture, which starts at 45, hence
// the line at 48.
TEST(CentrePictures, ShrinkingKeepsOnePixelLines) {
    Scene sc(100, 100);
    QImage mask = makeMonoImage(100, 100);
    for (int y = 0; y < 100; ++y) mask.setPixel(37, y, 1);
    sc.show(1, mask);
    sc.s.centrePicAutoSize[1] = false;
    sc.s.centrePicWidthPct[1] = sc.s.centrePicHeightPct[1] = 10; // 10 x 10 at (45, 45)
    internals(sc.r).putpicture(sc.target);
    EXPECT_EQ(inkBox(sc.target),
              (raster::RectPx{.left = 48, .top = 45, .right = 49, .bottom = 55}));
}

TEST(CentrePictures, FinalRenderReportsThirds) {
    // The same scene is drawn as a final render, which reports, and as a preview, which must leave
    // the host's list empty.
    for (const bool final : {true, false}) {
        Scene sc(100, 100);
        working(sc.r).finalRender = final;
        working(sc.r).progressPrefix = QStringLiteral("Наложение центральных рисунков: ");
        // The slots have gaps between them on purpose: progress counts the shown ones, not the
        // slot numbers. One of three gives 33 and two of three 66, with the fraction cut off.
        for (const int p : {2, 3, 5}) sc.show(p, blackMask(5, 5));
        internals(sc.r).putpicture(sc.target);
        const std::vector<QString> expected =
            final ? std::vector<QString>{QStringLiteral("Наложение центральных рисунков: 33%"),
                                         QStringLiteral("Наложение центральных рисунков: 66%"),
                                         QStringLiteral("Наложение центральных рисунков: 100%")}
                  : std::vector<QString>{};
        EXPECT_EQ(sc.host.statuses, expected);
    }
}

// ---- uncolor -----------------------------------------------------------------

struct InkCase {
    const char* name;
    QRgb source;
    uint8_t threshold;
    bool ink;
};

// Runs each colour and threshold through four pixel formats, so that the rule cannot depend on how
// the source stores its colours.
class Uncolor : public testing::TestWithParam<InkCase> {};

TEST_P(Uncolor, InkWhenAnyChannelIsAtOrBelowTheThreshold) {
    const InkCase& c = GetParam();
    for (const QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32,
                                   QImage::Format_RGB888, QImage::Format_Indexed8}) {
        QImage source(3, 2, f);
        // An indexed picture holds palette numbers instead of colours, so the colour goes into a
        // one-entry palette and each pixel points at entry 0.
        if (f == QImage::Format_Indexed8) {
            source.setColorTable({c.source});
            source.fill(0);
        } else {
            // fromRgba keeps the alpha value, which TransparentRed needs; a QColor made straight
            // from the QRgb would be opaque.
            source.fill(QColor::fromRgba(c.source));
        }
        // The caller makes the mask at its final size; uncolor marks ink in it and leaves its
        // size, format and palette as they are.
        QImage mask = raster::makeMonoImage(3, 2);
        raster::uncolor(mask, 0, source, c.threshold);
        ASSERT_EQ(mask.size(), QSize(3, 2));
        EXPECT_EQ(mask.format(), QImage::Format_Mono);
        EXPECT_EQ(mask.colorTable(), (QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(at(mask, x, y), c.ink ? kBlack : kWhite);
    }
}

// The threshold itself counts as ink: 128 passes at 128, and 129 does not. One low channel is
// enough, so bright yellow is ink because its blue is 0, even at threshold 0. At 255 even white is
// ink. Alpha plays no part: fully transparent red is judged as red.
INSTANTIATE_TEST_SUITE_P(
    CentrePictures, Uncolor,
    testing::Values(
        InkCase{.name = "PureRed", .source = qRgb(255, 0, 0), .threshold = 128, .ink = true},
        InkCase{.name = "PureBlue", .source = qRgb(0, 0, 255), .threshold = 128, .ink = true},
        InkCase{.name = "Yellow", .source = qRgb(255, 255, 0), .threshold = 128, .ink = true},
        InkCase{.name = "LightGrey", .source = qRgb(200, 200, 200), .threshold = 128, .ink = false},
        InkCase{.name = "At128", .source = qRgb(255, 128, 255), .threshold = 128, .ink = true},
        InkCase{.name = "At129", .source = qRgb(255, 129, 255), .threshold = 128, .ink = false},
        InkCase{.name = "WhiteAt255", .source = qRgb(255, 255, 255), .threshold = 255, .ink = true},
        InkCase{
            .name = "WhiteAt254", .source = qRgb(255, 255, 255), .threshold = 254, .ink = false},
        InkCase{.name = "NearBlackAt0", .source = qRgb(1, 1, 1), .threshold = 0, .ink = false},
        InkCase{
            .name = "OneZeroChannelAt0", .source = qRgb(255, 255, 0), .threshold = 0, .ink = true},
        InkCase{.name = "TransparentRed",
                .source = qRgba(255, 0, 0, 0),
                .threshold = 128,
                .ink = true}),
    [](const testing::TestParamInfo<InkCase>& info) { return info.param.name; });

// The source's rows land from `top` on; ink already in the mask stays.
TEST(CentrePictures, UncolorKeepsShapeAndAddsToTheMask) {
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(Qt::white);
    source.setPixel(1, 0, qRgb(10, 20, 30));
    // Only red is low here; 100 against a threshold of 128 is enough even with the other two at
    // 250.
    source.setPixel(3, 1, qRgb(100, 250, 250));
    // Twice as tall as the source, so that rows above and below the written ones can be checked
    // too.
    QImage mask = raster::makeMonoImage(4, 4);
    mask.setPixel(0, 0, 1);
    // This one lies inside the rows being written, under a white source pixel: white must leave it
    // inked instead of clearing it. The pixel before it lies above those rows.
    mask.setPixel(2, 1, 1);
    // Source row 0 lands in mask row 1, so source pixel (1, 0) inks (1, 1) and (3, 1) inks (3, 2).
    raster::uncolor(mask, 1, source, 128);
    EXPECT_EQ(inkBox(mask), (raster::RectPx{.left = 0, .top = 0, .right = 4, .bottom = 3}));
    EXPECT_EQ(at(mask, 0, 0), kBlack);
    EXPECT_EQ(at(mask, 1, 1), kBlack);
    EXPECT_EQ(at(mask, 2, 1), kBlack);
    EXPECT_EQ(at(mask, 3, 2), kBlack);
    EXPECT_EQ(at(mask, 3, 1), kWhite);
    EXPECT_EQ(at(mask, 1, 2), kWhite);
    EXPECT_EQ(at(mask, 1, 0), kWhite);
}

// Palette pictures are read as they are stored, other formats a piece at a
// time: the mask is the one of the whole picture in straight 32-bit colours,
// in every format, palette entries missing or repeated, and at every threshold.
TEST(CentrePictures, UncolorOfEveryFormatIsTheMaskOfItsColours) {
    // 13 pixels do not fill whole bytes at one bit each, so the mono formats and the mask itself
    // end their rows in a partly used byte.
    QImage colours(13, 5, QImage::Format_ARGB32);
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y,
                             qRgba((x * 47) % 256, (y * 61 + x) % 256, (x * y * 29) % 256,
                                   (x + y) % 3 == 0 ? 255 : 90));
    std::vector<QImage> sources;
    for (const QImage::Format f :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB16, QImage::Format_RGB888, QImage::Format_Grayscale8})
        sources.push_back(colours.convertToFormat(f));
    QImage indexed(13, 5, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(200, 130, 250),
                           qRgba(250, 250, 250, 0)}); // entries 4 and up are missing
    // The numbers run from 0 to 8 against four palette entries. They are written through scanLine
    // because setPixel refuses an index that the palette does not have.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) indexed.scanLine(y)[x] = uchar((x * 3 + y * 7) % 9);
    sources.push_back(indexed);
    QImage grey = indexed.copy();
    grey.setColorTable({}); // no palette: Qt reads grey levels
    sources.push_back(grey);
    // Both bit orders are tried, each with two palettes. The first has black at 0 and white at 1,
    // the reverse of the mask's own order, so copying the bits across unread would give the wrong
    // result.
    for (const QImage::Format f : {QImage::Format_Mono, QImage::Format_MonoLSB})
        for (const QList<QRgb>& palette : {QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                           QList<QRgb>{qRgb(255, 255, 255), qRgb(180, 0, 200)}}) {
            QImage mono = colours.convertToFormat(f, Qt::ThresholdDither);
            // Replacing the palette changes the colours but not the bits, so the result has to
            // follow the palette.
            mono.setColorTable(palette);
            sources.push_back(mono);
        }
    for (const QImage& source : sources)
        for (const int threshold : {0, 128, 200, 254, 255}) {
            // Qt's own conversion to straight 32-bit colour serves as the reference, and the plain
            // rule is applied to it pixel by pixel.
            const QImage rgb = source.convertToFormat(QImage::Format_ARGB32);
            // Two rows taller than the source, to leave room for the start at row 2. The mask is
            // copied while both are still blank, so ink marked in `expected` does not reach it.
            QImage expected = raster::makeMonoImage(13, 7), mask = expected.copy();
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 13; ++x) {
                    const QRgb c = rgb.pixel(x, y);
                    if (qRed(c) <= threshold || qGreen(c) <= threshold || qBlue(c) <= threshold)
                        expected.setPixel(x, y + 2, 1);
                }
            raster::uncolor(mask, 2, source, uint8_t(threshold));
            // Compares whole images, so stray ink in the two rows above the source would fail as
            // well.
            EXPECT_EQ(mask, expected) << "format " << source.format() << ", palette of "
                                      << source.colorCount() << ", threshold " << threshold;
        }
}

// A default QImage and one of size 0 x 0 are both null and have no rows to read; the mask must
// come back blank and keep its size.
TEST(CentrePictures, UncolorOfNothingMarksNothing) {
    QImage mask = raster::makeMonoImage(3, 2);
    raster::uncolor(mask, 0, QImage(), 128);
    raster::uncolor(mask, 0, QImage(0, 0, QImage::Format_RGB32), 128);
    EXPECT_EQ(mask, raster::makeMonoImage(3, 2));
}

} // namespace
