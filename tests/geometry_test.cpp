#include "render/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace morvi;

namespace {

constexpr double pi = std::numbers::pi;

SideArray sidesOf(const std::vector<TSide>& sides) {
    SideArray a{};
    for (size_t i = 0; i < sides.size(); ++i) a[i + 1] = sides[i];
    return a;
}

// The square with corners (+-10, +-10), clockwise on the screen from its top-left corner.
const std::vector<TSide> kSquare = {
    {-10, -10, 10, -10}, {10, -10, 10, 10}, {10, 10, -10, 10}, {-10, 10, -10, -10}};

// Regular hexagon of circumradius 19 mm, closed.
std::vector<TSide> hexagon() {
    std::vector<TSide> sides;
    for (int k = 1; k <= 6; ++k) {
        const double a0 = (k - 1) * pi / 3, a1 = k * pi / 3;
        sides.push_back(
            {19 * std::cos(a0), 19 * std::sin(a0), 19 * std::cos(a1), 19 * std::sin(a1)});
    }
    return sides;
}

SealState outlineState(uint8_t kind, const std::vector<TSide>& sides) {
    SealState s;
    s.shapeKind = kind;
    s.sideCount = static_cast<int32_t>(sides.size());
    for (size_t i = 0; i < sides.size(); ++i) s.outlineSides[i + 1] = sides[i];
    return s;
}

void expectSide(const TSide& actual, const TSide& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x1, expected.x1, 1e-12);
    EXPECT_NEAR(actual.y1, expected.y1, 1e-12);
    EXPECT_NEAR(actual.x2, expected.x2, 1e-12);
    EXPECT_NEAR(actual.y2, expected.y2, 1e-12);
}

// ---- getp ----

struct GetpCase {
    const char* name;
    double x1, y1, x2, y2, d;
    PointMm expected;
};

class GetpTest : public testing::TestWithParam<GetpCase> {};

TEST_P(GetpTest, OffsetsPerpendicularToTheSegment) {
    const GetpCase& c = GetParam();
    const PointMm p = getp(c.x1, c.y1, c.x2, c.y2, c.d);
    EXPECT_DOUBLE_EQ(p.x, c.expected.x);
    EXPECT_DOUBLE_EQ(p.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetpTest,
    testing::Values(
        // Above the centre the first candidate is the nearer one, below it the second.
        GetpCase{"TowardsCentreAbove", 0, -10, 10, -10, 1, {0, -9}},
        GetpCase{"AwayFromCentreAbove", 0, -10, 10, -10, -1, {0, -11}},
        GetpCase{"TowardsCentreBelow", 0, 10, 10, 10, 1, {0, 9}},
        GetpCase{"AwayFromCentreBelow", 0, 10, 10, 10, -1, {0, 11}},
        GetpCase{"ZeroDistanceIsThePoint", 3, 4, 8, 1, 0, {3, 4}},
        GetpCase{"ZeroLengthSegmentIsThePoint", 3, 4, 3, 4, 2, {3, 4}},
        GetpCase{"DistanceAlongAUnitNormal", 5, 0, 5, 10, 2.5, {2.5, 0}},
        // A line through the centre ties; both ends take the second candidate and
        // land on opposite sides of the line.
        GetpCase{"TieAtStart", -10, 0, 10, 0, 1, {-10, -1}},
        GetpCase{"TieAtEnd", 10, 0, -10, 0, 1, {10, 1}},
        // So far out that the squared distances overflow: still the farther
        // side, from either end of the side alike.
        GetpCase{"FarthestFromStart", 0, -10, 10, -10, -1.7e308, {0, -1.7e308}},
        GetpCase{"FarthestFromEnd", 10, -10, 0, -10, -1.7e308, {10, -1.7e308}}),
    [](const testing::TestParamInfo<GetpCase>& info) { return info.param.name; });

// ---- getsec ----

struct GetsecCase {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    PointMm expected;
};

class GetsecTest : public testing::TestWithParam<GetsecCase> {};

TEST_P(GetsecTest, IntersectsTwoLines) {
    const GetsecCase& c = GetParam();
    const PointMm p = getsec(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
    EXPECT_NEAR(p.x, c.expected.x, 1e-12);
    EXPECT_NEAR(p.y, c.expected.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetsecTest,
    testing::Values(GetsecCase{"FirstLineNotVertical", 0, 1, 1, 1, 2, 0, 2, 1, {2, 1}},
                    GetsecCase{"FirstLineVertical", 2, 0, 2, 1, 0, 1, 1, 1, {2, 1}},
                    GetsecCase{"Oblique", 0, 0, 1, 1, 0, 4, 1, 3, {2, 2}},
                    GetsecCase{"NearlyVertical", 2, 0, 2 + 5e-7, 1, 0, 1, 1, 1, {2 + 5e-7, 1}}),
    [](const testing::TestParamInfo<GetsecCase>& info) { return info.param.name; });

TEST(GetsecTest, ParallelLinesHaveNoFiniteIntersection) {
    const PointMm across = getsec(0, 0, 1, 0, 0, 1, 1, 1);
    EXPECT_FALSE(std::isfinite(across.x) && std::isfinite(across.y));
    const PointMm upright = getsec(0, 0, 0, 1, 1, 0, 1, 1);
    EXPECT_FALSE(std::isfinite(upright.x) && std::isfinite(upright.y));
    const PointMm noLength = getsec(2, 2, 2, 2, 0, 1, 1, 1);
    EXPECT_FALSE(std::isfinite(noLength.x) && std::isfinite(noLength.y));
}

// ---- getline ----

struct GetlineCase {
    const char* name;
    std::vector<TSide> source;
    bool noJoin;
    double d;
    std::vector<TSide> expected;
};

class GetlineTest : public testing::TestWithParam<GetlineCase> {};

TEST_P(GetlineTest, MovesTheOutline) {
    const GetlineCase& c = GetParam();
    const SideArray source = sidesOf(c.source);
    SideArray dest{};
    getline(source, static_cast<int32_t>(c.source.size()), c.noJoin, c.d, dest);
    for (size_t i = 0; i < c.expected.size(); ++i)
        expectSide(dest[i + 1], c.expected[i], "side " + std::to_string(i + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetlineTest,
    testing::Values(
        GetlineCase{"SquareInsetMitred",
                    kSquare,
                    false,
                    1,
                    {{-9, -9, 9, -9}, {9, -9, 9, 9}, {9, 9, -9, 9}, {-9, 9, -9, -9}}},
        GetlineCase{"SquareInsetNoJoin",
                    kSquare,
                    true,
                    1,
                    {{-10, -9, 10, -9}, {9, -10, 9, 10}, {10, 9, -10, 9}, {-9, 10, -9, -10}}},
        GetlineCase{
            "SquareOutsetMitred",
            kSquare,
            false,
            -2,
            {{-12, -12, 12, -12}, {12, -12, 12, 12}, {12, 12, -12, 12}, {-12, 12, -12, -12}}},
        GetlineCase{"SquareByZeroIsTheSquare", kSquare, false, 0, kSquare},
        // The square without its left side: the junction of the last side with the
        // first is open, so those two ends keep their own moved points.
        GetlineCase{"OpenPolylineNotClosed",
                    {kSquare[0], kSquare[1], kSquare[2]},
                    false,
                    1,
                    {{-10, -9, 9, -9}, {9, -9, 9, 9}, {9, 9, -10, 9}}},
        // Ends closer than 1e-4 (in |dx| + |dy|) are joined, farther ones are not.
        GetlineCase{"NearlyTouchingEndsAreJoined",
                    {{-10, -10, 10, -10}, {10, -10 + 0.00009, 10, 10}},
                    false,
                    1,
                    {{-10, -9, 9, -9}, {9, -9, 9, 10}}},
        GetlineCase{"EndsApartAreNotJoined",
                    {{-10, -10, 10, -10}, {10, -10 + 0.00011, 10, 10}},
                    false,
                    1,
                    {{-10, -9, 10, -9}, {9, -10 + 0.00011, 9, 10}}},
        // Parallel joined sides have no mitre: both take the first side's moved end.
        GetlineCase{"StraightContinuation",
                    {{-10, -10, 0, -10}, {0, -10, 10, -10}},
                    false,
                    1,
                    {{-10, -9, 0, -9}, {0, -9, 10, -9}}},
        GetlineCase{"DoublingBack",
                    {{0, -10, 10, -10}, {10, -10, 0, -10}},
                    false,
                    1,
                    {{0, -9, 10, -9}, {10, -9, 0, -9}}},
        // A side of length 0 is not moved; the corner after it takes the moved start
        // of the next side, so the inset outline bevels the corner instead of
        // returning to the unmoved point.
        GetlineCase{"ZeroLengthSideBetweenTwo",
                    {{-10, -10, 10, -10}, {10, -10, 10, -10}, {10, -10, 10, 10}},
                    false,
                    1,
                    {{-10, -9, 10, -9}, {10, -9, 9, -10}, {9, -10, 9, 10}}}),
    [](const testing::TestParamInfo<GetlineCase>& info) { return info.param.name; });

TEST(GetlineTest, ObliqueStraightContinuationStaysOnTheMovedLine) {
    // Three points on one line off the axes. Intersecting the two moved sides
    // divides rounding noise by rounding noise and lands hundreds of millimetres
    // away along the line; the corner must stay at the moved end of the first side.
    const std::vector<std::array<PointMm, 3>> lines = {
        {{{2.832583663881895, 1.772894846824677},
          {0.9359376836093058, 1.7703185931744057},
          {-0.9607082966632832, 1.7677423395241343}}},
        {{{10.978423056197602, -2.0316344377400064},
          {10.981384264476212, -0.3680600086765},
          {10.984345472754821, 1.2955144203870064}}},
        {{{1, 2}, {4, 9}, {7, 16}}},
    };
    for (const auto& p : lines) {
        const SideArray source =
            sidesOf({{p[0].x, p[0].y, p[1].x, p[1].y}, {p[1].x, p[1].y, p[2].x, p[2].y}});
        SideArray dest{};
        getline(source, 2, false, 1, dest);
        const PointMm corner = getp(p[1].x, p[1].y, p[0].x, p[0].y, 1);
        EXPECT_EQ((PointMm{dest[1].x2, dest[1].y2}), corner) << p[1].x;
        EXPECT_EQ((PointMm{dest[2].x1, dest[2].y1}), corner) << p[1].x;
    }
}

TEST(GetlineTest, WritesOnlyTheJunctionEndsAroundTheChain) {
    const TSide sentinel{111, 222, 333, 444};
    SideArray dest;
    dest.fill(sentinel);
    getline(sidesOf(kSquare), 4, false, 1, dest);
    // The wrap-around also writes the end of side 0 and the start of side 5, which
    // repeat the closing corner; their other ends and every later side stay.
    EXPECT_EQ(dest[0].x1, sentinel.x1);
    EXPECT_EQ(dest[0].y1, sentinel.y1);
    EXPECT_NEAR(dest[0].x2, -9, 1e-12);
    EXPECT_NEAR(dest[0].y2, -9, 1e-12);
    EXPECT_NEAR(dest[5].x1, -9, 1e-12);
    EXPECT_NEAR(dest[5].y1, -9, 1e-12);
    EXPECT_EQ(dest[5].x2, sentinel.x2);
    EXPECT_EQ(dest[5].y2, sentinel.y2);
    for (size_t i = 6; i < dest.size(); ++i) ASSERT_EQ(dest[i], sentinel) << i;
}

TEST(GetlineTest, SourceAndDestinationMayBeOneArray) {
    SideArray a = sidesOf(kSquare);
    SideArray b{};
    getline(a, 4, false, 1, b);
    getline(a, 4, false, 1, a);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST(GetlineTest, RefusesSideCountsOutsideTheArray) {
    SideArray source{};
    for (auto& s : source) s = {1, 2, 3, 4};
    const TSide sentinel{9, 9, 9, 9};
    for (int32_t count : {-1, kMaxSides, kMaxSides + 5}) {
        SideArray dest;
        dest.fill(sentinel);
        getline(source, count, false, 1, dest);
        for (size_t i = 0; i < dest.size(); ++i) ASSERT_EQ(dest[i], sentinel) << count << " " << i;
    }
    // 999 sides is the most it takes.
    SideArray dest{};
    getline(source, kMaxSides - 1, false, 1, dest);
    EXPECT_NE(dest[kMaxSides - 1], TSide{});
}

// ---- geta ----

struct GetaCase {
    const char* name;
    double x1, y1, x2, y2;
    double expected;
};

class GetaTest : public testing::TestWithParam<GetaCase> {};

TEST_P(GetaTest, GivesTheUnnormalisedScreenAngle) {
    const GetaCase& c = GetParam();
    EXPECT_DOUBLE_EQ(geta(c.x1, c.y1, c.x2, c.y2), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetaTest,
    testing::Values(GetaCase{"Right", 0, 0, 1, 0, -2 * pi}, GetaCase{"Up", 0, 0, 0, -1, -1.5 * pi},
                    GetaCase{"Left", 0, 0, -1, 0, -pi}, GetaCase{"Down", 0, 0, 0, 1, -2.5 * pi},
                    GetaCase{"UpRight", 0, 0, 1, -1, -1.75 * pi},
                    GetaCase{"DownLeft", 3, 3, 2, 4, -2.75 * pi},
                    GetaCase{"DownRight", 0, 0, 2, 2, -2.25 * pi},
                    // Within 1e-6 of an axis counts as on it.
                    GetaCase{"AlmostRight", 0, 0, 1, 5e-7, -2 * pi},
                    GetaCase{"AlmostUp", 0, 0, 5e-7, -1, -1.5 * pi},
                    GetaCase{"NoVector", 1, 1, 1, 1, -pi}),
    [](const testing::TestParamInfo<GetaCase>& info) { return info.param.name; });

// ---- getradius and getlimit ----

struct RadiusCase {
    const char* name;
    uint8_t kind;
    std::vector<TSide> sides;
    double radius, radiusX, radiusY;
    double inscribed; // expected inscribedRadius
    double limit;     // expected getlimit
    double tolerance;
};

class OutlineRadiusTest : public testing::TestWithParam<RadiusCase> {};

SealState stateOf(const RadiusCase& c) {
    SealState s = outlineState(c.kind, c.sides);
    s.radius = c.radius;
    s.radiusX = c.radiusX;
    s.radiusY = c.radiusY;
    return s;
}

TEST_P(OutlineRadiusTest, Getradius) {
    const RadiusCase& c = GetParam();
    const std::optional<double> radius = getradius(stateOf(c));
    ASSERT_TRUE(radius.has_value());
    EXPECT_NEAR(*radius, c.inscribed, c.tolerance);
}

TEST_P(OutlineRadiusTest, Getlimit) {
    const RadiusCase& c = GetParam();
    EXPECT_NEAR(getlimit(stateOf(c)), c.limit, c.tolerance);
}

const double kApothem = 19 * std::sqrt(3.0) / 2; // 16.4545

INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineRadiusTest,
    testing::Values(
        RadiusCase{"Circle", kShapeCircle, {}, 19, 19, 19, 19, 19, 0},
        RadiusCase{"EllipseWide", kShapeEllipse, {}, 19, 19, 10, 10, 10, 0},
        RadiusCase{"EllipseTall", kShapeEllipse, {}, 19, 10, 19, 10, 10, 0},
        RadiusCase{"SquareAsRectangle", kShapeRectangle, kSquare, 19, 10, 10, 10, 10, 1e-9},
        // The depth limit samples the hexagon's sides of 19 mm at whole millimetres,
        // the nearest sample 0.5 mm from the midpoint; the inscribed radius finds the
        // apothem.
        RadiusCase{"Hexagon", kShapeRegularPolygon, hexagon(), 19, 19, 19, kApothem,
                   std::sqrt(kApothem* kApothem + 0.25), 1e-9},
        // For the polyline radiusX and radiusY hold the selected side's coordinates in
        // the editor; they must not limit it.
        RadiusCase{"HexagonPolylineIgnoresRadii", kShapePolyline, hexagon(), 2, 3, 4, kApothem,
                   std::sqrt(kApothem* kApothem + 0.25), 1e-9},
        // For the other kinds made of sides the smaller radius is the start value.
        RadiusCase{"RectangleStartValueBelowSamples", kShapeRectangle, kSquare, 19, 5, 7, 10, 5,
                   1e-9},
        // The inscribed radius never samples a side's start point (t = 0); the depth
        // limit takes both ends.
        RadiusCase{
            "StartPointNotSampled", kShapePolyline, {{0, -5, 0, -20}}, 0, 0, 0, 5.01, 5, 1e-9},
        // The accumulated steps fall just short of 15 mm, so one more sample lands on
        // the end.
        RadiusCase{"EndPointSampled", kShapePolyline, {{0, -20, 0, -5}}, 0, 0, 0, 5, 5, 1e-9},
        // A side shorter than the 0.01 mm step gets one sample just past its end; its
        // length rounds to 0 mm, so the depth limit samples its start.
        RadiusCase{
            "SideShorterThanStep", kShapePolyline, {{0, -5, 0, -5.005}}, 0, 0, 0, 5.01, 5, 1e-9},
        RadiusCase{"SideRoundingToZero",
                   kShapePolyline,
                   {{0, -3, 0, -3.4}, {-20, 20, 20, 20}},
                   0,
                   0,
                   0,
                   3.01,
                   3,
                   1e-9},
        // A side of length 0 counts with its point.
        RadiusCase{"ZeroLengthSide",
                   kShapePolyline,
                   {{0, -3, 0, -3}, {-20, 20, 20, 20}},
                   0,
                   0,
                   0,
                   3,
                   3,
                   1e-9},
        // Sample counts round half to even: 2.5 mm gives 2 intervals (a sample at the
        // midpoint), 3.5 mm gives 4 (again the midpoint); half up would give 3 and miss it.
        RadiusCase{
            "LengthRoundsHalfDown", kShapePolyline, {{-1.25, -5, 1.25, -5}}, 0, 0, 0, 5, 5, 1e-9},
        RadiusCase{
            "LengthRoundsHalfUp", kShapePolyline, {{-1.75, -5, 1.75, -5}}, 0, 0, 0, 5, 5, 1e-9},
        // Hand-typed coordinates far outside any field are measured without sampling
        // every 0.01 mm (which would take minutes).
        RadiusCase{"VeryLongSide", kShapePolyline, {{-1e7, -7, 1e7, -7}}, 0, 0, 0, 7, 7, 1e-6},
        // Sides with coordinates that are not numbers are left out.
        RadiusCase{"NonFiniteSideLeftOut",
                   kShapePolyline,
                   {{NAN, 0, 1, 1}, {-20, -8, 20, -8}, {INFINITY, 0, 0, 0}},
                   0,
                   0,
                   0,
                   8,
                   8,
                   1e-9}),
    [](const testing::TestParamInfo<RadiusCase>& info) { return info.param.name; });

TEST(GetradiusTest, HexagonAgainstDepthLimit) {
    SealState s = outlineState(kShapeRegularPolygon, hexagon());
    EXPECT_NEAR(getradius(s).value_or(0), 16.4545, 5e-5);
    EXPECT_NEAR(getlimit(s), 16.4621, 5e-5);
}

TEST(GetradiusTest, OtherKindsAndMissingSidesHaveNone) {
    EXPECT_FALSE(getradius(outlineState(kShapeNone, kSquare)).has_value());
    EXPECT_FALSE(getradius(outlineState(kShapePolyline, {})).has_value());
}

TEST(GetradiusTest, OnlyTheGivenSidesCount) {
    // The last side of the hexagon still following the mouse: sides 1..5 only.
    const SealState s = outlineState(kShapePolyline, hexagon());
    const std::vector<TSide> all = hexagon();
    const SealState five =
        outlineState(kShapePolyline, std::vector<TSide>(all.begin(), all.begin() + 5));
    EXPECT_EQ(getradius(s, 5), getradius(five));
    EXPECT_EQ(getlimit(s, 5), getlimit(five));
    EXPECT_FALSE(getradius(s, 0).has_value());
}

TEST(GetlimitTest, PolylineDoesNotDependOnTheSelectedSide) {
    SealState s = outlineState(kShapePolyline, hexagon());
    const double expected = getlimit(s);
    for (int32_t side = 0; side <= 6; ++side) {
        s.cornerCount = side;
        s.radiusX = s.outlineSides[std::max(side, 1)].x1;
        s.radiusY = s.outlineSides[std::max(side, 1)].y1;
        EXPECT_EQ(getlimit(s), expected) << side;
    }
}

TEST(GetlimitTest, PolylineWithoutSidesHasNoRoom) {
    EXPECT_EQ(getlimit(outlineState(kShapePolyline, {})), 0);
}

TEST(GetlimitTest, MoreSidesThanGetlineTakesKeepTheStartValue) {
    // Callers refuse such outlines; here it must only stay inside the arrays.
    SealState s = outlineState(kShapeRegularPolygon, {});
    s.sideCount = kMaxSides;
    for (auto& side : s.outlineSides) side = {-1, -1, 1, -1};
    s.radiusX = s.radiusY = 19;
    EXPECT_EQ(getlimit(s), 19);
    EXPECT_NEAR(getradius(s).value_or(0), 1, 1e-9); // reads all 1000 sides
}

} // namespace
