/*
 * Checks how ring text finds its place: first the index arithmetic as pure functions over tables
 * of cases, then the paths along ellipses and straight sides, then rings laid out by the renderer,
 * and last designs with damaged values. A path is a list of points numbered from 0; glyphs get
 * indices on it, which are wrapped onto it. Lengths are in millimetres, y grows downwards, and the
 * renderer fixture works at 25 pixels per millimetre. Tests that call circleit directly fill the
 * character tables and set the depth first, because circleit lays out what it finds there and
 * moves the depth on.
 */
#include "render/renderer.h"
#include "render/ring_path.h"
#include "render/text_layout.h"

#include "support/gui_test_environment.h"
#include "support/renderer_access.h"
#include "support/rich_texts.h"

#include "support/recording_host.h"

#include "support/sample_designs.h"
#include "support/seal_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace morvi;
using testing_support::inkBox;
using testing_support::internals;
using testing_support::RecordingHost;
using testing_support::richText;
using testing_support::setPolyline;
using testing_support::setRectangle;
using testing_support::working;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr QRgb kWhiteRgb = 0xFFFFFFFF;

// How far angle a is from b, whole turns left out.
double turnsApart(double a, double b) {
    // remainder brings the difference into -pi to pi, so angles of 0.001 and 2 * pi - 0.001 come
    // out 0.002 apart, and pi and -pi count as equal.
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

struct Centroid {
    double x = 0, y = 0;
    int count = 0;
};

Centroid centroidOf(const QImage& img, QRgb colour) {
    Centroid c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour) c.x += x, c.y += y, ++c.count;
    // Without a match the centre stays at 0, 0 and count at 0; callers check count before using
    // the position.
    if (c.count) c.x /= c.count, c.y /= c.count;
    return c;
}

} // namespace

// ---- Pure index arithmetic ---------------------------------------------------------

struct WrapCase {
    // Wider than the result because an index is worked out before it is wrapped and may lie far
    // outside 32 bits, as 30000000000 does in the table.
    int64_t index;
    int32_t last;
    int32_t wrapped;
};

class WrapPathIndexTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapPathIndexTest, OntoThePath) {
    EXPECT_EQ(wrapPathIndex(GetParam().index, GetParam().last), GetParam().wrapped);
}

// An index from 0 to last stays as it is, so 1000 remains 1000. Others are taken modulo last, not
// last + 1: 1001 gives 1, 2000 gives 0, and -2500 leaves -500, which is lifted by 1000 to 500. In
// the 64-bit case 30000000000 modulo 7 is 5.
INSTANTIATE_TEST_SUITE_P(
    Indices, WrapPathIndexTest,
    testing::Values(WrapCase{.index = -3, .last = 1000, .wrapped = 997},
                    WrapCase{.index = 1000, .last = 1000, .wrapped = 1000},
                    WrapCase{.index = 1001, .last = 1000, .wrapped = 1},
                    WrapCase{.index = 0, .last = 1000, .wrapped = 0},
                    WrapCase{.index = 2000, .last = 1000, .wrapped = 0},
                    WrapCase{.index = -1000, .last = 1000, .wrapped = 0},
                    WrapCase{.index = -2500, .last = 1000, .wrapped = 500},
                    WrapCase{.index = 5, .last = 1, .wrapped = 0},
                    WrapCase{.index = INT64_C(30000000000), .last = 7, .wrapped = 5}));

struct RunCase {
    const char* name;
    // Glyph widths in millimetres, in reading order. The result has one index per width, or is
    // empty when nothing can be placed.
    std::vector<double> widths;
    // True when the run's ends are the outer edges of its first and last glyph; false when the
    // first glyph is centred on from.
    bool edgeStart;
    // from may be larger than to, which lays the run backwards, and either may lie outside the
    // path.
    int32_t from, to, last;
    // Path length in millimetres. With last it gives the scale for natural spacing: 1000 points
    // over 100 mm are 10 points per mm.
    double length;
    bool autoDistribute;
    double spacing;
    // Per cent of last, of either sign, added before the index is wrapped.
    int32_t offsetPct;
    std::vector<int32_t> indices;
};

class RunIndicesTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunIndicesTest, IndexOfEachCharacter) {
    const RunCase& c = GetParam();
    // Indices are compared exactly, so the table fixes the rounding too. With natural spacing
    // three 1 mm glyphs and two 0.2 mm gaps take 34 points around 20, from 3 to 37. That span is
    // shared by width, 11.33 points each, and the centres 8.67, 20 and 31.33 round to 9, 20 and
    // 31.
    EXPECT_EQ(runIndices(c.widths, c.edgeStart, c.from, c.to, c.last, c.length, c.autoDistribute,
                         c.spacing, c.offsetPct),
              c.indices);
}

// With auto distribution each glyph gets a part of the span in proportion to its width and sits at
// that part's middle: widths 1 and 3 over 0 to 400 get 100 and 300 points, hence 50 and 250.
// Without an edge start the run moves back by half its first part: 100 and 300 become 0 and 200.
// The offset comes last: 25 % of 2000 is 500, so 100 becomes 600, while -25 % gives -400, wrapped
// to 1600. No glyphs, no width, no length or fewer than two points give an empty result.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunIndicesTest,
    testing::Values(
        // Shares in proportion to the widths, edges on the ends.
        RunCase{.name = "ProportionalShares",
                .widths = {1, 3},
                .edgeStart = true,
                .from = 0,
                .to = 400,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {50, 250}},
        RunCase{.name = "OneCharEdgeStartCentred",
                .widths = {2},
                .edgeStart = true,
                .from = 100,
                .to = 200,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {150}},
        RunCase{.name = "OneCharNoEdgeStartOnFrom",
                .widths = {2},
                .edgeStart = false,
                .from = 100,
                .to = 200,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {100}},
        RunCase{.name = "NoEdgeStartHalfFirstEarlier",
                .widths = {1, 1},
                .edgeStart = false,
                .from = 0,
                .to = 400,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {0, 200}},
        RunCase{.name = "BackwardsFirstAtHigherIndex",
                .widths = {1, 1, 2},
                .edgeStart = true,
                .from = 400,
                .to = 0,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {350, 250, 100}},
        RunCase{.name = "NegativeIndicesWrap",
                .widths = {1, 1},
                .edgeStart = true,
                .from = 100,
                .to = -300,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {0, 800}},
        // Natural length: 1 + 1 + 1 mm and two gaps of 0.2 mm at 10 points per mm
        // around the middle 20, whatever the caller's span.
        RunCase{.name = "NaturalLength10To30",
                .widths = {1, 1, 1},
                .edgeStart = true,
                .from = 10,
                .to = 30,
                .last = 1000,
                .length = 100,
                .autoDistribute = false,
                .spacing = 0.2,
                .offsetPct = 0,
                .indices = {9, 20, 31}},
        RunCase{.name = "NaturalLength0To40",
                .widths = {1, 1, 1},
                .edgeStart = true,
                .from = 0,
                .to = 40,
                .last = 1000,
                .length = 100,
                .autoDistribute = false,
                .spacing = 0.2,
                .offsetPct = 0,
                .indices = {9, 20, 31}},
        RunCase{.name = "NaturalLengthEqualIndicesRunBackwards",
                .widths = {1, 1, 1},
                .edgeStart = true,
                .from = 20,
                .to = 20,
                .last = 1000,
                .length = 100,
                .autoDistribute = false,
                .spacing = 0.2,
                .offsetPct = 0,
                .indices = {31, 20, 9}},
        // The offset moves every glyph by offset% of the path, truncated toward zero.
        RunCase{.name = "Offset25Percent",
                .widths = {1},
                .edgeStart = true,
                .from = 0,
                .to = 200,
                .last = 2000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 25,
                .indices = {600}},
        RunCase{.name = "OffsetMinus25Percent",
                .widths = {1},
                .edgeStart = true,
                .from = 0,
                .to = 200,
                .last = 2000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = -25,
                .indices = {1600}},
        RunCase{.name = "Offset33PercentTruncates",
                .widths = {1},
                .edgeStart = true,
                .from = 0,
                .to = 0,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 33,
                .indices = {330}},
        RunCase{.name = "OffsetMinus33PercentTruncates",
                .widths = {1},
                .edgeStart = true,
                .from = 0,
                .to = 0,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = -33,
                .indices = {670}},
        RunCase{.name = "Empty",
                .widths = {},
                .edgeStart = true,
                .from = 0,
                .to = 100,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {}},
        RunCase{.name = "SinglePointPath",
                .widths = {1},
                .edgeStart = true,
                .from = 0,
                .to = 0,
                .last = 0,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {}},
        RunCase{.name = "NoPath",
                .widths = {1},
                .edgeStart = true,
                .from = 0,
                .to = 0,
                .last = -1,
                .length = 0,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {}},
        RunCase{.name = "PathOfNoLength",
                .widths = {1},
                .edgeStart = true,
                .from = 0,
                .to = 10,
                .last = 1000,
                .length = 0,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {}},
        RunCase{.name = "NoWidthAtAll",
                .widths = {0, 0},
                .edgeStart = true,
                .from = 0,
                .to = 10,
                .last = 1000,
                .length = 100,
                .autoDistribute = true,
                .spacing = 0,
                .offsetPct = 0,
                .indices = {}}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

struct RingRunsCase {
    const char* name;
    // Picks the function under test. polygonRuns takes neither length nor autoDistribute, so these
    // two have no effect in polygon rows.
    bool ellipse;
    int32_t last;
    // wt and wb are the total widths of the upper and the lower text in millimetres.
    double length, wt, wb;
    bool hasUpper, hasLower, autoDistribute;
    // The run of an absent text is still listed; it is empty, with its from equal to its to.
    RingRuns runs;
};

class RingRunsTest : public testing::TestWithParam<RingRunsCase> {};

TEST_P(RingRunsTest, IndexTables) {
    const RingRunsCase& c = GetParam();
    const RingRuns runs = c.ellipse ? ellipseRuns(c.last, c.length, c.wt, c.wb, c.hasUpper,
                                                  c.hasLower, c.autoDistribute)
                                    : polygonRuns(c.last, c.wt, c.wb, c.hasUpper, c.hasLower);
    EXPECT_EQ(runs, c.runs);
}

// On the ellipse index 0 is the bottom and 500 the top. With widths 30 and 10 the lower text gets
// a quarter of the 1000 points, centred on the bottom: 125 back to -125; the upper one gets the
// rest, 125 to 875. In natural spacing 10 points per mm give the lower text 100 points around 0
// and the upper one 300 around 500. A polygon's path begins at the start of its first side, so
// there the texts start from opposite ends and meet: 0 to 750 and 1000 back to 750.
INSTANTIATE_TEST_SUITE_P(
    Tables, RingRunsTest,
    testing::Values(
        // The ring shared in proportion; the lower run backwards through the bottom.
        RingRunsCase{.name = "EllipseAutoBoth",
                     .ellipse = true,
                     .last = 1000,
                     .length = 100,
                     .wt = 30,
                     .wb = 10,
                     .hasUpper = true,
                     .hasLower = true,
                     .autoDistribute = true,
                     .runs = {.edgeStart = true,
                              .lowerFrom = 125,
                              .lowerTo = -125,
                              .upperFrom = 125,
                              .upperTo = 875}},
        RingRunsCase{.name = "EllipseAutoUpperAlone",
                     .ellipse = true,
                     .last = 1000,
                     .length = 100,
                     .wt = 30,
                     .wb = 0,
                     .hasUpper = true,
                     .hasLower = false,
                     .autoDistribute = true,
                     .runs = {.edgeStart = false,
                              .lowerFrom = 0,
                              .lowerTo = 0,
                              .upperFrom = 0,
                              .upperTo = 1000}},
        RingRunsCase{.name = "EllipseAutoLowerAlone",
                     .ellipse = true,
                     .last = 1000,
                     .length = 100,
                     .wt = 0,
                     .wb = 10,
                     .hasUpper = false,
                     .hasLower = true,
                     .autoDistribute = true,
                     .runs = {.edgeStart = false,
                              .lowerFrom = 500,
                              .lowerTo = -500,
                              .upperFrom = 500,
                              .upperTo = 500}},
        // Without auto distribution only the middles count: bottom and top.
        RingRunsCase{.name = "EllipseNaturalBoth",
                     .ellipse = true,
                     .last = 1000,
                     .length = 100,
                     .wt = 30,
                     .wb = 10,
                     .hasUpper = true,
                     .hasLower = true,
                     .autoDistribute = false,
                     .runs = {.edgeStart = true,
                              .lowerFrom = 50,
                              .lowerTo = -50,
                              .upperFrom = 350,
                              .upperTo = 650}},
        RingRunsCase{.name = "EllipseNaturalUpperAlone",
                     .ellipse = true,
                     .last = 1000,
                     .length = 100,
                     .wt = 30,
                     .wb = 0,
                     .hasUpper = true,
                     .hasLower = false,
                     .autoDistribute = false,
                     .runs = {.edgeStart = false,
                              .lowerFrom = 0,
                              .lowerTo = 0,
                              .upperFrom = 350,
                              .upperTo = 650}},
        RingRunsCase{.name = "PolygonBoth",
                     .ellipse = false,
                     .last = 1000,
                     .length = 100,
                     .wt = 30,
                     .wb = 10,
                     .hasUpper = true,
                     .hasLower = true,
                     .autoDistribute = true,
                     .runs = {.edgeStart = true,
                              .lowerFrom = 1000,
                              .lowerTo = 750,
                              .upperFrom = 0,
                              .upperTo = 750}},
        RingRunsCase{.name = "PolygonUpperAlone",
                     .ellipse = false,
                     .last = 1000,
                     .length = 100,
                     .wt = 30,
                     .wb = 0,
                     .hasUpper = true,
                     .hasLower = false,
                     .autoDistribute = true,
                     .runs = {.edgeStart = true,
                              .lowerFrom = 1000,
                              .lowerTo = 1000,
                              .upperFrom = 0,
                              .upperTo = 1000}},
        RingRunsCase{.name = "PolygonLowerAlone",
                     .ellipse = false,
                     .last = 1000,
                     .length = 100,
                     .wt = 0,
                     .wb = 10,
                     .hasUpper = false,
                     .hasLower = true,
                     .autoDistribute = true,
                     .runs = {.edgeStart = true,
                              .lowerFrom = 1000,
                              .lowerTo = 0,
                              .upperFrom = 0,
                              .upperTo = 0}}),
    [](const testing::TestParamInfo<RingRunsCase>& info) { return info.param.name; });

struct SideCountCase {
    const char* name;
    std::vector<double> lengths;
    double wt, wb;
    bool hasUpper, hasLower;
    // Number of sides, counted from the first, that go to the upper text; the lower text gets the
    // rest.
    int32_t k;
};

class UpperSideCountTest : public testing::TestWithParam<SideCountCase> {};

TEST_P(UpperSideCountTest, SplitSide) {
    const SideCountCase& c = GetParam();
    EXPECT_EQ(upperSideCount(c.lengths, c.wt, c.wb, c.hasUpper, c.hasLower), c.k);
}

// A split evens out the text per millimetre of side where it can. In LongUpperTakesMore five sides
// carry 50 mm of text on 50 mm and the sixth 10 mm on 10 mm; in FirstCheapestKept one side has 1
// on 10 and the other three 3 on 30. A text that is absent gets no side. Where both texts want a
// single side, the lower one has it, so k is 0.
INSTANTIATE_TEST_SUITE_P(
    Splits, UpperSideCountTest,
    testing::Values(SideCountCase{.name = "EqualTextsHalfTheRectangle",
                                  .lengths = {20, 10, 20, 10},
                                  .wt = 5,
                                  .wb = 5,
                                  .hasUpper = true,
                                  .hasLower = true,
                                  .k = 2},
                    // The rest after the first side is empty, and too small a change to move
                    // a length of 1e12: the lower text's share has nothing to divide by.
                    SideCountCase{.name = "HugeSideThenAnEmptyOne",
                                  .lengths = {1e12, 0},
                                  .wt = 5,
                                  .wb = 5,
                                  .hasUpper = true,
                                  .hasLower = true,
                                  .k = 1},
                    SideCountCase{.name = "LongUpperTakesMore",
                                  .lengths = {10, 10, 10, 10, 10, 10},
                                  .wt = 50,
                                  .wb = 10,
                                  .hasUpper = true,
                                  .hasLower = true,
                                  .k = 5},
                    SideCountCase{.name = "FirstCheapestKept",
                                  .lengths = {10, 10, 10, 10},
                                  .wt = 1,
                                  .wb = 3,
                                  .hasUpper = true,
                                  .hasLower = true,
                                  .k = 1},
                    SideCountCase{.name = "SingleSideGoesToLower",
                                  .lengths = {30},
                                  .wt = 5,
                                  .wb = 5,
                                  .hasUpper = true,
                                  .hasLower = true,
                                  .k = 0},
                    SideCountCase{.name = "NoLowerTakesAll",
                                  .lengths = {10, 10, 10},
                                  .wt = 5,
                                  .wb = 0,
                                  .hasUpper = true,
                                  .hasLower = false,
                                  .k = 3},
                    SideCountCase{.name = "NoUpperTakesNone",
                                  .lengths = {10, 10, 10},
                                  .wt = 0,
                                  .wb = 5,
                                  .hasUpper = false,
                                  .hasLower = true,
                                  .k = 0},
                    // A first side of no length is moved off zero, not divided by.
                    SideCountCase{.name = "ZeroFirstSide",
                                  .lengths = {0, 10, 10},
                                  .wt = 5,
                                  .wb = 5,
                                  .hasUpper = true,
                                  .hasLower = true,
                                  .k = 2}),
    [](const testing::TestParamInfo<SideCountCase>& info) { return info.param.name; });

// ---- Ring layout in the renderer --------------------------------------------------

class RingTest : public testing::Test {
  protected:
    // Declared before the renderer, which is built from it and reads it at each drawing: tests
    // change s after r exists and the changes show in the image.
    SealState s;
    RecordingHost host;
    Renderer r{s, &host};
    // 1000 pixels at 25 pixels per mm, so the outline's radius of 19 mm ends 475 pixels from the
    // centre.
    QImage img{1000, 1000, QImage::Format_RGB32};

    void SetUp() override {
        img.fill(kWhiteRgb);
        // Set by hand so that circleit can run on its own, without drawSeal before it.
        working(r).canvasPx = 1000;
        working(r).centreXPx = 500;
        working(r).centreYPx = 500;
        // Millimetres from the outline inwards already used up. The next ring starts here and
        // circleit adds its height.
        working(r).depth = 1.0;
        // Once the depth passes this value, the ring is not drawn.
        working(r).depthLimit = 19.0;
        working(r).layoutRing = 1;
        working(r).calibratedFontName = QStringLiteral("noname");
    }
    // Fills the ring's two texts from plain strings (15 pt at 0.2 mm per point: 3 mm).
    void texts(const QString& upper, const QString& lower, const CharFormat& format = {}) {
        // Records go into the table from index 1, so the count returned is also the index of the
        // last character.
        working(r).upperCount =
            internals(r).readParagraph(richText(upper, format), 0, 1, 0.2, working(r).upperChars);
        working(r).lowerCount =
            internals(r).readParagraph(richText(lower, format), 0, 1, 0.2, working(r).lowerChars);
        if (working(r).upperCount == 0 && working(r).lowerCount == 0) {
            // With two empty texts the placeholder keeps the ring from having no character at all;
            // it is 1e-5 mm high and leaves no ink.
            working(r).upperChars[1] = RendererTestAccess::placeholderChar();
            working(r).upperCount = 1;
        }
    }
    // A regular hexagon, clockwise on the screen from its top corner.
    void hexagon(double radius) {
        s.shapeKind = kShapeRegularPolygon;
        s.sideCount = 6;
        const auto corner = [&](int i) {
            // Angles start at -pi / 2, which is up because y grows downwards, and each step of pi
            // / 3 turns clockwise. Corner 0 is at 0, -radius and corner 3 at 0, radius.
            const double a = -kPi / 2 + i * kPi / 3;
            return PointMm{radius * std::cos(a), radius * std::sin(a)};
        };
        for (int i = 1; i <= 6; ++i) {
            const PointMm p = corner(i - 1), q = corner(i);
            // Sides are stored from index 1. Sides 1 to 3 form the right half, from the top down,
            // and 4 to 6 the left half, from the bottom up.
            s.outlineSides[i] = {p.x, p.y, q.x, q.y};
        }
    }
    // Seal with nothing but the rings: no frame, no outline line, no picture.
    void ringsOnly() {
        // Whatever ink remains then belongs to the ring text, so the tests can count and measure
        // it without masking.
        s.frameLine1 = s.frameLine2 = s.frameGap = 0;
        s.outlineThickness = 0;
        s.centrePicShown[1] = false;
    }
};

TEST(RingPath, EllipsePathStartsAtTheBottomAndRunsClockwise) {
    const EllipsePath path = ellipsePath(19, 19, 1.0);
    const double b = 18;
    const auto last = static_cast<int32_t>(path.points.size()) - 1;
    const auto& p = path.points;
    // The step comes from the outline's radii, not the inset ones: pi * 361 / 20000 is about
    // 0.0567 mm. With half a sample of overshoot, 0.0009 mm, the circumference of 113.1 mm gives
    // about 1963 points.
    const double step = kPi * 19 * 19 / 20000;
    // A point is recorded once the arc since the last passes the step, which
    // overshoots by half a sample (0.0001 rad) on average.
    EXPECT_NEAR(last + 1, 2 * kPi * b / (step + 0.0001 * b / 2), 3);
    EXPECT_NEAR(path.length, 2 * kPi * b, 0.01);
    EXPECT_NEAR(p[0].x, 0, 1e-9);
    EXPECT_NEAR(p[0].y, b, 1e-9);
    // A quarter on: the left point; half way: the top.
    EXPECT_NEAR(p[static_cast<size_t>(last / 4)].x, -b, 0.05);
    EXPECT_NEAR(p[static_cast<size_t>(last / 2)].y, -b, 0.05);
    EXPECT_NEAR(p[static_cast<size_t>(3 * last / 4)].x, b, 0.05);
    for (size_t i = 1; i < p.size(); i += 97)
        EXPECT_NEAR(std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y), step, 0.001);
    // Upright at the top, a half turn at the bottom.
    EXPECT_LT(turnsApart(p[static_cast<size_t>(last / 2)].angle, 0), 0.01);
    // The angle may be held as pi or -pi; turnsApart takes both.
    EXPECT_LT(turnsApart(p[0].angle, kPi), 0.01);
}

TEST(RingPath, EllipseStepFromTheOutlinesOwnAxes) {
    // The inset radii are 14 and 5. Equal steps along the arc, not equal angles, are what keeps
    // glyphs evenly spaced on a flat ellipse.
    const EllipsePath path = ellipsePath(19, 10, 5);
    ASSERT_GE(path.points.size(), 2u);
    const double step = kPi * 19 * 10 / 20000;
    const auto& p = path.points;
    EXPECT_NEAR(std::hypot(p[1].x - p[0].x, p[1].y - p[0].y), step, 0.001);
    EXPECT_NEAR(p[0].y, 5, 1e-9);
    // The walk samples the turn every 0.0001 rad, 62832 samples in all, and records at most one
    // point per sample.
    EXPECT_LE(p.size(), 62832u);
}

TEST(RingPath, EllipseShrunkToAPointHasNoPoints) {
    // Inset to 1e-5 mm no step of the path is ever crossed.
    const EllipsePath path = ellipsePath(19, 19, 19 - 1e-5);
    // The whole circumference is 2 * pi * 1e-5, about 6.3e-5 mm, far below the step of 0.0567 mm.
    // The arc is summed all the same, so the length need not be exactly 0.
    EXPECT_TRUE(path.points.empty());
    EXPECT_LT(path.length, 1e-4);
}

// The walk one sample at a time, as plainly as it can be written: every point
// and the length must come out bit for bit the same from the renderer's walk,
// whatever instructions it uses to get there.
EllipsePath oneStepEllipseWalk(double radiusX, double radiusY, double depth) {
    EllipsePath path;
    // The points lie on the inset ellipse, while the step below is taken from the outline itself.
    // A negative depth widens the ellipse.
    const double a = radiusX - depth, b = radiusY - depth;
    const double step = kPi * radiusX * radiusY / 20000;
    // The first point to be recorded is the bottom, 0 and b. It waits in pendingX and pendingY
    // until the arc has passed a step.
    double acc = 0, pendingX = 0, pendingY = b, curX = 0, curY = b;
    // t is summed up, not computed as i * 0.0001. The rounding it gathers is part of the
    // reference: another way to reach the same angle could differ in the last bit.
    for (double t = 0; t < 2 * kPi; t += 0.0001) {
        const double prevX = curX, prevY = curY;
        curX = std::cos(kPi / 2 + t) * a;
        curY = std::sin(kPi / 2 + t) * b;
        const double dx = curX - prevX, dy = curY - prevY;
        acc += std::sqrt(dx * dx + dy * dy);
        if (acc >= step) {
            // The whole arc, overshoot included, goes into the length and acc restarts from 0.
            // Nothing is carried over, so the spacing comes out slightly above step.
            path.length += acc;
            acc = 0;
            // Records the point that was waiting, not the one just reached; the sample before the
            // crossing waits next. The last one waiting is left out. The leading 0 is the angle,
            // which the comparison below does not look at.
            path.points.push_back({0, pendingX, pendingY});
            pendingX = prevX;
            pendingY = prevY;
        }
    }
    // The arc after the last crossing has no point but still counts, so the length is that of the
    // full turn.
    path.length += acc;
    return path;
}

struct EllipseWalkCase {
    double radiusX, radiusY, depth;
};

class EllipseWalkTest : public testing::TestWithParam<EllipseWalkCase> {};

TEST_P(EllipseWalkTest, SamePointsAndLengthAsTheOneStepWalk) {
    const EllipseWalkCase& c = GetParam();
    const EllipsePath expected = oneStepEllipseWalk(c.radiusX, c.radiusY, c.depth);
    const EllipsePath path = ellipsePath(c.radiusX, c.radiusY, c.depth);
    // Exact equality: a tolerance would hide a walk that rounds differently.
    EXPECT_EQ(path.length, expected.length);
    ASSERT_EQ(path.points.size(), expected.points.size());
    for (size_t i = 0; i < path.points.size(); ++i) {
        ASSERT_EQ(path.points[i].x, expected.points[i].x) << "point " << i;
        ASSERT_EQ(path.points[i].y, expected.points[i].y) << "point " << i;
    }
}

// The rows stretch the step in both directions. For 0.3 by 0.2 it is about 9.4e-6 mm, less than
// the arc of a single sample, so nearly each sample records a point; for 250 by 180 it is about
// 7.07 mm. Depth -3.1 puts the path outside the outline, at radius 23.1, and the last row records
// no point at all.
INSTANTIATE_TEST_SUITE_P(
    Radii, EllipseWalkTest,
    testing::Values(EllipseWalkCase{.radiusX = 20, .radiusY = 20, .depth = 1.3},
                    EllipseWalkCase{.radiusX = 19, .radiusY = 10, .depth = 5},
                    EllipseWalkCase{.radiusX = 12.5, .radiusY = 31.25, .depth = 0.7},
                    EllipseWalkCase{.radiusX = 20, .radiusY = 20, .depth = -3.1},
                    EllipseWalkCase{.radiusX = 0.3, .radiusY = 0.2, .depth = 0.05},
                    EllipseWalkCase{.radiusX = 250, .radiusY = 180, .depth = 17.123456789},
                    EllipseWalkCase{.radiusX = 19, .radiusY = 19, .depth = 19 - 1e-5}));

TEST_F(RingTest, CircleitLaysTheRingOnTheEllipsePath) {
    texts("", "");
    internals(r).circleit(kPlaceBottom, false, 100, 100, img);
    // The placeholder's 1e-5 mm lowers the path by that much.
    const EllipsePath path = ellipsePath(19, 19, 1.0 + 1e-5);
    ASSERT_EQ(working(r).pathLast + 1, static_cast<int32_t>(path.points.size()));
    EXPECT_EQ(working(r).pathLength, path.length);
    for (int32_t i = 0; i <= working(r).pathLast; i += 101) {
        EXPECT_EQ(working(r).path(i).x, path.points[static_cast<size_t>(i)].x);
        EXPECT_EQ(working(r).path(i).angle, path.points[static_cast<size_t>(i)].angle);
    }
}

TEST_F(RingTest, PolygonPathEveryHundredthMillimetre) {
    setRectangle(s, 10, 10);
    // At depth 0 with top placement the path lies on the outline itself, so the coordinates below
    // are those of the square.
    working(r).depth = 0;
    texts("", "");
    internals(r).circleit(kPlaceTop, false, 100, 100, img);
    const int32_t last = working(r).pathLast;
    // Four sides of 20 mm at 0.01 mm are 2000 steps each. The tolerance of 8 leaves two points per
    // side for rounding at the corners.
    EXPECT_NEAR(last + 1, 8000, 8);
    EXPECT_NEAR(working(r).pathLength, 80, 1e-9);
    // Side starts are never points: the first lies 0.01 mm along the first side.
    EXPECT_NEAR(working(r).path(0).x, -10 + 0.01, 1e-9);
    EXPECT_NEAR(working(r).path(0).y, -10, 1e-9);
    EXPECT_NEAR(working(r).path(1).x - working(r).path(0).x, 0.01, 1e-9);
    // Upright along the top, a half turn along the bottom (run right to left).
    EXPECT_LT(turnsApart(working(r).path(100).angle, 0), 1e-9);
    // The sides run top, right, bottom, left with about 2000 points each. 3000 from the end is
    // past the left side and half way along the bottom.
    EXPECT_LT(turnsApart(working(r).path(last - 3000).angle, kPi), 1e-9);
    EXPECT_NEAR(working(r).path(last - 3000).y, 10, 1e-9);
}

struct SidePathCase {
    const char* name;
    TSide side;
    bool fromEnd;
};

// GoogleTest finds this by the argument's type and prints the name in messages; without it the raw
// bytes of the struct would appear.
void PrintTo(const SidePathCase& c, std::ostream* os) {
    *os << c.name;
}

class SidePathTest : public testing::TestWithParam<SidePathCase> {};

// The points lie on the side 0.01 mm apart, the first 0.01 mm from where the
// walk starts, the last less than 0.01 mm short of the other end; glyphs on
// them stand perpendicular to the side. (Their last bits are kept by the golden
// images: a point one bit off can round to another pixel.)
TEST_P(SidePathTest, PointsEveryHundredthAlongTheSide) {
    const TSide& side = GetParam().side;
    const bool fromEnd = GetParam().fromEnd;
    const SidePath path = sidePath(side, fromEnd, kMaxPathIndex);
    const double len = std::hypot(side.x2 - side.x1, side.y2 - side.y1);
    EXPECT_TRUE(path.complete);
    EXPECT_NEAR(path.length, len, 1e-12);
    ASSERT_FALSE(path.points.empty());
    // Points stand at 0.01, 0.02 and so on, short of the end: 31 mm gives about 3099. The lower
    // bound of 1 covers the side of 0.004 mm.
    EXPECT_NEAR(static_cast<double>(path.points.size()), std::max(1.0, len / 0.01 - 1), 1.0);

    // Unit vector from the first end to the second. sign turns it round for a walk from the far
    // end, so along grows from 0 either way.
    const double ux = (side.x2 - side.x1) / len, uy = (side.y2 - side.y1) / len;
    const double startX = fromEnd ? side.x2 : side.x1, startY = fromEnd ? side.y2 : side.y1;
    const double sign = fromEnd ? -1 : 1;
    for (size_t i = 0; i < path.points.size(); ++i) {
        const TPathPoint& p = path.points[i];
        const double along = (p.x - startX) * ux * sign + (p.y - startY) * uy * sign;
        // Cross product with the unit vector: the distance from the side's line, which has to be
        // 0.
        const double across = (p.x - startX) * uy - (p.y - startY) * ux;
        // i + 1, because the starting corner is not a point itself.
        EXPECT_NEAR(along, 0.01 * static_cast<double>(i + 1), 1e-9) << i;
        EXPECT_NEAR(across, 0, 1e-9) << i;
        EXPECT_EQ(p.angle, path.points[0].angle);
    }
    // Short of the far end, but by less than a step (a side shorter than a step
    // still gets its one point, just past its end).
    if (len > 0.01) {
        const TPathPoint& q = path.points.back();
        const double left =
            std::hypot(q.x - (fromEnd ? side.x1 : side.x2), q.y - (fromEnd ? side.y1 : side.y2));
        EXPECT_GT(left, 0);
        EXPECT_LE(left, 0.01 + 1e-9);
    }
    // A glyph's up direction (its angle counter-clockwise, y down) stands
    // perpendicular to the side and points away from the centre.
    const double upX = std::cos(path.points[0].angle + kPi / 2);
    const double upY = -std::sin(path.points[0].angle + kPi / 2);
    EXPECT_NEAR(std::abs(upX * uy - upY * ux), 1, 1e-9);
    // The sum of the ends points from the centre at 0, 0 towards the side's middle; a positive
    // product with it means that up points outwards.
    EXPECT_GT(upX * (side.x1 + side.x2) + upY * (side.y1 + side.y2), 0);
}

// Forward and Backward share one side of 31 mm, so they differ just in the end the walk starts
// from. Slanted is about 26.85 mm long and checks that both coordinates advance.
INSTANTIATE_TEST_SUITE_P(
    Sides, SidePathTest,
    testing::Values(SidePathCase{.name = "Forward",
                                 .side = {.x1 = -13.7, .y1 = -9.1, .x2 = 17.3, .y2 = -9.1},
                                 .fromEnd = false},
                    SidePathCase{.name = "Backward",
                                 .side = {.x1 = -13.7, .y1 = -9.1, .x2 = 17.3, .y2 = -9.1},
                                 .fromEnd = true},
                    SidePathCase{.name = "Slanted",
                                 .side = {.x1 = 3.3, .y1 = -17.9, .x2 = 16.1, .y2 = 5.7},
                                 .fromEnd = false},
                    SidePathCase{.name = "ShorterThanAStep",
                                 .side = {.x1 = 1, .y1 = 1, .x2 = 1.004, .y2 = 1},
                                 .fromEnd = false}),
    [](const testing::TestParamInfo<SidePathCase>& info) { return info.param.name; });

TEST(RingPath, SideOfNoLengthHasNoPoints) {
    // Zero length, a NaN corner and an infinite one: none has a direction that could be worked out
    // to walk along.
    for (const TSide& side : {TSide{2, 3, 2, 3}, TSide{NAN, 0, 1, 1}, TSide{0, 0, INFINITY, 0}}) {
        const SidePath path = sidePath(side, false, kMaxPathIndex);
        EXPECT_TRUE(path.points.empty());
        // complete turns false when the room runs out; a side without points has still been dealt
        // with to its end.
        EXPECT_TRUE(path.complete);
        EXPECT_EQ(path.length, 0);
    }
}

TEST(RingPath, SidePathStopsWhenTheRoomRunsOut) {
    const TSide side{0, -5, 10, -5};
    const SidePath full = sidePath(side, false, kMaxPathIndex);
    const SidePath cut = sidePath(side, false, 7);
    EXPECT_FALSE(cut.complete);
    ASSERT_EQ(cut.points.size(), 7u);
    // The length covers the part walked, 7 steps of 0.01 mm, not the 10 mm of the side.
    EXPECT_NEAR(cut.length, 0.07, 1e-12);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(cut.points[i].x, full.points[i].x);
    EXPECT_TRUE(sidePath(side, false, 0).points.empty());
}

TEST_F(RingTest, PolygonPathStopsAtTheTableEnd) {
    // 3000 mm would need about 300000 points, more than the table holds.
    setPolyline(s, {{-1500, -5, 1500, -5}});
    working(r).depth = 0;
    texts("", "");
    internals(r).circleit(kPlaceTop, false, 100, 100, img);
    EXPECT_EQ(working(r).pathLast, kMaxPathIndex);
    // Point 0 lies one step along the side, so index kMaxPathIndex lies kMaxPathIndex + 1 steps
    // along it.
    EXPECT_NEAR(working(r).pathLength, (kMaxPathIndex + 1) * 0.01, 1e-3);
}

TEST_F(RingTest, PolygonWithoutSidesIsANoOp) {
    s.shapeKind = kShapeRegularPolygon;
    s.sideCount = 0;
    texts("АБВ", "");
    internals(r).circleit(kPlaceBottom, false, 100, 100, img);
    // No side means no path and no ring, so the depth must not move on by the 3 mm of the text.
    EXPECT_EQ(working(r).depth, 1.0);
    EXPECT_EQ(inkBox(img), QRect());
}

TEST_F(RingTest, EllipseShrunkToAPointDrawsNothing) {
    // Inset to 1e-5 mm no step of the path is ever crossed: no path to place on.
    working(r).depth = 19 - 1e-5;
    working(r).depthLimit = 19;
    texts("АБВ", "ГДЕ");
    // Three letters in each text. Each glyph placed adds one to progressDone, so 0 below shows
    // that not a single one was.
    internals(r).startProgress(6);
    internals(r).circleit(kPlaceTop, false, 100, 100, img);
    EXPECT_LT(working(r).pathLast, 1);
    EXPECT_EQ(working(r).progressDone, 0);
    EXPECT_EQ(inkBox(img), QRect());
}

TEST_F(RingTest, SplitSkipsASideOfNoLength) {
    // A polyline square whose second corner is doubled: side 2 has no length.
    setPolyline(s, {{-15, -15, 15, -15},
                    {15, -15, 15, -15},
                    {15, -15, 15, 15},
                    {15, 15, -15, 15},
                    {-15, 15, -15, -15}});
    s.splitBySides = true;
    working(r).depth = 0;
    working(r).depthLimit = 15;
    texts("ОДИН ДВА ТРИ ЧЕТЫРЕ ПЯТЬ", "");
    internals(r).startProgress(working(r).upperCount);
    // At depth 0 the inset keeps the doubled corner, so side 2 stays of no length.
    internals(r).circleit(kPlaceTop, false, 100, 100, img);
    EXPECT_EQ(working(r).insetSides[2].x1, working(r).insetSides[2].x2);
    EXPECT_EQ(working(r).insetSides[2].y1, working(r).insetSides[2].y2);
    // Five words on the four sides of length: every character but the three
    // blanks at corners is placed, and all of them on the target.
    EXPECT_EQ(working(r).progressDone, 24 - 3);
    const QRect box = inkBox(img);
    EXPECT_TRUE(QRect(0, 0, 1000, 1000).contains(box));
    // The square is 30 mm wide, 750 pixels; more than 600 both ways means that opposite sides
    // carry text.
    EXPECT_GT(box.width(), 600);
    EXPECT_GT(box.height(), 600);
}

struct PlacementCase {
    const char* name;
    uint8_t placement;
    double pathDepth; // mm below the ring top, for a ring 3 mm high
};

class PlacementTest : public RingTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PathDepthAndRingHeight) {
    texts("ОБРАЗЕЦ", "");
    internals(r).circleit(GetParam().placement, false, 100, 100, img);
    // Point 0 is the bottom of the path. At depth 1 the ring's top is 18 mm from the centre, which
    // gives 15 for bottom, 18 for top and 16.5 for middle placement.
    EXPECT_NEAR(working(r).path(0).y, 19 - 1.0 - GetParam().pathDepth, 1e-9);
    // Placement moves the path inside the ring but not the ring: the depth grows by the full 3 mm
    // in all three cases.
    EXPECT_NEAR(working(r).depth, 1.0 + 3.0, 1e-12);
    EXPECT_NE(inkBox(img), QRect());
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementTest,
    testing::Values(PlacementCase{.name = "Bottom", .placement = kPlaceBottom, .pathDepth = 3.0},
                    PlacementCase{.name = "Top", .placement = kPlaceTop, .pathDepth = 0.0},
                    PlacementCase{.name = "Middle", .placement = kPlaceMiddle, .pathDepth = 1.5}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(RingTest, RingPastTheLimitKeepsItsFirstAdvanceAndDrawsNothing) {
    working(r).depthLimit = 3.0;
    // A value no layout would leave behind; finding it unchanged shows that no path was built.
    working(r).pathLast = -7;
    texts("ОБРАЗЕЦ", "");
    internals(r).circleit(kPlaceBottom, false, 100, 100, img);
    // 1 + 3 = 4 mm is past the limit of 3. The depth keeps this advance, so code that looks at it
    // afterwards can see that the limit is passed.
    EXPECT_NEAR(working(r).depth, 4.0, 1e-12);
    EXPECT_EQ(working(r).pathLast, -7);
    EXPECT_EQ(inkBox(img), QRect());
}

TEST_F(RingTest, MinimalMarginTakesTheSmallestCharacter) {
    CharFormat big;
    big.sizePt = 15; // 3 mm
    CharFormat small;
    small.sizePt = 5; // 1 mm
    RichText upper = richText("AB", big);
    upper.paragraphs[0].chars[1].format = small;
    working(r).upperCount = internals(r).readParagraph(upper, 0, 1, 0.2, working(r).upperChars);
    working(r).lowerCount =
        internals(r).readParagraph(richText("C", big), 0, 1, 0.2, working(r).lowerChars);
    internals(r).circleit(kPlaceBottom, false, 100, 50, img);
    EXPECT_NEAR(working(r).depth, 1.0 + 1.5, 1e-12); // the largest, at 50 %
    s.minimalMargin = true;
    // The first call left the depth at 2.5; it is put back so that both results start from 1.0.
    working(r).depth = 1.0;
    internals(r).circleit(kPlaceBottom, false, 100, 50, img);
    EXPECT_NEAR(working(r).depth, 1.0 + 0.5, 1e-12);
}

TEST_F(RingTest, InverseRingBandInFirstColourGlyphsWhite) {
    ringsOnly();
    CharFormat blue;
    blue.colour = makeTColor(0, 0, 255);
    s.controls.upperText = richText("ЖЖЖЖЖЖЖЖЖЖЖЖ", blue);
    s.textRings[1].inverse = true;
    r.drawSeal(img, false);
    const QRgb band = qRgb(0, 0, 255);
    // The band covers the ring and its margins: 0.2 + 3 + 0.1 mm from the edge.
    EXPECT_EQ(img.pixel(500, 500 + 473), band);
    EXPECT_EQ(img.pixel(500 - 473, 500), band);
    // The band ends 3.3 mm inside the outline, at radius 15.7 mm or 392.5 pixels, between the two
    // pixels probed here.
    EXPECT_EQ(img.pixel(500, 500 + 396), band);      // 15.84 mm
    EXPECT_EQ(img.pixel(500, 500 + 389), kWhiteRgb); // 15.56 mm
    // White glyph strokes inside the band.
    int white = 0;
    for (int x = 0; x < 1000; ++x)
        for (int y = 0; y < 1000; ++y) {
            const double rad = std::hypot(x - 500.0, y - 500.0);
            // Radii 400 to 465, a strip well inside the 395 to 470 of the glyphs, so white from
            // the paper outside or inside the band is not counted.
            if (rad > 475 - 0.2 * 25 - 70 && rad < 475 - 0.2 * 25 - 5)
                white += img.pixel(x, y) == kWhiteRgb;
        }
    EXPECT_GT(white, 1000);
}

TEST_F(RingTest, UpperTextInkStaysInItsAnnulus) {
    ringsOnly();
    s.controls.upperText = richText("ОБРАЗЕЦ ПЕЧАТИ * ТЕКСТ ПО КРУГУ");
    r.drawSeal(img, false);
    // Ring 1: top margin 0.2 mm, 3 mm high: radii 15.8 to 18.8 mm, 25 px per mm.
    int ink = 0;
    int outside = 0;
    QPoint firstOutside;
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            if (img.pixel(x, y) == kWhiteRgb) continue;
            ++ink;
            const double rad = std::hypot(x + 0.5 - 500, y + 0.5 - 500);
            // 395 to 470 pixels, with 2 pixels allowed for rounding and edges.
            if (rad < 15.8 * 25 - 2 || rad > 18.8 * 25 + 2) {
                if (outside++ == 0) firstOutside = {x, y};
            }
        }
    EXPECT_GT(ink, 2000);
    EXPECT_EQ(outside, 0) << "first at " << firstOutside.x() << "," << firstOutside.y();
}

TEST_F(RingTest, UpperTextStartsAtTheBottomClockwise) {
    ringsOnly();
    RichText upper = richText("ЖЖЖЖ");
    upper.paragraphs[0].chars[0].format.colour = makeTColor(255, 0, 0);
    upper.paragraphs[0].chars[1].format.colour = makeTColor(0, 255, 0);
    s.controls.upperText = upper;
    r.drawSeal(img, false);
    const Centroid first = centroidOf(img, qRgb(255, 0, 0));
    const Centroid second = centroidOf(img, qRgb(0, 255, 0));
    // Enough pixels to make the centre meaningful; a missing glyph would leave it at 0, 0.
    ASSERT_GT(first.count, 50);
    ASSERT_GT(second.count, 50);
    // Equal widths share the ring in quarters: bottom, then left.
    EXPECT_NEAR(first.x, 500, 10);
    EXPECT_GT(first.y, 500 + 15.8 * 25);
    EXPECT_NEAR(second.y, 500, 10);
    EXPECT_LT(second.x, 500 - 15.8 * 25);
}

TEST_F(RingTest, LowerTextIsUpsideDownRelativeToUpper) {
    ringsOnly();
    // "Т" alone: the upper one sits at the bottom point; the lower one starts at
    // the top and is moved half the ring onwards to the same place.
    const auto barFraction = [](const QImage& image) {
        const QRect box = inkBox(image);
        // Finds the row with the most ink, which for this letter is its bar, and gives its height
        // in the box: 0 at the top, 1 at the bottom.
        int best = 0, bestRow = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            int n = 0;
            for (int x = box.left(); x <= box.right(); ++x) n += image.pixel(x, y) != kWhiteRgb;
            if (n > best) best = n, bestRow = y;
        }
        return static_cast<double>(bestRow - box.top()) / std::max(1, box.height() - 1);
    };
    s.controls.upperText = richText("Т");
    r.drawSeal(img, false);
    const QRect upperBox = inkBox(img);
    const double upperBar = barFraction(img);

    s.controls.upperText = {};
    s.controls.lowerText = richText("Т");
    s.textRings[1].offsetPct = 50;
    QImage lower(1000, 1000, QImage::Format_RGB32);
    r.drawSeal(lower, false);
    const QRect lowerBox = inkBox(lower);

    // Both letters must stand in the same place, or comparing their bars would say nothing about
    // direction.
    EXPECT_NEAR(upperBox.center().x(), 500, 4);
    EXPECT_NEAR(lowerBox.center().x(), 500, 4);
    EXPECT_NEAR(upperBox.center().y(), lowerBox.center().y(), 4);
    EXPECT_GT(upperBar, 0.7); // the bar outwards: upside down on the screen
    EXPECT_LT(barFraction(lower), 0.3);
}

TEST_F(RingTest, FinalRenderReportsEachGlyph) {
    ringsOnly();
    s.controls.upperText = richText("ABCD");
    r.drawSeal(img, true);
    // One status per placed glyph, a quarter each for four, then an empty one when the drawing
    // ends.
    const std::vector<QString> expected{"Наложение строки 1: 25%", "Наложение строки 1: 50%",
                                        "Наложение строки 1: 75%", "Наложение строки 1: 100%", ""};
    EXPECT_EQ(host.statuses, expected);

    host.statuses.clear();
    r.drawSeal(img, false);
    // Without the final flag the glyphs are not reported; the closing empty status is still sent.
    EXPECT_EQ(host.statuses, std::vector<QString>{""});
}

TEST_F(RingTest, SplitLowerTextAloneFromTheLastSideBackwards) {
    ringsOnly();
    hexagon(19);
    s.splitBySides = true;
    s.controls.lowerText = richText("ААА БББ ВВВ");
    r.drawSeal(img, false);
    // Three words over six sides: sides 6, 5 and 4 one word each, walked from
    // their end points; the last side placed is side 4 with the third word.
    EXPECT_TRUE(working(r).lowerTextPass);
    EXPECT_EQ(working(r).workCount, 3);
    EXPECT_EQ(working(r).workChars[1].character, 0xC2); // В
    const TSide& side4 = working(r).insetSides[4];
    const double len = std::hypot(side4.x2 - side4.x1, side4.y2 - side4.y1);
    // One step back from the side's second end; from the first end the sign would be plus, as in
    // the test of the upper text below.
    EXPECT_NEAR(working(r).path(0).x, side4.x2 - (side4.x2 - side4.x1) * 0.01 / len, 1e-9);
    EXPECT_NEAR(working(r).path(0).y, side4.y2 - (side4.y2 - side4.y1) * 0.01 / len, 1e-9);
    EXPECT_NEAR(working(r).pathLength, len, 1e-9);

    // Ink only near sides 4, 5 and 6: the left half of the hexagon (x < 0).
    const QRect box = inkBox(img);
    EXPECT_LT(box.right(), 500);
    EXPECT_GT(box.height(), 500);
}

TEST_F(RingTest, SplitUpperTextAloneOverAllSides) {
    ringsOnly();
    setRectangle(s, 15, 15);
    s.splitBySides = true;
    s.controls.upperText = richText("ОДИН ДВА ТРИ ЧЕТЫРЕ");
    r.drawSeal(img, false);
    // Four words, four sides, one each: the last path built is the last side's,
    // from its start.
    const TSide& side4 = working(r).insetSides[4];
    const double len = std::hypot(side4.x2 - side4.x1, side4.y2 - side4.y1);
    EXPECT_NEAR(working(r).path(0).x, side4.x1 + (side4.x2 - side4.x1) * 0.01 / len, 1e-9);
    EXPECT_NEAR(working(r).path(0).y, side4.y1 + (side4.y2 - side4.y1) * 0.01 / len, 1e-9);
    EXPECT_NEAR(working(r).pathLength, len, 1e-9);
    // The ring ends having handed the (empty) lower text over.
    EXPECT_TRUE(working(r).lowerTextPass);
    // The lower text is empty, so its pass has 0 characters; the path keeps the last side of the
    // upper one.
    EXPECT_EQ(working(r).workCount, 0);
    const QRect box = inkBox(img);
    // The sides lie 15 mm from the centre, so text standing on all four reaches beyond 12 mm in
    // each direction.
    EXPECT_LT(box.left(), 500 - 12 * 25);
    EXPECT_GT(box.right(), 500 + 12 * 25);
    EXPECT_LT(box.top(), 500 - 12 * 25);
    EXPECT_GT(box.bottom(), 500 + 12 * 25);
}

TEST_F(RingTest, SplitSingleSideGoesToTheLowerText) {
    // One side cannot be shared. upperSideCount gives the upper text 0 sides in such a case, so
    // "НИЗ" is laid out and "ВЕРХ" is not.
    setPolyline(s, {{-15, -10, 15, -10}});
    s.splitBySides = true;
    texts("ВЕРХ", "НИЗ");
    working(r).depth = 0;
    working(r).depthLimit = 10;
    internals(r).circleit(kPlaceBottom, false, 100, 100, img);
    EXPECT_TRUE(working(r).lowerTextPass);
    EXPECT_EQ(working(r).workCount, 3);
    EXPECT_EQ(working(r).workChars[1].character, 0xCD); // Н
    EXPECT_NE(inkBox(img), QRect());
}

TEST_F(RingTest, LeadingBlankLeadsTheFirstSidesRun) {
    // Two equal sides, " АА ББ": the empty first word shares side 1 with "АА", so
    // that side's run starts with the blank; the blank at the corner is dropped.
    setPolyline(s, {{-10, -10, 10, -10}, {10, -10, 10, 10}});
    s.splitBySides = true;
    working(r).depth = 0;
    working(r).depthLimit = 10;
    texts(" АА ББ", "");
    internals(r).startProgress(working(r).upperCount);
    internals(r).circleit(kPlaceTop, false, 100, 100, img);
    // Six characters less the blank at the corner: " АА" is three on side 1 and "ББ" two on side
    // 2.
    EXPECT_EQ(working(r).progressDone, 5);
    EXPECT_EQ(working(r).lowerTextPass, true);
    EXPECT_NE(inkBox(img), QRect());
}

TEST_F(RingTest, LayoutRingBeyondTheTableReadsRingFifty) {
    // The inverse band covers ring 50's margins around a ring 3 mm high at depth 4 mm.
    s.textRings[kRingCount].marginTop = 2;
    // The last entry of the table; ring number 200 is held to it, so the band must use these
    // margins.
    s.textRings[kRingCount].marginBottom = 1;
    working(r).layoutRing = 200;
    working(r).depth = 4;
    CharFormat blue;
    blue.colour = makeTColor(0, 0, 255);
    texts("Ж", "", blue);
    // From 4 the band reaches back by the top margin, 4 - 2 = 2, and on by the text and the bottom
    // margin, 4 + 3 + 1 = 8.
    internals(r).circleit(kPlaceBottom, true, 100, 100, img);
    // Band from depth 2 to 8 mm: radii 17 to 11 mm, 25 px per mm.
    EXPECT_EQ(img.pixel(500, 500 + 16 * 25), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(500, 500 + 12 * 25), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(500, 500 + 18 * 25), kWhiteRgb);
    EXPECT_EQ(img.pixel(500, 500 + 10 * 25), kWhiteRgb);
}

TEST_F(RingTest, BlankBetweenWordsOnOneSideIsDrawnAtCornersDropped) {
    // Four words on a rectangle with two sides to the upper text: a side's run
    // keeps the separating blank; the blank at the corner is not placed.
    setRectangle(s, 15, 15);
    s.splitBySides = true;
    texts("АА ББ ВВ ГГ", "ДД ЕЕ ЖЖ ЗЗ");
    // Each text has 11 characters. Two words and their blank fill a side with 5, so two sides take
    // 10 and both texts 20.
    internals(r).startProgress(working(r).upperCount + working(r).lowerCount);
    internals(r).circleit(kPlaceBottom, false, 100, 100, img);
    // 22 characters; each text drops the one blank at its corner.
    EXPECT_EQ(working(r).progressDone, 20);
}

// ---- Paragraphs to rings -----------------------------------------------------------

class RingTextsTest : public RingTest {
  protected:
    void SetUp() override {
        RingTest::SetUp();
        // putalllines adds the margins itself, so it starts from the outline.
        working(r).depth = 0;
        working(r).depthLimit = 18;
    }
};

TEST_F(RingTextsTest, EmptyTextsGiveOnePlaceholderRing) {
    internals(r).putalllines(img);
    EXPECT_EQ(working(r).layoutRing, 1);
    EXPECT_EQ(working(r).upperCount, 1);
    EXPECT_EQ(working(r).lowerCount, 0);
    EXPECT_EQ(working(r).upperChars[1].character, ' ');
    EXPECT_EQ(working(r).upperChars[1].fontName, QByteArray("Arial"));
    EXPECT_EQ(working(r).upperChars[1].sizeMm, 1e-5);
    EXPECT_NEAR(working(r).depth, 0.2 + 1e-5 + 0.1, 1e-12);
    EXPECT_EQ(inkBox(img), QRect());
}

TEST_F(RingTextsTest, ThreeUpperParagraphsOneLower) {
    s.controls.upperText = richText("ОДИН\nДВА\nТРИ");
    s.controls.lowerText = richText("НИЗ");
    internals(r).putalllines(img);
    // Ring n takes paragraph n of each text, so the longer text sets the number of rings, and the
    // tables hold ring 3's characters at the end: "ТРИ" in the upper one and nothing in the lower.
    EXPECT_EQ(working(r).layoutRing, 3);
    EXPECT_EQ(working(r).upperCount, 3);
    EXPECT_EQ(working(r).lowerCount, 0);
    // Three rings of 3 mm, ring 1's 0.2 mm top margin and three bottom margins.
    EXPECT_NEAR(working(r).depth, 0.2 + 3 * 3.0 + 3 * 0.1, 1e-9);
}

TEST_F(RingTextsTest, EmptyParagraphIsASpacer) {
    s.controls.upperText = richText("А\n\nБ");
    s.controls.lowerText = richText("В\n\nГ");
    internals(r).putalllines(img);
    EXPECT_EQ(working(r).layoutRing, 3);
    // Ring 2 is empty in both texts. It takes the placeholder's 1e-5 mm and its own bottom margin,
    // 6.50001 mm in all with the two rings of text.
    EXPECT_NEAR(working(r).depth, 0.2 + 3.0 + 1e-5 + 3.0 + 3 * 0.1, 1e-9);
}

TEST_F(RingTextsTest, LongParagraphLaidOutUpToItsThousandthCharacter) {
    s.ringMmPerPoint = 0.01;
    s.controls.upperText = richText(QString(1500, QLatin1Char('x')));
    internals(r).putalllines(img);
    // 1500 characters are given; the table ends at kMaxChars and the rest is ignored.
    EXPECT_EQ(working(r).upperCount, kMaxChars);
}

TEST_F(RingTextsTest, ParagraphsBeyondTheFiftiethAreNotRings) {
    CharFormat tiny;
    tiny.sizePt = 1; // 0.2 mm
    QStringList lines;
    for (int i = 0; i < 60; ++i) lines << QStringLiteral("x%1").arg(i);
    s.controls.upperText = richText(lines.join(QLatin1Char('\n')), tiny);
    // Without margins 50 rings of 0.2 mm take 10 mm and stay within the limit of 18, so it is the
    // ring count that ends the layout.
    for (int n = 1; n <= kRingCount; ++n)
        s.textRings[n].marginTop = s.textRings[n].marginBottom = 0;
    internals(r).putalllines(img);
    EXPECT_EQ(working(r).layoutRing, kRingCount);
    // The lines count from x0, so the fiftieth is "x49", and its second character is the 4.
    EXPECT_EQ(working(r).upperChars[2].character, '4'); // "x49"
    EXPECT_NEAR(working(r).depth, kRingCount * 0.2, 1e-9);
}

TEST_F(RingTextsTest, StarBecomesTheRingsStarGlyph) {
    CharFormat red;
    red.colour = makeTColor(255, 0, 0);
    red.sizePt = 12;
    red.bold = true;
    // The star stands in the third paragraph, so ring 3's starKind applies and the tables still
    // hold it at the end.
    s.controls.upperText = richText("a\nb\nx*", red);
    s.textRings[3].starKind = 2;
    internals(r).putalllines(img);
    // The glyph, its font and charset come from the star kind; weight, colour and size stay those
    // of the character typed.
    const TSealChar& star = working(r).upperChars[2];
    EXPECT_EQ(star.fontName, QByteArray("Wingdings"));
    EXPECT_EQ(star.character, 0xAB);
    EXPECT_EQ(star.charset, 1);
    EXPECT_TRUE(star.bold);
    EXPECT_EQ(star.colour, makeTColor(255, 0, 0));
    EXPECT_NEAR(star.sizeMm, 12 * 0.2, 1e-12);
}

TEST_F(RingTextsTest, RecordsKeepFormatAndCutLongFaceNames) {
    CharFormat f;
    f.faceName = QString(45, QLatin1Char('F'));
    f.charset = 161;
    f.italic = f.underline = f.strikeOut = true;
    f.sizePt = 10;
    s.controls.upperText = richText("Щ€", f);
    s.controls.lowerText = richText("ю", f);
    s.ringMmPerPoint = 0.05; // small enough to stay inside the limit
    internals(r).putalllines(img);
    // Font names are held to 40 bytes; the 45 given are cut, not refused.
    EXPECT_EQ(working(r).upperChars[1].fontName, QByteArray(40, 'F'));
    // Codes are those of code page 1251 although the charset is 161; the charset is recorded
    // beside them without changing them.
    EXPECT_EQ(working(r).upperChars[1].character, 0xD9);
    EXPECT_EQ(working(r).upperChars[2].character, 0x88); // the euro sign in code page 1251
    EXPECT_EQ(working(r).upperChars[1].charset, 161);
    EXPECT_TRUE(working(r).upperChars[1].italic);
    EXPECT_TRUE(working(r).upperChars[1].underline);
    EXPECT_TRUE(working(r).upperChars[1].strikeOut);
    EXPECT_EQ(working(r).lowerChars[1].character, 0xFE);
}

TEST_F(RingTextsTest, TopMarginPastTheLimitEndsBeforeReading) {
    s.controls.upperText = richText("А\nБ");
    s.textRings[2].marginTop = 30;
    internals(r).putalllines(img);
    // The ring number has moved to 2 but its text has not been read, as 3.3 + 30 mm is past 18.
    EXPECT_EQ(working(r).layoutRing, 2);
    EXPECT_EQ(working(r).upperChars[1].character, 0xC0); // still ring 1's "А"
    EXPECT_NEAR(working(r).depth, 0.2 + 3 + 0.1 + 30, 1e-9);
}

TEST_F(RingTextsTest, UnderlineAdvancesTheDepthOnlyWithThickness) {
    s.controls.upperText = richText("А\nБ");
    s.textRings[1].underline.thickness = 0.5;
    internals(r).putalllines(img);
    // Ring 1's line adds 0.5 mm; ring 2 has no thickness and adds nothing, 6.9 mm in all.
    EXPECT_NEAR(working(r).depth, 0.2 + 3 + 0.1 + 0.5 + 3 + 0.1, 1e-9);
}

TEST_F(RingTextsTest, BottomMarginPastTheLimitSkipsTheUnderline) {
    s.controls.upperText = richText("А");
    s.textRings[1].marginBottom = 20;
    s.textRings[1].underline.thickness = 0.5;
    internals(r).putalllines(img);
    // After the margin the depth is 23.2, past 18, so the 0.5 mm of the line is not added.
    EXPECT_NEAR(working(r).depth, 0.2 + 3 + 20, 1e-9);
}

// ---- Values a damaged parameter file may hold -------------------------------------

struct DamageCase {
    const char* name;
    // A plain function pointer, which a lambda without captures converts to; it changes a design
    // that is already filled in.
    void (*damage)(SealState&);
};

class DamagedDesignTest : public testing::TestWithParam<DamageCase> {};

// Every text layer runs to its end, without a fault, on whatever values it gets.
TEST_P(DamagedDesignTest, RendersWithoutFault) {
    // Shape 0 is the default outline, 1 a square split by sides and 2 an ellipse, so each row of
    // damage meets different path and layout code.
    for (int shape = 0; shape < 3; ++shape) {
        SealState s;
        s.controls.upperText = richText("ОБРАЗЕЦ ПЕЧАТИ *\nВТОРАЯ СТРОКА");
        s.controls.lowerText = richText("НИЖНИЙ ТЕКСТ");
        s.controls.centreText = richText("ЦЕНТР\n*");
        s.textRings[1].inverse = true;
        if (shape == 1) {
            setRectangle(s, 19, 19);
            s.splitBySides = true;
        } else if (shape == 2) {
            s.shapeKind = kShapeEllipse;
            s.radiusY = 11;
        }
        // Applied last, so the damaged values replace what was set above; one row reaches into the
        // texts and needs them filled.
        GetParam().damage(s);
        RecordingHost host;
        Renderer r(s, &host);
        QImage img(120, 120, QImage::Format_RGB32);
        // This image starts black and the second one undefined. Equal results therefore also show
        // that drawSeal paints the background and does not build on what was there.
        img.fill(Qt::black);
        const RenderResult result = r.drawSeal(img, true);
        // The rendering ran to its end (the status bar is cleared last), and
        // another one draws the same pixels: nothing undefined went into them.
        EXPECT_TRUE(result.sealCreated) << shape;
        ASSERT_FALSE(host.statuses.empty()) << shape;
        EXPECT_EQ(host.statuses.back(), QString()) << shape;
        QImage again(120, 120, QImage::Format_RGB32);
        // A fresh renderer without a host: the pixels may depend neither on state left from the
        // first drawing nor on the host.
        Renderer(s).drawSeal(again, true);
        EXPECT_EQ(again, img) << shape;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, DamagedDesignTest,
    testing::Values(DamageCase{"NaNMmPerPoint",
                               [](SealState& s) {
                                   // Comparisons with NaN are false, so a plain "larger than the
                                   // limit" does not stop a depth that has become NaN.
                                   s.ringMmPerPoint = std::numeric_limits<double>::quiet_NaN();
                                   s.centreMmPerPoint = std::numeric_limits<double>::quiet_NaN();
                               }},
                    DamageCase{"InfiniteMmPerPoint",
                               [](SealState& s) {
                                   s.ringMmPerPoint = std::numeric_limits<double>::infinity();
                                   s.centreMmPerPoint = std::numeric_limits<double>::infinity();
                               }},
                    DamageCase{"HugeAndNegativeSizes",
                               [](SealState& s) {
                                   // Multiplied by the point size this goes far beyond any integer
                                   // pixel count, and converting such a double to int is undefined
                                   // in C++.
                                   s.ringMmPerPoint = 1e300;
                                   s.centreMmPerPoint = -5;
                               }},
                    DamageCase{"ExtremePercentages",
                               [](SealState& s) {
                                   s.textRings[1].charWidthPct = INT32_MAX;
                                   // INT32_MIN has no positive counterpart in 32 bits, so negating
                                   // it overflows.
                                   s.textRings[1].charHeightPct = INT32_MIN;
                                   s.textRings[2].charWidthPct = 0;
                                   s.textRings[2].charHeightPct = -100;
                                   s.centreCharWidthPct = INT32_MIN;
                                   s.centreCharHeightPct = INT32_MAX;
                               }},
                    DamageCase{"ExtremeOffsetsAndPlacement",
                               [](SealState& s) {
                                   // Per cent times last exceeds 32 bits for nearly any path, so
                                   // the index needs wider arithmetic before it is wrapped.
                                   s.textRings[1].offsetPct = INT32_MIN;
                                   s.textRings[2].offsetPct = INT32_MAX;
                                   s.textRings[1].placement = 77;
                                   s.textRings[2].placement = -1;
                                   s.textRings[1].starKind = 0;
                                   s.textRings[2].starKind = 200;
                               }},
                    DamageCase{"NaturalLengthWithBadSpacing",
                               [](SealState& s) {
                                   // Natural spacing brings the letter spacing into the run's
                                   // length, as in the 0.2 mm rows above.
                                   s.autoDistribute = false;
                                   s.ringLetterSpacing = std::numeric_limits<double>::quiet_NaN();
                                   s.centreLetterSpacing = std::numeric_limits<double>::infinity();
                                   s.centreLineSpacing = std::numeric_limits<double>::quiet_NaN();
                               }},
                    DamageCase{"NaNMargins",
                               [](SealState& s) {
                                   // From ring 1 on, so the first top margin already turns the
                                   // depth into NaN and later sums keep it.
                                   for (int n = 1; n <= kRingCount; ++n)
                                       s.textRings[n].marginTop =
                                           std::numeric_limits<double>::quiet_NaN();
                               }},
                    DamageCase{"HugeSizesAtNegativeHeight",
                               [](SealState& s) {
                                   // Cells of INT32_MIN pixels.
                                   s.ringMmPerPoint = 1e300;
                                   s.centreMmPerPoint = 1e300;
                                   // A negative per cent turns the huge size round, towards the
                                   // lowest integer instead of the highest.
                                   s.textRings[1].charHeightPct = -200;
                                   s.centreCharHeightPct = -200;
                               }},
                    DamageCase{"FieldSizeZero", [](SealState& s) { s.sealSizeMm = 0; }},
                    DamageCase{
                        "HugePointSizesAndOddCharacters",
                        [](SealState& s) {
                            for (RichText* t : {&s.controls.upperText, &s.controls.centreText})
                                for (RichParagraph& p : t->paragraphs)
                                    for (RichChar& c : p.chars) {
                                        c.format.sizePt = INT32_MAX;
                                        c.format.charset = 128;
                                    }
                            // The lower text has one paragraph of 12 characters, so indices 0 and
                            // 1 exist. 0xD83D is a high surrogate that needs a low one after it,
                            // and here a letter follows.
                            s.controls.lowerText.paragraphs[0].chars[0].ch = 0xD83D; // half a pair
                            // fill with a length resizes the name to 300 control characters, far
                            // past the 40 bytes a record keeps.
                            s.controls.lowerText.paragraphs[0].chars[1].format.faceName.fill(
                                QChar(0x1F), 300);
                        }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });
