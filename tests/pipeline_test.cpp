/*
 * Draws seals with Renderer::drawSeal into images of known size and checks single pixels, the
 * returned RenderResult, the statuses a RecordingHost collected and the renderer's working values.
 * A test starts from a SealState, changes a few fields and draws a preview (false) or a final
 * image (true). Expected pixels follow from a 40 mm field laid over the shorter side of the
 * target, 25 pixels per mm at 1000 pixels, with the default 19 mm circle around its middle. The
 * Renderer keeps looking at the state it was built with, so a test may change that state between
 * two drawings and compare them.
 */
#include "platform/raster.h"
#include "render/geometry.h"
#include "render/renderer.h"

#include "support/gui_test_environment.h"
#include "support/renderer_access.h"

#include "support/recording_host.h"

#include "support/sample_designs.h"
#include "support/seal_images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

using namespace morvi;
using testing_support::at;
using testing_support::RecordingHost;
using testing_support::setPolyline;
using testing_support::setRectangle;
using testing_support::working;

namespace {

constexpr TColor kBlack = 0;

// The colour goes through raster as a TColor, because QImage::fill takes a number as a raw pixel
// value of the format. Each line ends at x = w, one past the last column, so the row is full even
// if a line leaves out its end point.
QImage filled(int w, int h, QImage::Format f, TColor c) {
    QImage image(w, h, f);
    for (int y = 0; y < h; ++y) raster::drawLine(image, {0, y}, {w, y}, c);
    return image;
}

// A triangle drawn as a polyline, clockwise on the screen.
void setTriangle(SealState& s) {
    // Sides are given as x1, y1, x2, y2 in mm from the middle, y growing downwards, and each
    // starts where the one before ends. The third, from (0, 15) back to (-15, -10), is the one the
    // open-side tests leave out.
    setPolyline(s, {{-15, -10, 15, -10}, {15, -10, 0, 15}, {0, 15, -15, -10}});
}

// Pixel of a point in mm on a square target of n pixels.
QPoint px(const SealState& s, int n, double x, double y) {
    // The origin is the middle of the image: with n = 100, x = 18.8 mm is 47 pixels, so column 50
    // + 47 = 97.
    return {n / 2 + s.mmtop(n, x), n / 2 + s.mmtop(n, y)};
}

// Takes the scale and both centre coordinates from the width, so it gives the right pixel on
// square images only.
TColor atMm(const SealState& s, const QImage& image, double x, double y) {
    const QPoint p = px(s, image.width(), x, y);
    return at(image, p.x(), p.y());
}

// ---- When nothing is drawn ---------------------------------------------------

struct NotSetCase {
    const char* name;
    // A plain function pointer, so the lambdas in the case lists cannot capture anything.
    void (*setUp)(SealState&);
};

class OutlineNotSet : public testing::TestWithParam<NotSetCase> {};

// One renderer serves the preview and the final pass, so neither may leave anything behind in the
// image, the statuses or the working values.
TEST_P(OutlineNotSet, LeavesTargetAndStatusAlone) {
    SealState s;
    GetParam().setUp(s);
    RecordingHost host;
    Renderer r(s, &host);
    // Neither black nor white, so both a cleared background and drawn ink would show up in the
    // comparison.
    QImage target = filled(60, 60, QImage::Format_RGB32, 0x123456);
    const QImage before = target.copy();
    for (const bool final : {false, true}) {
        const RenderResult result = r.drawSeal(target, final);
        EXPECT_EQ(target, before);
        EXPECT_TRUE(host.statuses.empty());
        EXPECT_FALSE(result.sealCreated);
        EXPECT_FALSE(result.inscribedRadius.has_value());
        EXPECT_EQ(working(r).calibratedFontName, QStringLiteral("noname"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pipeline, OutlineNotSet,
    testing::Values(NotSetCase{"ShapeToolChosen", [](SealState& s) { s.shapeReady = false; }},
                    NotSetCase{"PolylineWithoutSides",
                               [](SealState& s) {
                                   s.shapeKind = kShapePolyline;
                                   s.sideCount = 0;
                               }},
                    NotSetCase{"PolylineFirstSideFollowingMouse",
                               [](SealState& s) {
                                   setTriangle(s);
                                   s.sideCount = 1;
                                   // This flag makes the difference to the one-sided polyline in
                                   // NoSides: there the test sets only polyOpenSide, and the
                                   // target is cleared to white instead of being left alone.
                                   s.polyDrawing = true;
                                   s.polyOpenSide = true;
                               }}),
    [](const testing::TestParamInfo<NotSetCase>& info) { return info.param.name; });

TEST(Pipeline, PreviewIsSkippedWhileHiddenButFinalRendersAnyway) {
    SealState s;
    RecordingHost host;
    host.visible = false;
    Renderer r(s, &host);
    QImage target = filled(100, 100, QImage::Format_RGB32, 0x123456);
    const QImage before = target.copy();
    r.drawSeal(target, false);
    EXPECT_EQ(target, before);
    EXPECT_TRUE(host.statuses.empty());

    // The host is still hidden; a final image does not depend on what the window shows. The white
    // corner, outside the circle, tells that the old colour was cleared over the field and not
    // just covered by ink.
    const RenderResult result = r.drawSeal(target, true);
    EXPECT_TRUE(result.sealCreated);
    EXPECT_EQ(at(target, 0, 0), kWhite);
    EXPECT_EQ(atMm(s, target, 18.8, 0), kBlack); // the frame's outer line
    ASSERT_FALSE(host.statuses.empty());
    EXPECT_EQ(host.statuses.back(), QString());
}

struct NoSidesCase {
    uint8_t kind;
    bool openSide;
    int32_t sides;
};

class NoSides : public testing::TestWithParam<NoSidesCase> {};

// Unlike OutlineNotSet, these outlines get as far as clearing the target but yield no seal: no
// status is sent and sealCreated stays false even for a final image.
TEST_P(NoSides, TargetTurnsWhiteAndNothingElse) {
    const NoSidesCase& c = GetParam();
    SealState s;
    setTriangle(s);
    // Has to follow setTriangle, which prepares a polyline; the side coordinates stay in place and
    // only the kind and the count vary.
    s.shapeKind = c.kind;
    s.shapeReady = true;
    s.sideCount = c.sides;
    s.polyOpenSide = c.openSide;
    RecordingHost host;
    Renderer r(s, &host);
    // Starts black, so each white pixel must have been written by the renderer.
    QImage target = filled(80, 80, QImage::Format_RGB16, kBlack);
    const RenderResult result = r.drawSeal(target, true);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(at(target, x, y), kWhite) << x << "," << y;
    EXPECT_TRUE(host.statuses.empty());
    // The count in the design is neither cut down to what can be drawn, as with 1000, nor left
    // reduced by the open side.
    EXPECT_EQ(s.sideCount, c.sides);
    EXPECT_FALSE(result.sealCreated);
}

INSTANTIATE_TEST_SUITE_P(Pipeline, NoSides,
                         testing::Values(NoSidesCase{kShapeRegularPolygon, false, 0},
                                         NoSidesCase{kShapeRectangle, false, 0},
                                         // The only side is the open one.
                                         NoSidesCase{kShapePolyline, true, 1},
                                         // More sides than an inset outline can hold.
                                         NoSidesCase{kShapeRectangle, false, 1000}));

TEST(Pipeline, OpenLastSideOfAPolylineIsLeftOutAndRestored) {
    for (const bool open : {true, false}) {
        SealState s;
        setTriangle(s);
        s.polyDrawing = open;
        s.polyOpenSide = open;
        // Without the centre picture, ink at the sampled points can only come from the outline's
        // own drawing.
        s.centrePicShown[1] = false;
        // Without a host nothing can report a hidden window, and the preview is drawn.
        Renderer r(s);
        QImage target(1000, 1000, QImage::Format_RGB32);
        r.drawSeal(target, false);
        EXPECT_EQ(s.sideCount, 3);
        // 0.2 mm inside the middle of each side lies the frame's outer line.
        EXPECT_EQ(atMm(s, target, 0, -9.8), kBlack);
        // The middle of the second side is (7.5, 2.5). The side runs along (-15, 25), so 0.2 mm
        // straight inwards is (-0.17, -0.10). The third side is its mirror image, hence the
        // opposite sign of x below.
        EXPECT_EQ(atMm(s, target, 7.5 - 0.17, 2.5 - 0.1), kBlack);
        EXPECT_EQ(atMm(s, target, -7.5 + 0.17, 2.5 - 0.1), open ? kWhite : kBlack) << open;
    }
}

TEST(Pipeline, RectangleAfterAnUnfinishedPolylineDrawsAllSides) {
    SealState s;
    // The arguments are half the width and half the height: the sides lie at x = ±15 and y = ±10,
    // and the samples 0.2 mm inside them.
    setRectangle(s, 15, 10);
    s.polyOpenSide = true; // left over from the polyline
    s.centrePicShown[1] = false;
    Renderer r(s);
    QImage target(1000, 1000, QImage::Format_RGB32);
    r.drawSeal(target, false);
    EXPECT_EQ(s.sideCount, 4);
    EXPECT_EQ(atMm(s, target, 0, -9.8), kBlack);
    EXPECT_EQ(atMm(s, target, 14.8, 0), kBlack);
    EXPECT_EQ(atMm(s, target, 0, 9.8), kBlack);
    EXPECT_EQ(atMm(s, target, -14.8, 0), kBlack);
}

TEST(Pipeline, FrameOfNoThicknessStillStopsRingsAtTheLimit) {
    SealState s;
    s.frameLine1 = s.frameLine2 = s.frameGap = 0;
    s.textRings[1].marginTop = 30; // past the limit of the 19 mm circle
    Renderer r(s);
    QImage target(200, 200, QImage::Format_RGB32);
    r.drawSeal(target, true);
    EXPECT_DOUBLE_EQ(working(r).depthLimit, 19);
    // The ring stopped after its top margin; the outline line was skipped and
    // took its thickness off; nothing else was drawn.
    EXPECT_DOUBLE_EQ(working(r).depth, 30 - s.outlineThickness);
    // The default centre picture is left switched on, so an all-white image also tells that it is
    // dropped when the depth is past the limit.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(at(target, x, y), kWhite);
}

// ---- Pixel frame -------------------------------------------------------------

TEST(Pipeline, NonSquareTargetCentresTheSealField) {
    SealState s;
    s.centrePicShown[1] = false;
    Renderer r(s);
    QImage target(300, 200, QImage::Format_RGB32);
    r.drawSeal(target, false);
    EXPECT_EQ(working(r).centreXPx, 150);
    EXPECT_EQ(working(r).centreYPx, 100);
    EXPECT_EQ(working(r).canvasPx, 200);
    // The 19 mm frame in a 40 mm field of 200 pixels: 95 pixels around (150, 100).
    EXPECT_EQ(at(target, 54, 100), kWhite);
    // The circle covers columns 150 - 95 = 55 up to, but not including, 150 + 95 = 245. Rows
    // follow the same rule around 100: 5 to 194.
    EXPECT_EQ(at(target, 55, 100), kBlack);
    EXPECT_EQ(at(target, 244, 100), kBlack);
    EXPECT_EQ(at(target, 245, 100), kWhite);
    EXPECT_EQ(at(target, 150, 4), kWhite);
    EXPECT_EQ(at(target, 150, 5), kBlack);
    EXPECT_EQ(at(target, 150, 194), kBlack);
    EXPECT_EQ(at(target, 150, 195), kWhite);
}

TEST(Pipeline, OddTargetBandsUseTheEvenSpan) {
    SealState s;
    s.centrePicShown[1] = false;
    Renderer r(s);
    QImage target(1001, 1001, QImage::Format_RGB32);
    r.drawSeal(target, false);
    // The working size keeps the odd pixel; only the span used for scaling drops it. 19 / 40 of
    // 1000 is 475, so the ink runs from 500 - 475 = 25 to 500 + 475 - 1 = 974.
    EXPECT_EQ(working(r).canvasPx, 1001);
    // Span 1000 for the frame: 475 pixels of radius around pixel 500.
    EXPECT_EQ(at(target, 24, 500), kWhite);
    EXPECT_EQ(at(target, 25, 500), kBlack);
    EXPECT_EQ(at(target, 974, 500), kBlack);
    EXPECT_EQ(at(target, 975, 500), kWhite);
}

TEST(Pipeline, DefaultSealAtOneThousandPixels) {
    SealState s;
    RecordingHost host;
    Renderer r(s, &host);
    QImage target(1000, 1000, raster::kFinalBitmapFormat);
    const RenderResult result = r.drawSeal(target, true);
    EXPECT_EQ(result.inscribedRadius, 19);
    EXPECT_DOUBLE_EQ(working(r).depthLimit, 19);
    EXPECT_TRUE(result.stored.finalRender);
    EXPECT_TRUE(result.sealCreated);
    // Frame: ink 19..18.6 mm, white to 18.2, ink to 18.0, then white.
    const std::vector<std::pair<int, TColor>> row{
        {24, kWhite},  {25, kBlack},  {34, kBlack},  {35, kWhite},  {44, kWhite},
        {45, kBlack},  {49, kBlack},  {50, kWhite},  {950, kBlack}, {954, kBlack},
        {955, kWhite}, {965, kBlack}, {974, kBlack}, {975, kWhite}};
    // At 25 pixels per mm the edges 19, 18.6, 18.2 and 18.0 mm are 475, 465, 455 and 450 pixels
    // from column 500. On the left that gives ink in 25 to 34 and 45 to 49, on the right in 950 to
    // 954 and 965 to 974.
    for (const auto& [x, c] : row) EXPECT_EQ(at(target, x, 500), c) << x;
    // Ring 1's margins (0.2 + 0.1 mm) and the outline line keep the depth near
    // 1.3 mm; the coat of arms sits in the middle.
    EXPECT_NEAR(working(r).depth, 1.3, 0.01);
    // The window reaches 4 mm to each side of the middle, far from the frame, so ink counted here
    // is not the frame's.
    int ink = 0;
    for (int y = 400; y < 600; ++y)
        for (int x = 400; x < 600; ++x) ink += at(target, x, y) == kBlack ? 1 : 0;
    EXPECT_GT(ink, 0);
}

TEST(Pipeline, ResultCarriesWhatTheRenderingFoundOut) {
    const auto s =
        testing_support::makeDesign([] { return testing_support::textRingsSeal(false); });
    Renderer r(*s);
    QImage target(400, 400, QImage::Format_RGB32);
    const RenderResult result = r.drawSeal(target, false);
    EXPECT_EQ(result.inscribedRadius, 19);
    EXPECT_FALSE(result.sealCreated);
    EXPECT_FALSE(result.stored.finalRender);
    // The centre block read its three lines last; the last ring placed its
    // upper text after its lower one, on a path well inside the 19 mm circle.
    EXPECT_EQ(result.stored.layoutRing, 3);
    EXPECT_FALSE(result.stored.lowerTextPass);
    // 3.14 and 3.15 enclose pi, so the path must be longer than a circle of radius 10 mm (62.8)
    // and shorter than one of 17 mm (107.1).
    EXPECT_GT(result.stored.pathLength, 2 * 3.14 * 10);
    EXPECT_LT(result.stored.pathLength, 2 * 3.15 * 17);
    // The design is only read.
    EXPECT_EQ(s->inscribedRadius, 0);
}

TEST(Pipeline, InscribedRadiusLeavesOutTheOpenSide) {
    SealState s;
    setTriangle(s);
    // The moved side passes about 1.8 mm from the middle, the second side about 7.7 mm and the
    // first 10 mm. Counting the third side or not therefore changes the radius clearly.
    s.outlineSides[3] = {0, 15, -3, -10}; // the side following the mouse
    QImage target(200, 200, QImage::Format_RGB32);
    const std::optional<double> closed = Renderer(s).drawSeal(target, false).inscribedRadius;
    s.polyDrawing = s.polyOpenSide = true;
    const RenderResult open = Renderer(s).drawSeal(target, false);
    // 2 is the number of sides left once the open third one is not counted; the design itself
    // still holds 3.
    EXPECT_EQ(open.inscribedRadius, getradius(s, 2));
    EXPECT_NE(open.inscribedRadius, closed);
    EXPECT_EQ(s.sideCount, 3);
}

// ---- Outline line and depth --------------------------------------------------

struct OutlineCase {
    double thickness;
    bool picture; // whether the centre picture comes out
};

class OutlineStep : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineStep, SkippedLineStillLowersTheDepth) {
    // The frame takes 1 mm; ring 1 ends with the depth at 19.05 + its height, just
    // past the 19 mm limit, so the outline line is skipped.
    SealState s;
    s.textRings[1].marginTop = 17.9;
    s.textRings[1].marginBottom = 0.15;
    s.outlineThickness = GetParam().thickness;
    // A solid black picture makes the centre pixel a yes-or-no answer to whether it was drawn.
    s.centrePicBitmap[1] = QImage(4, 4, QImage::Format_RGB32);
    s.centrePicBitmap[1].fill(Qt::black);
    Renderer r(s);
    QImage target(1000, 1000, QImage::Format_RGB32);
    r.drawSeal(target, false);
    // 1 + 17.9 + 0.15 = 19.05. Taking off a skipped line of 0.3 mm gives 18.75, back within the 19
    // mm limit, so the picture is drawn; with thickness 0 the depth stays at 19.05 and the picture
    // is left out.
    EXPECT_NEAR(working(r).depth, 19.05 - GetParam().thickness, 0.01);
    EXPECT_EQ(at(target, 500, 500), GetParam().picture ? kBlack : kWhite);
}

INSTANTIATE_TEST_SUITE_P(Pipeline, OutlineStep,
                         testing::Values(OutlineCase{0.3, true}, OutlineCase{0, false}));

TEST(Pipeline, DrawnOutlineLineLeavesTheDepthWhereItWas) {
    SealState s;
    s.outlineThickness = 0.5;
    Renderer r(s);
    QImage target(1000, 1000, QImage::Format_RGB32);
    r.drawSeal(target, false);
    // 1 mm of frame (0.4 + 0.4 + 0.2) and 0.3 mm of ring margins. The 0.5 mm line is not added, in
    // contrast to a skipped line, which lowers the depth.
    EXPECT_NEAR(working(r).depth, 1.3, 0.01);
    // The line lies from 1.3 to 1.8 mm inside the 19 mm circle.
    EXPECT_EQ(atMm(s, target, 19 - 1.55, 0), kBlack);
    // 2.0 mm lies 0.2 mm beyond the inner edge of the line, so a line drawn too thick would fail
    // here.
    EXPECT_EQ(atMm(s, target, 19 - 2.0, 0), kWhite);
}

// ---- Progress ----------------------------------------------------------------

TEST(Pipeline, FinalRenderReportsPictureFrameProgressOnlyOnChange) {
    SealState s;
    s.controls.pictureFrame = true;
    RecordingHost host;
    Renderer r(s, &host);
    QImage target(400, 400, raster::kFinalBitmapFormat);
    r.drawSeal(target, true);
    // Stops the test before front() and back() are called on an empty list.
    ASSERT_GE(host.statuses.size(), 3u);
    EXPECT_EQ(host.statuses.back(), QString());
    const QString frame = QStringLiteral("Наложение рамки: ");
    // Starting at -1 lets a first report of 0% count as a rise.
    int last = -1, frameTexts = 0;
    for (size_t i = 0; i < host.statuses.size(); ++i) {
        if (i > 0) {
            EXPECT_NE(host.statuses[i], host.statuses[i - 1]);
        }
        const QString& t = host.statuses[i];
        if (!t.startsWith(frame)) continue;
        ++frameTexts;
        ASSERT_TRUE(t.endsWith(QLatin1Char('%'))) << t.toStdString();
        // Cuts off the prefix and the percent sign: for a text ending in "42%" the length left is
        // two characters, "42".
        const int percent = t.mid(frame.size(), t.size() - frame.size() - 1).toInt();
        EXPECT_GT(percent, last);
        last = percent;
    }
    EXPECT_EQ(last, 100);
    EXPECT_GT(frameTexts, 10);
    EXPECT_TRUE(host.statuses.front().startsWith(frame));
    EXPECT_NE(std::find(host.statuses.begin(), host.statuses.end(),
                        QStringLiteral("Наложение центральных рисунков: 100%")),
              host.statuses.end());
}

TEST(Pipeline, PreviewOnlyClearsTheStatus) {
    SealState s;
    s.controls.pictureFrame = true;
    RecordingHost host;
    Renderer r(s, &host);
    QImage target(140, 140, QImage::Format_RGB32);
    const RenderResult result = r.drawSeal(target, false);
    // Exactly one status, an empty one. The picture frame is switched on because it would report
    // progress in a final image.
    EXPECT_EQ(host.statuses, std::vector<QString>{QString()});
    EXPECT_FALSE(result.stored.finalRender);
    EXPECT_FALSE(result.sealCreated);
}

TEST(Pipeline, ThreeCentrePicturesReportThirds) {
    SealState s;
    // Pictures are numbered from 1, so the first entry stands for none of them; 1, 3 and 5 are
    // shown.
    s.centrePicShown = {false, true, false, true, false, true};
    RecordingHost host;
    Renderer r(s, &host);
    QImage target(200, 200, QImage::Format_RGB32);
    r.drawSeal(target, true);
    std::vector<QString> pictures;
    for (const QString& t : host.statuses)
        if (t.startsWith(QStringLiteral("Наложение центральных рисунков: "))) pictures.push_back(t);
    // Progress is counted over the shown pictures, not over all slots, and rounded down: 100 / 3 =
    // 33, 200 / 3 = 66.
    EXPECT_EQ(pictures,
              (std::vector<QString>{QStringLiteral("Наложение центральных рисунков: 33%"),
                                    QStringLiteral("Наложение центральных рисунков: 66%"),
                                    QStringLiteral("Наложение центральных рисунков: 100%")}));
}

// ---- Sub-picture -------------------------------------------------------------

struct SubPictureCase {
    const char* name;
    int width, height;
    int32_t xPct, yPct;
    double offsetX, offsetY;
    bool final;
    // In target pixels, right and bottom excluded. It may reach beyond the image; the part outside
    // is cut off.
    raster::RectPx expected;
};

class SubPicture : public testing::TestWithParam<SubPictureCase> {};

TEST_P(SubPicture, AndsTheSubPictureIntoItsRectangle) {
    const SubPictureCase& c = GetParam();
    SealState s;
    Renderer r(s);
    QImage reference(c.width, c.height, QImage::Format_RGB32);
    // The same seal without the sub-picture, drawn at the same size and in the same mode, tells
    // what must remain outside the rectangle.
    r.drawSeal(reference, c.final);

    s.controls.useSubPicture = true;
    s.controls.subPicture = QImage(4, 4, QImage::Format_RGB32);
    s.controls.subPicture.fill(Qt::black);
    s.controls.subPictureWidthPct = c.xPct;
    s.controls.subPictureHeightPct = c.yPct;
    s.subPictureOffsetX = c.offsetX;
    s.subPictureOffsetY = c.offsetY;
    QImage target(c.width, c.height, QImage::Format_RGB32);
    r.drawSeal(target, c.final);

    const raster::RectPx& e = c.expected;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const bool inside = x >= e.left && x < e.right && y >= e.top && y < e.bottom;
            // Black ANDed with any colour is black, so the rectangle must be solid whatever the
            // seal has there.
            ASSERT_EQ(at(target, x, y), inside ? kBlack : at(reference, x, y)) << x << "," << y;
        }
}

// Percentages refer to the square field, whose side is the shorter side of the target, and the
// rectangle is centred before it is shifted. FiveMmRight: 5 mm at 25 pixels per mm moves 0 to 1000
// on to 125 to 1125. InPreviewToo: half of 200 is 100 wide, so 50 to 150, and -2 mm at 5 pixels
// per mm lifts it by 10. TallTargetDoubleSize: 400 pixels around (100, 150) give -100 to 300 and
// -50 to 350.
INSTANTIATE_TEST_SUITE_P(
    Pipeline, SubPicture,
    testing::Values(
        SubPictureCase{"WholeField", 1000, 1000, 100, 100, 0, 0, true, {0, 0, 1000, 1000}},
        SubPictureCase{"CentralQuarter", 1000, 1000, 50, 50, 0, 0, true, {250, 250, 750, 750}},
        SubPictureCase{"FiveMmRight", 1000, 1000, 100, 100, 5, 0, true, {125, 0, 1125, 1000}},
        SubPictureCase{"InPreviewToo", 200, 200, 50, 100, 0, -2, false, {50, -10, 150, 190}},
        SubPictureCase{"WideTarget", 300, 200, 100, 100, 0, 0, false, {50, 0, 250, 200}},
        SubPictureCase{
            "TallTargetDoubleSize", 200, 300, 200, 200, 0, 0, false, {-100, -50, 300, 350}}),
    [](const testing::TestParamInfo<SubPictureCase>& info) { return info.param.name; });

TEST(Pipeline, WhiteSubPictureLeavesTheSealAndEmptyOneToo) {
    SealState s;
    Renderer r(s);
    QImage reference(300, 300, QImage::Format_RGB32);
    r.drawSeal(reference, false);
    s.controls.useSubPicture = true;
    // A new QImage has undefined pixels, so equality with the reference also needs the renderer to
    // write the whole image.
    QImage target(300, 300, QImage::Format_RGB32);
    r.drawSeal(target, false); // no picture loaded
    EXPECT_EQ(target, reference);
    s.controls.subPicture = QImage(3, 3, QImage::Format_RGB32);
    // White has all colour bits set, so ANDing it in changes nothing.
    s.controls.subPicture.fill(Qt::white);
    r.drawSeal(target, false);
    EXPECT_EQ(target, reference);
}

// ---- Values no editor would produce ------------------------------------------

TEST(Pipeline, ExtremeValuesFinish) {
    // Huge, tiny and non-finite sizes from a damaged file must neither hang nor
    // crash; what they draw does not matter.
    const std::vector<void (*)(SealState&)> damage{
        [](SealState& s) { s.frameLine1 = 1e9; },
        [](SealState& s) {
            s.controls.pictureFrame = true;
            s.frameStyle.thickness = 1e9;
        },
        [](SealState& s) {
            s.controls.pictureFrame = true;
            s.frameStyle.pictureCount = INT32_MAX;
            s.radius = 1e7;
        },
        [](SealState& s) {
            setRectangle(s, 1e9, 1e9);
            s.controls.pictureFrame = true;
        },
        [](SealState& s) {
            // Comes first because it lays down the sides, one of which is then spoiled.
            setRectangle(s, 15, 10);
            s.outlineSides[2].x2 = std::numeric_limits<double>::quiet_NaN();
            s.controls.pictureFrame = true;
        },
        [](SealState& s) { s.radius = std::numeric_limits<double>::infinity(); },
        [](SealState& s) { s.centrePicWidthPct[1] = s.centrePicHeightPct[1] = INT32_MAX; },
        [](SealState& s) {
            s.centrePicAutoSize[1] = false;
            s.centrePicOffsetX[1] = -1e12;
        },
        [](SealState& s) {
            s.controls.useSubPicture = true;
            s.controls.subPicture = QImage(2, 2, QImage::Format_RGB32);
            s.controls.subPictureWidthPct = INT32_MIN;
            s.subPictureOffsetY = 1e15;
        },
    };
    for (size_t i = 0; i < damage.size(); ++i) {
        // A fresh state for each case keeps the damages from adding up.
        SealState s;
        damage[i](s);
        RecordingHost host;
        Renderer r(s, &host);
        QImage target(300, 300, raster::kFinalBitmapFormat);
        r.drawSeal(target, true);
        ASSERT_FALSE(host.statuses.empty()) << i;
        // An outline rejected early sends no status at all, so a closing empty one shows that the
        // drawing ran to its end.
        EXPECT_EQ(host.statuses.back(), QString()) << i;
    }
}

// A default QImage is 0 x 0, which gives a working size of 0. The final mode and the picture frame
// are chosen so that the longer path has to cope with it too.
TEST(Pipeline, NullTargetDrawsNothing) {
    SealState s;
    s.controls.pictureFrame = true;
    Renderer r(s);
    QImage target;
    r.drawSeal(target, true);
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(working(r).canvasPx, 0);
}

} // namespace
