// Setting a run of characters along the current layout path.
#include "platform/rounding.h"
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvi {

void Renderer::putline(int32_t span, bool edgeStart, uint8_t placement, bool inverse,
                       int32_t widthPct, int32_t heightPct, int32_t fromIndex, int32_t toIndex,
                       QImage& target) {
    const int32_t n = w.workCount;
    if (n <= 0) return;
    const int32_t last = w.pathLast;
    const double length = w.pathLength;
    // A path of fewer than two points or of no length gives the run nowhere to go.
    if (last < 1 || !(length > 0)) return;

    std::vector<double> widths(static_cast<size_t>(n) + 1);
    double sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        widths[static_cast<size_t>(i)] = getcharl(w.workChars[static_cast<size_t>(i)], widthPct);
        sum += widths[static_cast<size_t>(i)];
    }
    // Glyphs of no width at all have no share of the run to be placed by.
    if (!(sum != 0) || !std::isfinite(sum)) return;

    const double gap = s.autoDistribute ? 0 : s.ringLetterSpacing;
    if (!s.autoDistribute) {
        // Natural length: keep the caller's middle and direction, take as many path
        // points as the text covers at L / P points per mm.
        const double natural = sum + (n - 1) * gap;
        const int64_t d = int64_t{toIndex} - fromIndex;
        const int dir = d > 0 ? 1 : -1;
        const double mid = fromIndex + d / 2.0;
        const double half = last * natural / length / 2 * dir;
        fromIndex = roundHalfEvenClamped(mid - half);
        toIndex = roundHalfEvenClamped(mid + half);
    }
    const double runSpan = static_cast<double>(int64_t{toIndex} - fromIndex);

    const TTextRing& ring = s.textRings[w.layoutRing <= kRingCount ? w.layoutRing : kRingCount];
    const int64_t offset = int64_t{ring.offsetPct} * last / 100; // truncates toward zero
    const auto pixel = [&](double mm, int32_t centre) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{s.mmtop(span, mm)} + centre, INT32_MIN, INT32_MAX));
    };
    double acc = edgeStart ? 0 : -widths[1] / 2;
    for (int32_t i = 1; i <= n; ++i) {
        stepProgress();
        const double wi = widths[static_cast<size_t>(i)];
        int64_t index =
            int64_t{roundHalfEvenClamped((wi / 2 + acc) * runSpan / sum)} + fromIndex + offset;
        // Point L is reached only by an index of exactly L.
        if (index != last) index = ((index % last) + last) % last;
        const TPathPoint& p = w.path(static_cast<int32_t>(index));
        const TSealChar& c = w.workChars[static_cast<size_t>(i)];
        putchar(c.character, placement, p.angle, widthPct, heightPct, pixel(p.x, w.centreXPx),
                pixel(p.y, w.centreYPx), w.lowerTextPass, inverse, span, c.sizeMm, c.colour,
                c.fontName, c.bold, c.italic, c.underline, c.strikeOut, c.charset, target);
        acc += wi;
    }
}

} // namespace morvi
