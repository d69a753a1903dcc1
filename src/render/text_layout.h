#pragma once
// The arithmetic of the text layers as pure functions: glyph cell sizes and
// anchors, the path indices of the ring runs, the index of each character of a
// run, the side split of a ring and the centre block. The renderer's routines
// (putchar, circleit, putline, putcenlines) apply them; tests call them directly.
//
// "Rounded" is half to even; integer divisions truncate toward zero. Values from
// a damaged parameter file may be anything: results saturate instead of overflowing.
#include "platform/rounding.h"

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace morvi {

// The distance between two points, mm.
inline double distanceMm(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// Pixel sizes of one glyph: hpx its cell height at 100 %, wpx the character's
// natural width at that height (tw and th: its width and cell height on the
// measuring surface), a and b the cell height and width at the percentages.
struct GlyphCell {
    int32_t hpx = 0;
    int32_t wpx = 0;
    int32_t a = 0;
    int32_t b = 0;
    bool operator==(const GlyphCell&) const = default;
};
GlyphCell glyphCell(int32_t spanPx, int32_t sealSizeMm, double sizeMm, double tw, double th,
                    int32_t widthPct, int32_t heightPct);

// From the anchor point to the top-left corner of a cell of a x b px turned by
// angle (radians, counter-clockwise): mode 0 anchors its bottom centre, 1 its top
// centre, 2 its centre, any other mode its top-left corner.
QPoint anchorOffset(int32_t mode, double angle, int32_t a, int32_t b);

// The font escapement of an angle, tenths of a degree, not reduced to a turn.
int32_t escapementOf(double angle);
// No glyph is drawn at exactly 0, 90, 180 or 270 degrees: a multiple of 900
// becomes one tenth of a degree clockwise of it.
int32_t nudgedEscapement(int32_t escapement);

// Path indices of the two texts of a ring (lower placed first).
struct RingRuns {
    bool edgeStart = true;
    int32_t lowerFrom = 0, lowerTo = 0;
    int32_t upperFrom = 0, upperTo = 0;
    bool operator==(const RingRuns&) const = default;
};
// An ellipse or circle: path of pathLast + 1 points and pathLength mm, starting at
// the bottom point and running clockwise; upperWidth and lowerWidth are the
// texts' advance sums, mm.
RingRuns ellipseRuns(int32_t pathLast, double pathLength, double upperWidth, double lowerWidth,
                     bool hasUpper, bool hasLower, bool autoDistribute);
// A polygonal outline taken whole: the outline cut once, in proportion to the widths.
RingRuns polygonRuns(int32_t pathLast, double upperWidth, double lowerWidth, bool hasUpper,
                     bool hasLower);

// The side split of a polygonal ring: the upper text takes sides 1..k, the lower
// text sides k+1..n (n = sideLengths.size(), the inset sides' lengths in order).
// Returns k as the ring places them: 0 when the upper text takes no side.
int32_t upperSideCount(std::span<const double> sideLengths, double upperWidth, double lowerWidth,
                       bool hasUpper, bool hasLower);

// A path index wrapped onto 0..pathLast (pathLast >= 1): only an index of exactly
// pathLast reaches the last point.
int32_t wrapPathIndex(int64_t index, int32_t pathLast);

// The path index of each character of a run of advance widths (mm) placed from
// fromIndex to toIndex. Empty when the run cannot be placed: no characters, a path
// of fewer than two points or of no length, or widths summing to 0.
std::vector<int32_t> runIndices(std::span<const double> widths, bool edgeStart, int32_t fromIndex,
                                int32_t toIndex, int32_t pathLast, double pathLength,
                                bool autoDistribute, double letterSpacing, int32_t offsetPct);

// The centre block. For each line: lineHeights[k] its largest cell height and
// advances[k] its characters' advance widths, mm. Gives each character's anchor,
// mm from the seal centre (x right, y down): the centre of its advance and the
// bottom of its line.
struct CentreGlyphPlace {
    double x = 0;
    double y = 0;
};
std::vector<std::vector<CentreGlyphPlace>>
centreBlock(const std::vector<std::vector<double>>& advances,
            const std::vector<double>& lineHeights, double letterSpacing, double lineSpacing,
            int32_t heightPct);

} // namespace morvi
