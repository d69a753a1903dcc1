#include "render/bands.h"

#include "model/builtin_pictures.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include "support/recording_host.h"
#include "support/renderer_access.h"

#include "support/sample_designs.h"
#include "support/seal_images.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

using namespace morvi;
using testing_support::at;
using testing_support::internals;
using testing_support::RecordingHost;
using testing_support::setPolyline;
using testing_support::setRectangle;
using testing_support::white;
using testing_support::withinSeconds;
using testing_support::working;

namespace {

constexpr TColor kBlack = 0;

bool allWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != kWhite) return false;
    return true;
}

// A pattern of w x h pixels whose only ink is column `inkColumn` (-1: none).
QImage columnPattern(int w, int h, int inkColumn) {
    QImage image = makeMonoImage(w, h);
    if (inkColumn >= 0)
        for (int y = 0; y < h; ++y) image.setPixel(inkColumn, y, 1);
    return image;
}

QImage solidPattern(int w, int h) {
    QImage image = makeMonoImage(w, h);
    image.fill(1);
    return image;
}

// A renderer set up as the pipeline leaves it before the frame.
struct Bench {
    SealState s;
    RecordingHost host;
    Renderer r{s, &host};
    explicit Bench(double limit = 19) { working(r).depthLimit = limit; }
    QPoint px(const QImage& t, double x, double y) const {
        const int span = 2 * std::min(t.width() / 2, t.height() / 2);
        return {t.width() / 2 + s.mmtop(span, x), t.height() / 2 + s.mmtop(span, y)};
    }
    TColor atMm(const QImage& t, double x, double y) const {
        const QPoint p = px(t, x, y);
        return at(t, p.x(), p.y());
    }
};

// Runs of ink pixels along a straight pixel path.
int inkRuns(const QImage& image, QPoint from, QPoint step, int steps) {
    int runs = 0;
    bool inRun = false;
    for (int i = 0; i < steps; ++i) {
        const bool ink = at(image, from.x() + step.x() * i, from.y() + step.y() * i) != kWhite;
        if (ink && !inRun) ++runs;
        inRun = ink;
    }
    return runs;
}

// ---- Solid bands -------------------------------------------------------------

TEST(Bands, DefaultFrameIsFourEllipses) {
    Bench b;
    QImage t = white(1000, 1000);
    internals(b.r).lineit(b.s.controls.framePattern, 40, 0.4, 0.2, 0, 0.4, t, 0, false,
                          b.s.frameStyle, false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 1.0);
    // Ink from 19 to 18.6 mm (475..465 px), white to 18.2, ink to 18.0, white inside;
    // the same along the row and the column through the centre, either side.
    const std::vector<std::pair<int, TColor>> fromEdge{{24, kWhite}, {25, kBlack}, {34, kBlack},
                                                       {35, kWhite}, {44, kWhite}, {45, kBlack},
                                                       {49, kBlack}, {50, kWhite}, {499, kWhite}};
    for (const auto& [d, c] : fromEdge) {
        EXPECT_EQ(at(t, d, 500), c) << d;
        EXPECT_EQ(at(t, 999 - d, 500), c) << d;
        EXPECT_EQ(at(t, 500, d), c) << d;
        EXPECT_EQ(at(t, 500, 999 - d), c) << d;
    }
    EXPECT_TRUE(b.host.statuses.empty());
}

struct GapOnlyCase {
    uint8_t kind;
    bool whitesInside;
};

class GapOnly : public testing::TestWithParam<GapOnlyCase> {};

TEST_P(GapOnly, AdvancesByTheGap) {
    Bench b;
    if (GetParam().kind == kShapeRectangle) setRectangle(b.s, 15, 10);
    QImage t(200, 200, QImage::Format_RGB32);
    t.fill(Qt::black);
    working(b.r).depth = 2;
    internals(b.r).lineit(QImage(), 0, 0, 0, 2, 0.5, t, 0, false, b.s.frameStyle, false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 2.5);
    // On an ellipse the white ellipse of the outer line's inner edge is still drawn.
    EXPECT_EQ(at(t, 100, 100), GetParam().whitesInside ? kWhite : kBlack);
    EXPECT_EQ(at(t, 100 + b.s.mmtop(200, 16.5) - 1, 100),
              GetParam().whitesInside ? kWhite : kBlack);
    EXPECT_EQ(at(t, 100 + b.s.mmtop(200, 17.5), 100), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Bands, GapOnly,
                         testing::Values(GapOnlyCase{kShapeRectangle, false},
                                         GapOnlyCase{kShapeCircle, true}));

TEST(Bands, SolidPolygonBandLiesBetweenInsetOutlines) {
    Bench b;
    setRectangle(b.s, 15, 10);
    QImage t = white(1000, 1000);
    working(b.r).depth = 1;
    internals(b.r).lineit(QImage(), 0, 0.4, 0.2, 1, 0.4, t, 0x0000FF, false, b.s.frameStyle, false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 2.0);
    // Down the middle column from the top: white to 1 mm, red to 1.4, white to
    // 1.8, red to 2.0, white inside.
    const std::vector<std::pair<double, TColor>> depths{
        {0.9, kWhite},   {1.1, 0x0000FF}, {1.3, 0x0000FF}, {1.6, kWhite},
        {1.9, 0x0000FF}, {2.2, kWhite},   {5, kWhite}};
    for (const auto& [d, c] : depths) {
        EXPECT_EQ(b.atMm(t, 0, -10 + d), c) << d;
        EXPECT_EQ(b.atMm(t, 15 - d, 0), c) << d;
    }
    // The mitred corner is inked too.
    EXPECT_EQ(b.atMm(t, -15 + 1.2, -10 + 1.2), 0x0000FF);
}

TEST(Bands, InkColourStandsInForColourZero) {
    Bench b;
    b.s.inkColour = 0x00FF00;
    QImage t = white(200, 200);
    internals(b.r).lineit(QImage(), 0, 1, 0, 0, 0, t, 0, false, b.s.frameStyle, false);
    EXPECT_EQ(at(t, 100 - b.s.mmtop(200, 18.5), 100), 0x00FF00);
}

TEST(Bands, FrameThickerThanTheLimitIsDrawnLaterBandsSkipped) {
    Bench b(5); // a limit of 5 mm
    QImage t = white(200, 200);
    internals(b.r).lineit(QImage(), 0, 6, 0, 0, 0, t, 0, false, b.s.frameStyle, false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 6);
    EXPECT_EQ(at(t, 100 - b.s.mmtop(200, 16), 100), kBlack);

    const QImage before = t.copy();
    internals(b.r).lineit(QImage(), 0, 0.3, 0, 6, 0, t, 0x0000FF, false, b.s.frameStyle, false);
    internals(b.r).lineit(solidPattern(4, 4), 3, 0.3, 0, 6, 0, t, 0x0000FF, true, b.s.frameStyle,
                          false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 6);
    EXPECT_EQ(t, before);
}

TEST(Bands, KeepDepthLeavesTheDepth) {
    for (const uint8_t kind : {kShapeCircle, kShapeRectangle}) {
        Bench b;
        if (kind == kShapeRectangle) setRectangle(b.s, 15, 10);
        QImage t = white(200, 200);
        working(b.r).depth = 3;
        internals(b.r).lineit(QImage(), 0, 2, 0, 2.5, 0, t, 0x0000FF, false, b.s.frameStyle, true);
        EXPECT_DOUBLE_EQ(working(b.r).depth, 3);
        EXPECT_EQ(b.atMm(t, 0, (kind == kShapeRectangle ? -10 : -19) + 3.5), 0x0000FF);
    }
}

struct PastCentreCase {
    const char* name;
    uint8_t kind;
    double radiusX, radiusY, outer;
    raster::RectPx white; // the white ellipse's box, put right
};

class EllipseEdgePastTheCentre : public testing::TestWithParam<PastCentreCase> {};

TEST_P(EllipseEdgePastTheCentre, DrawsItsBoxTheRightWayRound) {
    // A frame wider than the outline: its inner edge has passed the centre, so
    // the white ellipse's box comes the wrong way round and the ellipse is drawn
    // in the box put right, as the platform draws it.
    const PastCentreCase& c = GetParam();
    Bench b;
    b.s.shapeKind = c.kind;
    b.s.radius = c.radiusX;
    b.s.radiusX = c.radiusX;
    b.s.radiusY = c.radiusY;
    QImage t = white(200, 200);
    internals(b.r).lineit(QImage(), 0, c.outer, 0, 0, 0, t, 0, false, b.s.frameStyle, false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, c.outer);
    const raster::RectPx& e = c.white;
    EXPECT_EQ(at(t, 100, 100), kWhite);
    EXPECT_EQ(at(t, e.left, 100), kWhite);
    EXPECT_EQ(at(t, e.left - 1, 100), kBlack);
    EXPECT_EQ(at(t, e.right - 1, 100), kWhite);
    EXPECT_EQ(at(t, e.right, 100), kBlack);
    EXPECT_EQ(at(t, 100, e.top), kWhite);
    EXPECT_EQ(at(t, 100, e.top - 1), kBlack);
    EXPECT_EQ(at(t, 100, e.bottom - 1), kWhite);
    EXPECT_EQ(at(t, 100, e.bottom), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, EllipseEdgePastTheCentre,
    testing::Values(
        // 19 - 25 = -6 mm: the box (130, 130, 70, 70), a disc of 30 px.
        PastCentreCase{"Circle", kShapeCircle, 19, 19, 25, {70, 70, 130, 130}},
        // 19 - 12 = 7 mm across, 10 - 12 = -2 mm down: (65, 110, 135, 90).
        PastCentreCase{"EllipseOneAxis", kShapeEllipse, 19, 10, 12, {65, 90, 135, 110}}),
    [](const testing::TestParamInfo<PastCentreCase>& info) { return info.param.name; });

struct UnknownKindCase {
    const char* name;
    uint8_t kind;
};

class UnknownOutlineKind : public testing::TestWithParam<UnknownKindCase> {};

TEST_P(UnknownOutlineKind, PictureBandDrawsNothingSolidBandFollowsTheSides) {
    // A kind no editor sets (a damaged file): a picture band has no way to be
    // drawn and only advances the depth; a solid band takes the sides.
    Bench b;
    setRectangle(b.s, 15, 10);
    b.s.shapeKind = GetParam().kind;
    QImage t = white(1000, 1000);
    internals(b.r).lineit(solidPattern(4, 4), 40, 1, 0, 0, 0, t, 0, true, b.s.frameStyle, false);
    EXPECT_TRUE(allWhite(t));
    EXPECT_DOUBLE_EQ(working(b.r).depth, 1);
    internals(b.r).lineit(QImage(), 0, 0.4, 0, 1, 0, t, 0, false, b.s.frameStyle, false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 1.4);
    EXPECT_EQ(b.atMm(t, 0, -10 + 1.2), kBlack);
    EXPECT_EQ(b.atMm(t, 0, -10 + 0.5), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Bands, UnknownOutlineKind,
                         testing::Values(UnknownKindCase{"None", kShapeNone},
                                         UnknownKindCase{"Six", 6}, UnknownKindCase{"Max", 255}),
                         [](const testing::TestParamInfo<UnknownKindCase>& info) {
                             return info.param.name;
                         });

// ---- Picture bands -----------------------------------------------------------

struct NothingCase {
    const char* name;
    uint8_t kind;
    double outer;
    QImage pattern;
    double radius;
    double advance;
};

class PictureBandDrawsNothing : public testing::TestWithParam<NothingCase> {};

TEST_P(PictureBandDrawsNothing, AndAdvancesOnlyItsThickness) {
    const NothingCase& c = GetParam();
    Bench b;
    if (c.kind == kShapeRectangle) setRectangle(b.s, 15, 10);
    b.s.radius = c.radius;
    QImage t = white(300, 300);
    internals(b.r).lineit(c.pattern, 40, c.outer, 0, 0, 0, t, 0, true, b.s.frameStyle, false);
    EXPECT_TRUE(allWhite(t));
    EXPECT_DOUBLE_EQ(working(b.r).depth, c.advance);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, PictureBandDrawsNothing,
    testing::Values(
        NothingCase{"ThicknessZeroCircle", kShapeCircle, 0, builtinBandPattern(), 19, 0},
        NothingCase{"ThicknessZeroRectangle", kShapeRectangle, 0, builtinBandPattern(), 19, 0},
        NothingCase{"NullPatternCircle", kShapeCircle, 1.5, QImage(), 19, 1.5},
        NothingCase{"NullPatternRectangle", kShapeRectangle, 1.5, QImage(), 19, 1.5},
        NothingCase{"ZeroWidePattern", kShapeCircle, 1.5, QImage(0, 5, QImage::Format_Mono), 19,
                    1.5},
        NothingCase{"BlankPattern", kShapeRectangle, 1.5, columnPattern(8, 4, -1), 19, 1.5},
        NothingCase{"CircleOfNoSize", kShapeCircle, 1.5, builtinBandPattern(), 0, 1.5}),
    [](const testing::TestParamInfo<NothingCase>& info) { return info.param.name; });

struct RepeatCase {
    const char* name;
    bool perSide;
    std::vector<int> runs; // top, right, bottom, left
};

class RectangleRepeats : public testing::TestWithParam<RepeatCase> {};

TEST_P(RectangleRepeats, ShareOutOrRepeatPerSide) {
    // Outer edge 30 x 20 mm, count 40: shared out by length, 12, 8, 12 and 8;
    // per side, 40 on each. The pattern's ink is one middle column, so each
    // repetition is one run of ink along a line 0.1 mm inside the outer edge.
    Bench b;
    setRectangle(b.s, 15, 10);
    TBandStyle style = b.s.frameStyle;
    style.perSide = GetParam().perSide;
    QImage t = white(1000, 1000);
    internals(b.r).lineit(columnPattern(10, 4, 5), 40, 1, 0, 0, 0, t, 0, true, style, false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 1);
    const int d = b.s.mmtop(1000, 9.9), e = b.s.mmtop(1000, 14.9);
    const std::vector<int> runs{
        inkRuns(t, {0, 500 - d}, {1, 0}, 1000), inkRuns(t, {500 + e, 0}, {0, 1}, 1000),
        inkRuns(t, {0, 500 + d}, {1, 0}, 1000), inkRuns(t, {500 - e, 0}, {0, 1}, 1000)};
    EXPECT_EQ(runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Bands, RectangleRepeats,
                         testing::Values(RepeatCase{"SharedOut", false, {12, 8, 12, 8}},
                                         RepeatCase{"PerSide", true, {40, 40, 40, 40}}),
                         [](const testing::TestParamInfo<RepeatCase>& info) {
                             return info.param.name;
                         });

TEST(Bands, OuterEdgeOfAnUnevenPictureBandIsNotMitred) {
    for (const bool even : {true, false}) {
        Bench b;
        setRectangle(b.s, 15, 10);
        TBandStyle style = b.s.frameStyle;
        style.even = even;
        QImage t = white(1000, 1000);
        internals(b.r).lineit(solidPattern(5, 5), 10, 1, 0, 0, 0, t, 0, true, style, false);
        // The outer corner square is covered only when the outer edge is mitred;
        // the inner edge is mitred either way.
        EXPECT_EQ(b.atMm(t, -14.6, -9.6), even ? kBlack : kWhite);
        EXPECT_EQ(b.atMm(t, -13.9, -9.5), kBlack);
        EXPECT_EQ(b.atMm(t, -14.5, -8.9), kBlack);
        EXPECT_EQ(b.atMm(t, -13.5, -8.5), kWhite);
    }
}

TEST(Bands, PatternStandsWithItsTopOutwards) {
    // The built-in triangle has its base at the bottom: the band is dense at its
    // inner edge and sparse at its outer edge, on polygons and on circles alike.
    for (const uint8_t kind : {kShapeRectangle, kShapeCircle}) {
        Bench b;
        if (kind == kShapeRectangle) setRectangle(b.s, 15, 10);
        QImage t = white(1000, 1000);
        internals(b.r).lineit(builtinBandPattern(), 40, 2, 0, 0, 0, t, 0, true, b.s.frameStyle,
                              false);
        const double edge = kind == kShapeRectangle ? 10 : 19;
        const int outerRow = 500 - b.s.mmtop(1000, edge - 0.1);
        const int innerRow = 500 - b.s.mmtop(1000, edge - 1.9);
        int outerInk = 0, innerInk = 0;
        for (int x = 450; x < 550; ++x) {
            outerInk += at(t, x, outerRow) == kBlack ? 1 : 0;
            innerInk += at(t, x, innerRow) == kBlack ? 1 : 0;
        }
        EXPECT_GT(innerInk, 75) << int(kind);
        EXPECT_LT(outerInk, 25) << int(kind);
        EXPECT_GT(outerInk, 0) << int(kind);
    }
}

TEST(Bands, PictureEllipseBandStaysInItsRing) {
    Bench b;
    QImage t = white(1000, 1000);
    internals(b.r).lineit(solidPattern(6, 6), 40, 1.5, 0, 0, 0, t, 0x0000FF, true, b.s.frameStyle,
                          false);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 1.5);
    // All ink between 17.5 and 19 mm (437.5 and 475 px), give or take a pixel.
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            const double r = std::hypot(x - 500, y - 500);
            const TColor c = at(t, x, y);
            if (r > 477 || r < 435) {
                ASSERT_EQ(c, kWhite) << x << "," << y;
            }
            if (r < 472 && r > 440) {
                ASSERT_EQ(c, 0x0000FF) << x << "," << y;
            }
        }
    // The path: one point per pixel around 19 mm, closed and wrapped.
    EXPECT_GT(working(b.r).pathLast, 2300);
    EXPECT_LE(working(b.r).pathLast, 2990);
    EXPECT_EQ(working(b.r).path(working(b.r).pathLast).angle, 0);
    EXPECT_EQ(working(b.r).path(-1).angle, working(b.r).path(working(b.r).pathLast - 1).angle);
    EXPECT_EQ(working(b.r).path(working(b.r).pathLast + 1).angle, working(b.r).path(1).angle);
}

TEST(Bands, CountZeroStretchesTheFirstColumn) {
    for (const uint8_t kind : {kShapeRectangle, kShapeCircle}) {
        for (const int column : {0, 3}) {
            Bench b;
            if (kind == kShapeRectangle) setRectangle(b.s, 15, 10);
            QImage t = white(400, 400);
            internals(b.r).lineit(columnPattern(8, 4, column), 0, 1, 0, 0, 0, t, 0, true,
                                  b.s.frameStyle, false);
            const double edge = kind == kShapeRectangle ? 10 : 19;
            // Along the top of the band: all ink when column 0 is ink, none otherwise.
            const int row = 200 - b.s.mmtop(400, edge - 0.5);
            int ink = 0;
            for (int x = 180; x < 220; ++x) ink += at(t, x, row) == kBlack ? 1 : 0;
            EXPECT_EQ(ink, column == 0 ? 40 : 0) << int(kind) << " " << column;
        }
    }
}

TEST(Bands, EllipticalBandLongerThanThePathTableStopsAtItsEnd) {
    // A 200 mm circle in a 20 mm field on 2800 pixels: 1257 mm around, 140
    // pixels per mm, so one path point for every 0.01 mm step, 125,700 of them.
    Bench b;
    b.s.sealSizeMm = 20;
    b.s.radius = 200;
    QImage t = white(2800, 2800);
    internals(b.r).lineit(builtinBandPattern(), 40, 0.01, 0, 0, 0, t, 0, true, b.s.frameStyle,
                          false);
    EXPECT_EQ(working(b.r).pathLast, kMaxPathIndex - 1);
    EXPECT_EQ(working(b.r).path(working(b.r).pathLast).angle, 0);
    EXPECT_DOUBLE_EQ(working(b.r).depth, 0.01);
}

TEST(Bands, FinalPictureBandReportsGrowingPercentages) {
    Bench b;
    working(b.r).finalRender = true;
    working(b.r).progressPrefix = QStringLiteral("Наложение рамки: ");
    QImage t = white(300, 300);
    internals(b.r).lineit(builtinBandPattern(), 40, 1.5, 0, 0, 0, t, 0, true, b.s.frameStyle,
                          false);
    ASSERT_FALSE(b.host.statuses.empty());
    EXPECT_EQ(b.host.statuses.back(), QStringLiteral("Наложение рамки: 100%"));
    EXPECT_EQ(working(b.r).progressDone, working(b.r).progressTotal);
    EXPECT_EQ(working(b.r).progressTotal, working(b.r).pathLast * b.s.mmtop(300, 1.5));
    for (size_t i = 1; i < b.host.statuses.size(); ++i)
        EXPECT_NE(b.host.statuses[i], b.host.statuses[i - 1]);

    // Off the target, the cells are counted without being drawn.
    Bench off;
    setRectangle(off.s, 100, 100); // far outside the 40 mm field
    working(off.r).finalRender = true;
    working(off.r).progressPrefix = QStringLiteral("Наложение рамки: ");
    QImage small = white(20, 20);
    internals(off.r).lineit(builtinBandPattern(), 40, 1.5, 0, 0, 0, small, 0, true,
                            off.s.frameStyle, false);
    EXPECT_TRUE(allWhite(small));
    EXPECT_EQ(working(off.r).progressDone, working(off.r).progressTotal);
    EXPECT_EQ(off.host.statuses.back(), QStringLiteral("Наложение рамки: 100%"));
}

TEST(Bands, PolygonPictureBandCountsUnitsByTheWholeOutlineAndBySides) {
    // Outer edge 30.016 x 20 mm at 25 px/mm: the total counts
    // mmtop(1.5 x 100.032 mm) = 3751 columns, the sides draw 1126 + 750 + 1126 +
    // 750 = 3752; 25 rows each.
    Bench b;
    setRectangle(b.s, 15.008, 10);
    working(b.r).finalRender = true;
    working(b.r).progressPrefix = QStringLiteral("Наложение рамки: ");
    QImage t = white(1000, 1000);
    internals(b.r).lineit(builtinBandPattern(), 40, 1, 0, 0, 0, t, 0, true, b.s.frameStyle, false);
    EXPECT_EQ(working(b.r).progressTotal, 3751 * 25);
    EXPECT_EQ(working(b.r).progressDone, 3752 * 25);
    EXPECT_EQ(b.host.statuses.back(), QStringLiteral("Наложение рамки: 100%"));
}

// ---- Cells off the target ----------------------------------------------------

struct CropCase {
    const char* name;
    void (*setUp)(SealState&);
    bool tall; // the larger target is 400 x 1000 instead of 1000 x 400
};

class CroppedTarget : public testing::TestWithParam<CropCase> {};

TEST_P(CroppedTarget, ShowsThePixelsOfTheWholeBand) {
    // Both targets have a span of 400 pixels, so the 400 x 400 one shows the
    // middle of the larger one, shifted by 300 pixels. The outline reaches past
    // the small target but lies inside the large one: the cells the small one
    // leaves out must be exactly those it cannot show.
    const CropCase& c = GetParam();
    struct Run {
        QImage image;
        int32_t total, done;
    };
    const auto draw = [&](int w, int h, bool even) {
        Bench b;
        c.setUp(b.s);
        working(b.r).finalRender = true;
        TBandStyle style = b.s.frameStyle;
        style.even = even;
        QImage t = white(w, h);
        internals(b.r).lineit(builtinBandPattern(), 7, 2.5, 0, 0, 0, t, 0x0000FF, true, style,
                              false);
        return Run{t, working(b.r).progressTotal, working(b.r).progressDone};
    };
    for (const bool even : {true, false}) {
        const Run large = c.tall ? draw(400, 1000, even) : draw(1000, 400, even);
        const Run small = draw(400, 400, even);
        const QImage middle =
            c.tall ? large.image.copy(0, 300, 400, 400) : large.image.copy(300, 0, 400, 400);
        EXPECT_FALSE(allWhite(small.image));
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                ASSERT_EQ(at(small.image, x, y), at(middle, x, y)) << x << "," << y << " " << even;
        EXPECT_EQ(small.total, large.total);
        EXPECT_EQ(small.done, large.done);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, CroppedTarget,
    testing::Values(CropCase{"WideRectangle", [](SealState& s) { setRectangle(s, 30, 15); }, false},
                    CropCase{"TallRectangle", [](SealState& s) { setRectangle(s, 15, 30); }, true},
                    CropCase{"WideTriangle",
                             [](SealState& s) {
                                 s.shapeKind = kShapePolyline;
                                 s.sideCount = 3;
                                 s.outlineSides[1] = {-30, -15, 30, -12};
                                 s.outlineSides[2] = {30, -12, -5, 19};
                                 s.outlineSides[3] = {-5, 19, -30, -15};
                             },
                             false},
                    CropCase{"TallTriangle",
                             [](SealState& s) {
                                 s.shapeKind = kShapePolyline;
                                 s.sideCount = 3;
                                 s.outlineSides[1] = {-15, -30, -12, 30};
                                 s.outlineSides[2] = {-12, 30, 19, -5};
                                 s.outlineSides[3] = {19, -5, -15, -30};
                             },
                             true},
                    CropCase{"WideEllipse",
                             [](SealState& s) {
                                 s.shapeKind = kShapeEllipse;
                                 s.radiusX = 30;
                                 s.radiusY = 17;
                             },
                             false},
                    CropCase{"TallEllipse",
                             [](SealState& s) {
                                 s.shapeKind = kShapeEllipse;
                                 s.radiusX = 17;
                                 s.radiusY = 30;
                             },
                             true}),
    [](const testing::TestParamInfo<CropCase>& info) { return info.param.name; });

// ---- Thick bands: cells in one place, time bounded ----------------------------

// The picture band on a polygonal outline drawn the plain way: every cell of
// every side, one by one, as fillQuadPx. Returns the progress units counted.
int64_t cellByCell(const SealState& s, const QImage& pattern, int32_t count, double outer,
                   const TBandStyle& style, QImage& target, TColor colour) {
    const int32_t n = s.sideCount;
    const int32_t halfW = target.width() / 2, halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    SideArray in{}, out{};
    getline(s.outlineSides, n, false, outer, in);
    getline(in, n, !style.even, -outer, out);
    const int64_t rows = s.mmtop(span, outer);
    double total = 0;
    for (int32_t i = 1; i <= n; ++i)
        total += std::hypot(out[i].x2 - out[i].x1, out[i].y2 - out[i].y1);
    const auto lerp = [](int32_t a, int32_t b, int64_t k, int64_t m) {
        return static_cast<int32_t>(a + (int64_t{b} - a) * k / m);
    };
    int64_t units = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const double length = std::hypot(out[i].x2 - out[i].x1, out[i].y2 - out[i].y1);
        const int64_t cols = s.mmtop(span, 1.5 * length);
        const QPoint i1 = bandPixel(s, {in[i].x1, in[i].y1}, halfW, halfH);
        const QPoint i2 = bandPixel(s, {in[i].x2, in[i].y2}, halfW, halfH);
        const QPoint o1 = bandPixel(s, {out[i].x1, out[i].y1}, halfW, halfH);
        const QPoint o2 = bandPixel(s, {out[i].x2, out[i].y2}, halfW, halfH);
        const int64_t repeats =
            style.perSide ? count : static_cast<int64_t>(std::nearbyint(length / total * count));
        const auto point = [&](QPoint a, QPoint b, int64_t k, int64_t m) {
            return QPoint(lerp(a.x(), b.x(), k, m), lerp(a.y(), b.y(), k, m));
        };
        for (int64_t c = 0; c < cols; ++c) {
            const int64_t srcX = (pattern.width() * repeats - 1) * c / cols % pattern.width();
            const QPoint ic = point(i1, i2, c, cols), ic1 = point(i1, i2, c + 1, cols);
            const QPoint oc = point(o1, o2, c, cols), oc1 = point(o1, o2, c + 1, cols);
            for (int64_t r = 0; r < rows; ++r, ++units) {
                const int64_t srcY = pattern.height() * (rows - r - 1) / rows;
                if (at(pattern, static_cast<int>(srcX), static_cast<int>(srcY)) == kWhite) continue;
                const QPoint a = point(ic, oc, r, rows), b = point(ic1, oc1, r, rows);
                const QPoint c2 = point(ic1, oc1, r + 1, rows), d = point(ic, oc, r + 1, rows);
                fillQuadPx(a.x(), a.y(), b.x(), b.y(), c2.x(), c2.y(), d.x(), d.y(), target,
                           colour);
            }
        }
    }
    return units;
}

// A pattern with ink scattered over its rows and columns.
QImage scatteredPattern() {
    QImage image = makeMonoImage(13, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 13; ++x)
            if ((x * 7 + y * 3) % 5 == 0) image.setPixel(x, y, 1);
    return image;
}

struct ThickBandCase {
    const char* name;
    std::vector<TSide> sides;
    double outer;
    int32_t count = 9;
};

class ThickPolygonBand : public testing::TestWithParam<ThickBandCase> {};

TEST_P(ThickPolygonBand, DrawsTheSamePixelsAsEveryCellOneByOne) {
    // Insets that pass the centre fold a thick band over itself, so that whole
    // runs of cells land in one place; drawn once each, they must leave the
    // pixels and the progress units of the plain cell-by-cell drawing.
    const ThickBandCase& c = GetParam();
    for (const QImage& pattern : {builtinBandPattern(), scatteredPattern(), columnPattern(2, 7, 1)})
        for (const int variant : {0, 1, 2, 3}) {
            Bench b;
            setPolyline(b.s, c.sides);
            TBandStyle style = b.s.frameStyle;
            style.even = (variant & 1) != 0;
            style.perSide = (variant & 2) != 0;
            const int32_t count = c.count + variant;
            QImage drawn = white(120, 90);
            working(b.r).finalRender = true;
            internals(b.r).lineit(pattern, count, c.outer, 0, 0, 0, drawn, 0x0000FF, true, style,
                                  false);
            QImage plain = white(120, 90);
            const int64_t units = cellByCell(b.s, pattern, count, c.outer, style, plain, 0x0000FF);
            ASSERT_EQ(drawn, plain) << "variant " << variant;
            EXPECT_EQ(working(b.r).progressDone, units);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ThickPolygonBand,
    testing::Values(
        ThickBandCase{"OneSide", {{-10, -5, 10, 5}}, 300},
        ThickBandCase{"OneSideThroughTheCentre", {{0, 0, 10, 3}}, 120},
        ThickBandCase{"TwoSides", {{-10, -5, 10, 5}, {10, 5, -3, 12}}, 60},
        ThickBandCase{"Spike", {{-15, 0, 15, 0.3}, {15, 0.3, -15, 0.6}, {-15, 0.6, -15, 0}}, 25},
        ThickBandCase{
            "Square", {{-8, -8, 8, -8}, {8, -8, 8, 8}, {8, 8, -8, 8}, {-8, 8, -8, -8}}, 40},
        // Three columns in one place, of 38 pictures in four columns: a pattern
        // two columns wide skips columns, and the third cell of the run shows
        // one that the first two do not.
        ThickBandCase{"TinySide", {{1.1, -1.03, 0.36, -0.3}}, 1.27, 38}),
    [](const testing::TestParamInfo<ThickBandCase>& info) { return info.param.name; });

struct HugeThicknessCase {
    const char* name;
    std::function<void(SealState&)> outline;
};

class HugeThickness : public testing::TestWithParam<HugeThicknessCase> {};

TEST_P(HugeThickness, PictureFrameRendersInBoundedTime) {
    // Typed or read, a thickness far beyond the seal used to walk up to 2^31
    // rows of cells one by one.
    for (const double thickness : {2147483648.0, 1e18, 2.7e27, 1e300}) {
        auto s = testing_support::makeDesign(testing_support::pictureFrameSeal);
        GetParam().outline(*s);
        s->frameStyle.thickness = thickness;
        for (const QImage& pattern : {builtinBandPattern(), solidPattern(8, 8)}) {
            s->controls.framePattern = pattern;
            Renderer r(*s);
            QImage t = white(1000, 1000);
            RenderResult result;
            withinSeconds(20, std::string(GetParam().name) + " " + std::to_string(thickness),
                          [&] { result = r.drawSeal(t, true); });
            EXPECT_TRUE(result.sealCreated);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, HugeThickness,
    testing::Values(HugeThicknessCase{"Circle", [](SealState&) {}},
                    HugeThicknessCase{"Ellipse",
                                      [](SealState& s) {
                                          s.shapeKind = kShapeEllipse;
                                          s.radiusX = 19;
                                          s.radiusY = 10;
                                      }},
                    HugeThicknessCase{"PolylineOfOneSide",
                                      [](SealState& s) {
                                          setPolyline(s, {{-10, -5, 10, 5}});
                                      }},
                    HugeThicknessCase{"PolylineOfTwoSides",
                                      [](SealState& s) {
                                          setPolyline(s, {{-10, -5, 10, 5}, {10, 5, -3, 12}});
                                      }},
                    HugeThicknessCase{
                        "Triangle",
                        [](SealState& s) { testing_support::setRegularPolygon(s, 3, 15); }}),
    [](const testing::TestParamInfo<HugeThicknessCase>& info) { return info.param.name; });

struct SolidBandCase {
    const char* name;
    std::function<void(SealState&)> outline;
    double insideMm; // every point this near the centre lies inside the outline
};

class OutsizedSolidBand : public testing::TestWithParam<SolidBandCase> {};

TEST_P(OutsizedSolidBand, InksAllOfTheSealInside) {
    // A frame of a solid pattern far thicker than an ellipse covers all of
    // it, its columns meeting at the centre, however coarse its cells are
    // drawn: thousands of times more than the bitmap can show, they must still
    // leave no gap.
    for (const double thickness : {1e12, 1e18}) {
        auto s = testing_support::makeDesign(testing_support::pictureFrameSeal);
        GetParam().outline(*s);
        s->centrePicShown = {};
        s->frameStyle.thickness = thickness;
        s->controls.framePattern = solidPattern(8, 8);
        for (const int size : {140, 1000}) {
            Renderer r(*s);
            QImage t = white(size, size);
            withinSeconds(60, std::string(GetParam().name) + " " + std::to_string(size),
                          [&] { r.drawSeal(t, true); });
            const double pxPerMm = size / 40.0;
            const double inside = GetParam().insideMm * pxPerMm;
            int gaps = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const double dx = x - size / 2, dy = y - size / 2;
                    if (dx * dx + dy * dy <= inside * inside && at(t, x, y) == kWhite) ++gaps;
                }
            EXPECT_EQ(gaps, 0) << GetParam().name << " " << thickness << " at " << size;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, OutsizedSolidBand,
                         testing::Values(SolidBandCase{"Circle", [](SealState&) {}, 18},
                                         SolidBandCase{"Ellipse",
                                                       [](SealState& s) {
                                                           s.shapeKind = kShapeEllipse;
                                                           s.radiusX = 19;
                                                           s.radiusY = 10;
                                                       },
                                                       9}),
                         [](const testing::TestParamInfo<SolidBandCase>& info) {
                             return info.param.name;
                         });

TEST(Bands, PolyAndPoly2FillQuadrilaterals) {
    QImage t = white(10, 10);
    fillQuadPx(1, 1, 4, 1, 4, 3, 1, 3, t, 0x0000FF);
    EXPECT_EQ(at(t, 1, 1), 0x0000FF);
    EXPECT_EQ(at(t, 4, 3), 0x0000FF);
    EXPECT_EQ(at(t, 5, 3), kWhite);
    EXPECT_EQ(at(t, 0, 0), kWhite);

    SealState s;
    QImage u = white(40, 40); // 1 mm per pixel
    fillQuadMm(u, kBlack, s, {-2, -2}, {2, -2}, {2, 2}, {-2, 2}, 20, 20);
    EXPECT_EQ(at(u, 18, 18), kBlack);
    EXPECT_EQ(at(u, 22, 22), kBlack);
    EXPECT_EQ(at(u, 23, 22), kWhite);
    EXPECT_EQ(bandPixel(s, {1e12, -1e12}, 20, 20), QPoint(INT32_MAX, INT32_MIN + 20));
}

} // namespace
