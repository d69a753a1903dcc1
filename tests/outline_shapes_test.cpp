// The sides of the regular polygons and rectangles the outline editor builds.
#include "model/outline_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace morvi {
namespace {

using Sides = std::array<TSide, kMaxSides + 1>;

struct PolygonCase {
    const char* what;
    double r;
    int32_t n;
    int32_t firstVertex;
    std::vector<TSide> sides; // sides 1, 2, ...
};

void PrintTo(const PolygonCase& c, std::ostream* os) {
    *os << c.what;
}

class RegularPolygonTest : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(RegularPolygonTest, PlacesTheSidesClockwiseFromTheGivenVertex) {
    const PolygonCase& c = GetParam();
    auto sides = std::make_unique<Sides>();
    placeRegularPolygon(*sides, c.r, c.n, c.firstVertex);
    for (size_t k = 1; k <= c.sides.size(); ++k) {
        SCOPED_TRACE(k);
        const TSide& got = (*sides)[k];
        const TSide& want = c.sides[k - 1];
        EXPECT_NEAR(got.x1, want.x1, 1e-12);
        EXPECT_NEAR(got.y1, want.y1, 1e-12);
        EXPECT_NEAR(got.x2, want.x2, 1e-12);
        EXPECT_NEAR(got.y2, want.y2, 1e-12);
    }
    EXPECT_EQ((*sides)[c.sides.size() + 1], TSide{}) << "only n sides are written";
    EXPECT_EQ((*sides)[0], TSide{});
}

const double h3 = 2 * std::sqrt(3.0) / 2; // half the side of the triangle of radius 2

INSTANTIATE_TEST_SUITE_P(
    Shapes, RegularPolygonTest,
    ::testing::Values(
        // Typed radius: side 1 starts at the top vertex.
        PolygonCase{"square from the top",
                    2,
                    4,
                    0,
                    {{0, -2, 2, 0}, {2, 0, 0, 2}, {0, 2, -2, 0}, {-2, 0, 0, -2}}},
        // Drawn with the mouse: side 1 starts n div 2 vertices before the top one.
        PolygonCase{"triangle drawn", 2, 3, -1, {{-h3, 1, 0, -2}, {0, -2, h3, 1}, {h3, 1, -h3, 1}}},
        PolygonCase{
            "square drawn", 2, 4, -2, {{0, 2, -2, 0}, {-2, 0, 0, -2}, {0, -2, 2, 0}, {2, 0, 0, 2}}},
        PolygonCase{
            "triangle from the top", 2, 3, 0, {{0, -2, h3, 1}, {h3, 1, -h3, 1}, {-h3, 1, 0, -2}}},
        PolygonCase{"radius 0", 0, 3, 0, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));

TEST(RegularPolygonTest, ClosedChainOfEqualSides) {
    for (const int32_t n : {3, 5, 7, 12, 100}) {
        SCOPED_TRACE(n);
        auto sides = std::make_unique<Sides>();
        placeRegularPolygon(*sides, 17.5, n, -(n / 2));
        const double length = 2 * 17.5 * std::sin(std::numbers::pi / n);
        for (int32_t k = 1; k <= n; ++k) {
            const TSide& side = (*sides)[static_cast<size_t>(k)];
            const TSide& next = (*sides)[static_cast<size_t>(k % n + 1)];
            if (k < n) { // each vertex is computed alike for both its sides
                EXPECT_EQ(side.x2, next.x1);
                EXPECT_EQ(side.y2, next.y1);
            } else { // the last side ends where the first starts, one turn on
                EXPECT_NEAR(side.x2, next.x1, 1e-12);
                EXPECT_NEAR(side.y2, next.y1, 1e-12);
            }
            EXPECT_NEAR(std::hypot(side.x2 - side.x1, side.y2 - side.y1), length, 1e-9);
            EXPECT_NEAR(std::hypot(side.x1, side.y1), 17.5, 1e-12);
        }
    }
}

// The vertices come out to the last bit as the editor has always computed them:
// a design drawn before and drawn again gives the same file.
TEST(RegularPolygonTest, VerticesKeepTheirLastBit) {
    auto sides = std::make_unique<Sides>();
    const double r = 13.3333333333333;
    placeRegularPolygon(*sides, r, 7, -3);
    for (int32_t k = 1; k <= 7; ++k) {
        const int32_t j = k - 1 - 3;
        const double b = j * 2 * std::numbers::pi / 7 - std::numbers::pi / 2;
        EXPECT_EQ((*sides)[static_cast<size_t>(k)].x1, r * std::cos(b));
        EXPECT_EQ((*sides)[static_cast<size_t>(k)].y1, r * std::sin(b));
    }
}

TEST(RegularPolygonTest, WritesNothingBeyondTheTable) {
    auto sides = std::make_unique<Sides>();
    placeRegularPolygon(*sides, 5, 0, 0);
    EXPECT_EQ((*sides)[1], TSide{});
    placeRegularPolygon(*sides, 5, -4, 0);
    EXPECT_EQ((*sides)[1], TSide{});
    // More corners than the table holds: its last element is the last written.
    placeRegularPolygon(*sides, 5, kMaxSides + 500, 0);
    EXPECT_NE((*sides)[kMaxSides], TSide{});
    EXPECT_EQ((*sides)[0], TSide{});
}

TEST(RectangleTest, SidesRunClockwiseFromTheTopLeftCorner) {
    const struct { double a, b; } cases[] = {{8, 4}, {0.5, 19}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        auto sides = std::make_unique<Sides>();
        placeRectangle(*sides, c.a, c.b);
        EXPECT_EQ((*sides)[1], (TSide{-c.a, -c.b, c.a, -c.b}));
        EXPECT_EQ((*sides)[2], (TSide{c.a, -c.b, c.a, c.b}));
        EXPECT_EQ((*sides)[3], (TSide{c.a, c.b, -c.a, c.b}));
        EXPECT_EQ((*sides)[4], (TSide{-c.a, c.b, -c.a, -c.b}));
        EXPECT_EQ((*sides)[5], TSide{});
        EXPECT_EQ((*sides)[0], TSide{});
    }
}

} // namespace
} // namespace morvi
