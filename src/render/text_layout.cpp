#include "render/text_layout.h"

#include "platform/rounding.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace morvi {

namespace {

int32_t rnd(double v) {
    return roundHalfEvenClamped(v);
}

// a / b; for b = 0 (sides of a length that 0.000001 cannot move) the value that
// floating division gives, an infinity of the operands' sign or NaN for 0 / 0,
// without dividing by zero.
double quotient(double a, double b) {
    if (b != 0 || std::isnan(b)) return a / b;
    if (a == 0 || std::isnan(a)) return std::numeric_limits<double>::quiet_NaN();
    return std::signbit(a) == std::signbit(b) ? HUGE_VAL : -HUGE_VAL;
}

} // namespace

GlyphCell glyphCell(int32_t spanPx, int32_t sealSizeMm, double sizeMm, double tw, double th,
                    int32_t widthPct, int32_t heightPct) {
    GlyphCell c;
    const double height = static_cast<double>(spanPx) / (sealSizeMm > 0 ? sealSizeMm : 1) * sizeMm;
    c.hpx = rnd(height);
    c.wpx = th > 0 ? rnd(tw * height / th) : 0;
    c.b = saturateInt32(int64_t{c.wpx} * widthPct / 100);
    c.a = saturateInt32(int64_t{c.hpx} * heightPct / 100);
    return c;
}

QPoint anchorOffset(int32_t mode, double angle, int32_t a, int32_t b) {
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double halfA = a / 2.0;
    const double halfB = b / 2.0;
    // A cell of a damaged size may be INT32_MIN px: negate before rounding, which
    // is the same for halves to even, so that nothing overflows.
    const double da = a;
    switch (mode) {
    case 0:
        return {rnd(-da * s - halfB * c), rnd(-(da * c - halfB * s))};
    case 1:
        return {rnd(-(halfB * c)), rnd(halfB * s)};
    case 2:
        return {rnd(-halfA * s - halfB * c), rnd(-(halfA * c - halfB * s))};
    default:
        return {0, 0};
    }
}

int32_t escapementOf(double angle) {
    return rnd(angle * 1800 / std::numbers::pi);
}

int32_t nudgedEscapement(int32_t escapement) {
    return escapement % 900 == 0 ? escapement - 1 : escapement;
}

RingRuns ellipseRuns(int32_t pathLast, double pathLength, double upperWidth, double lowerWidth,
                     bool hasUpper, bool hasLower, bool autoDistribute) {
    const double l = pathLast;
    const double p = pathLength;
    const double wt = upperWidth;
    const double wb = lowerWidth;
    const double w = wt + wb;
    RingRuns r;
    // A text alone on the ring starts with its first glyph centred on its start.
    r.edgeStart = hasUpper && hasLower;
    if (autoDistribute) {
        // Texts of no width at all leave the whole ring to the upper text.
        const int32_t half = w != 0 ? rnd(l * wb / w / 2) : 0;
        r.lowerFrom = half;
        r.lowerTo = w != 0 ? rnd(-l * wb / w / 2) : 0;
        r.upperFrom = half;
        r.upperTo = saturateInt32(int64_t{pathLast} - half);
    } else {
        r.lowerFrom = rnd(l / p * wb / 2);
        r.lowerTo = rnd(-l / p * wb / 2);
        r.upperFrom = rnd(l / 2 - l * wt / p / 2);
        r.upperTo = rnd(l / 2 + l * wt / p / 2);
    }
    return r;
}

RingRuns polygonRuns(int32_t pathLast, double upperWidth, double lowerWidth, bool hasUpper,
                     bool hasLower) {
    const double w = upperWidth + lowerWidth;
    const int32_t m = w != 0 ? rnd(static_cast<double>(pathLast) * upperWidth / w) : pathLast;
    RingRuns r;
    r.edgeStart = true;
    r.lowerFrom = pathLast;
    r.lowerTo = hasUpper ? m : 0;
    r.upperFrom = 0;
    r.upperTo = hasLower ? m : pathLast;
    return r;
}

int32_t upperSideCount(std::span<const double> sideLengths, double upperWidth, double lowerWidth,
                       bool hasUpper, bool hasLower) {
    const int32_t n = static_cast<int32_t>(sideLengths.size());
    double whole = 0;
    for (double len : sideLengths) whole += len;
    int32_t k = n;
    double bestCost = 0;
    double share = 0;
    for (int32_t split = 1; split <= n - 1; ++split) {
        share += sideLengths[static_cast<size_t>(split - 1)];
        double s = share;
        // Keep both quotients defined.
        if (s == 0) s = 0.000001;
        if (whole - s == 0) s -= 0.000001;
        const double cost = std::fabs(quotient(upperWidth, s) - quotient(lowerWidth, whole - s));
        if (split == 1 || cost < bestCost) {
            bestCost = cost;
            k = split;
        }
    }
    if (k == n && hasUpper && hasLower) k = n - 1;
    if (!hasLower && hasUpper) k = n;
    if (!hasUpper) k = 0;
    return k;
}

int32_t wrapPathIndex(int64_t index, int32_t pathLast) {
    if (index == pathLast) return pathLast;
    return static_cast<int32_t>(((index % pathLast) + pathLast) % pathLast);
}

std::vector<int32_t> runIndices(std::span<const double> widths, bool edgeStart, int32_t fromIndex,
                                int32_t toIndex, int32_t pathLast, double pathLength,
                                bool autoDistribute, double letterSpacing, int32_t offsetPct) {
    std::vector<int32_t> indices;
    const int64_t n = static_cast<int64_t>(widths.size());
    if (n == 0 || pathLast < 1 || !(pathLength > 0)) return indices;
    double sum = 0;
    for (double wi : widths) sum += wi;
    if (!(sum != 0) || !std::isfinite(sum)) return indices;

    if (!autoDistribute) {
        // Natural length: keep the caller's middle and direction (none counts as
        // backwards) and take the points the run covers at L / P points per mm.
        const double natural = sum + static_cast<double>(n - 1) * letterSpacing;
        const int64_t d = int64_t{toIndex} - fromIndex;
        const int dir = d > 0 ? 1 : -1;
        const double mid = fromIndex + static_cast<double>(d) / 2;
        const double half = pathLast * natural / pathLength / 2 * dir;
        fromIndex = rnd(mid - half);
        toIndex = rnd(mid + half);
    }
    const double span = static_cast<double>(int64_t{toIndex} - fromIndex);
    const int64_t offset = int64_t{offsetPct} * pathLast / 100;
    double acc = edgeStart ? 0 : -widths[0] / 2;
    indices.reserve(widths.size());
    for (double wi : widths) {
        const int64_t index = int64_t{rnd((wi / 2 + acc) * span / sum)} + fromIndex + offset;
        indices.push_back(wrapPathIndex(index, pathLast));
        acc += wi;
    }
    return indices;
}

std::vector<std::vector<CentreGlyphPlace>>
centreBlock(const std::vector<std::vector<double>>& advances,
            const std::vector<double>& lineHeights, double letterSpacing, double lineSpacing,
            int32_t heightPct) {
    // The height pass scales the line spacing with the lines, the drawing pass
    // does not: a block at another height than 100 % is not quite centred.
    // Running sums add their terms one at a time, left to right: a last-bit
    // difference in a position can move the pixel it rounds to.
    double total = 0;
    for (double h : lineHeights) total = total + h + lineSpacing;
    total -= lineSpacing;
    total = heightPct * total / 100;

    std::vector<std::vector<CentreGlyphPlace>> places(advances.size());
    double y = 0;
    for (size_t k = 0; k < advances.size(); ++k) {
        y += heightPct * lineHeights[k] / 100;
        double width = 0;
        for (double adv : advances[k]) width = width + (adv + letterSpacing);
        width -= letterSpacing;
        double x = 0;
        for (double adv : advances[k]) {
            x += adv / 2;
            places[k].push_back({x - width / 2, y - total / 2});
            x = x + adv / 2 + letterSpacing;
        }
        y += lineSpacing;
    }
    return places;
}

} // namespace morvi
