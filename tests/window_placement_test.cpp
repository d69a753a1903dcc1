// Where the windows go: centred, beside, centred over, and moved back onto the
// screen, as functions of rectangles.
#include "editor/window_placement.h"

#include <gtest/gtest.h>

namespace morvi {
namespace {

TEST(WindowPlacementTest, CentredInTheAreaByHalvesThatTruncate) {
    const struct {
        QRect area;
        QSize frame;
        QPoint expected;
    } cases[] = {
        {{0, 0, 1025, 768}, {511, 300}, {257, 234}}, // 512 - 255, 384 - 150
        {{0, 0, 1280, 1024}, {1298, 700}, {-9, 162}},
        {{100, 30, 800, 600}, {400, 201}, {300, 230}}, // an area with panels left and above
    };
    for (const auto& c : cases) EXPECT_EQ(centredIn(c.area, c.frame), c.expected);
}

TEST(WindowPlacementTest, BesideTouchesTheRightEdgeAndCentresVertically) {
    EXPECT_EQ(besideWindow({200, 100, 868, 601}, {144, 144}), QPoint(1068, 100 + 300 - 72));
    EXPECT_EQ(besideWindow({-5, -3, 11, 7}, {4, 4}), QPoint(6, -3 + 3 - 2));
}

TEST(WindowPlacementTest, CentredOverTheMainWindow) {
    EXPECT_EQ(centredOver({100, 80, 868, 601}, {254, 215}), QPoint(100 + 307, 80 + 193));
    // (width - frame) div 2 truncates toward zero, also when the box is wider.
    EXPECT_EQ(centredOver({0, 0, 100, 100}, {103, 101}), QPoint(-1, 0));
}

TEST(WindowPlacementTest, KeptOnScreenMovesTheLeastDistance) {
    const QRect screen(0, 0, 1280, 1024);
    const struct {
        const char* what;
        QPoint topLeft;
        QSize frame;
        QRect available;
        QPoint expected;
    } cases[] = {
        {"inside stays", {100, 100}, {500, 400}, screen, {100, 100}},
        {"touching the edges stays", {780, 624}, {500, 400}, screen, {780, 624}},
        {"past the right edge", {1259, 300}, {144, 144}, screen, {1136, 300}},
        {"past the bottom edge", {10, 1000}, {144, 144}, screen, {10, 880}},
        {"past the left and top edges", {-9, -20}, {500, 400}, screen, {0, 0}},
        {"wider than the area: the left edge on the area's",
         {-9, 100},
         {1298, 700},
         screen,
         {0, 100}},
        {"taller than the area, placed low", {0, 500}, {300, 1100}, screen, {0, 0}},
        {"an area with a panel on the left", {0, 0}, {200, 200}, {64, 0, 1216, 1000}, {64, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keptOnScreen(c.topLeft, c.frame, c.available), c.expected) << c.what;
}

} // namespace
} // namespace morvi
