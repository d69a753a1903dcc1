// Setting a run of characters along the current layout path.
#include "render/renderer.h"
#include "render/text_layout.h"

#include <vector>

namespace morvi {

void Renderer::putline(int32_t span, bool edgeStart, uint8_t placement, bool inverse,
                       int32_t widthPct, int32_t heightPct, int32_t fromIndex, int32_t toIndex,
                       QImage& target) {
    const int32_t n = working_.workCount;
    if (n <= 0) return;

    std::vector<double> widths(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i)
        widths[static_cast<size_t>(i - 1)] =
            getcharl(working_.workChars[static_cast<size_t>(i)], widthPct);
    const TTextRing& ring =
        design_.textRings[working_.layoutRing <= kRingCount ? working_.layoutRing : kRingCount];
    const std::vector<int32_t> indices =
        runIndices(widths, edgeStart, fromIndex, toIndex, working_.pathLast, working_.pathLength,
                   design_.autoDistribute, design_.ringLetterSpacing, ring.offsetPct);
    // A path of fewer than two points or of no length, or glyphs of no width at
    // all, give the run nowhere to go.
    if (indices.empty()) return;

    const auto pixel = [&](double mm, int32_t centre) {
        return saturateInt32(int64_t{design_.mmtop(span, mm)} + centre);
    };
    for (int32_t i = 1; i <= n; ++i) {
        stepProgress();
        const TPathPoint& p = working_.path(indices[static_cast<size_t>(i - 1)]);
        GlyphRequest glyph{working_.workChars[static_cast<size_t>(i)]};
        glyph.anchorMode = placement;
        glyph.angle = p.angle;
        glyph.widthPct = widthPct;
        glyph.heightPct = heightPct;
        glyph.x = pixel(p.x, working_.centreXPx);
        glyph.y = pixel(p.y, working_.centreYPx);
        glyph.lowerText = working_.lowerTextPass;
        glyph.inverse = inverse;
        glyph.span = span;
        putchar(glyph, target);
    }
}

} // namespace morvi
