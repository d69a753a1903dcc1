// The centre text: one horizontal line per paragraph, each centred on the seal
// centre, the block centred vertically (measured in a first pass).
#include "render/renderer.h"
#include "render/text_layout.h"

#include <algorithm>
#include <vector>

namespace morvi {

void Renderer::putcenlines(QImage& target) {
    const RichText& text = design_.controls.centreText;
    const int32_t lines = static_cast<int32_t>(std::max<size_t>(text.paragraphs.size(), 1));

    // Reads line k into upperChars; returns its largest character height, mm.
    // Lines beyond the ring table take the star of its last ring.
    const auto readLine = [&](int32_t k) {
        working_.layoutRing = static_cast<uint8_t>(std::min(k, 255));
        working_.upperCount =
            readParagraph(text, static_cast<size_t>(k - 1), std::min(k, kRingCount),
                          design_.centreMmPerPoint, working_.upperChars);
        double maxSize = -1.0;
        for (int32_t i = 1; i <= working_.upperCount; ++i)
            maxSize = std::max(maxSize, working_.upperChars[static_cast<size_t>(i)].sizeMm);
        if (working_.upperCount == 0) {
            working_.upperChars[1] = placeholderChar();
            working_.upperCount = 1;
            maxSize = 1e-5;
        }
        return maxSize;
    };

    // Pass 1 measures every line, pass 2 draws them: the lines are read again so
    // that the star of each and the placeholder of an empty one come out alike.
    const int32_t widthPct = design_.centreCharWidthPct;
    const int32_t heightPct = design_.centreCharHeightPct;
    std::vector<std::vector<double>> advances(static_cast<size_t>(lines));
    std::vector<double> heights(static_cast<size_t>(lines));
    for (int32_t k = 1; k <= lines; ++k) {
        heights[static_cast<size_t>(k - 1)] = readLine(k);
        std::vector<double>& line = advances[static_cast<size_t>(k - 1)];
        for (int32_t i = 1; i <= working_.upperCount; ++i)
            line.push_back(getcharl(working_.upperChars[static_cast<size_t>(i)], widthPct));
    }
    const std::vector<std::vector<CentreGlyphPlace>> places = centreBlock(
        advances, heights, design_.centreLetterSpacing, design_.centreLineSpacing, heightPct);

    for (int32_t k = 1; k <= lines; ++k) {
        readLine(k);
        const std::vector<CentreGlyphPlace>& line = places[static_cast<size_t>(k - 1)];
        for (int32_t i = 1; i <= working_.upperCount; ++i) {
            const CentreGlyphPlace& at = line[static_cast<size_t>(i - 1)];
            GlyphRequest glyph{working_.upperChars[static_cast<size_t>(i)]};
            glyph.anchorMode = kPlaceBottom;
            glyph.widthPct = widthPct;
            glyph.heightPct = heightPct;
            glyph.x =
                saturateInt32(int64_t{design_.mmtop(working_.canvasPx, at.x)} + working_.centreXPx);
            glyph.y =
                saturateInt32(int64_t{design_.mmtop(working_.canvasPx, at.y)} + working_.centreYPx);
            glyph.span = working_.canvasPx;
            putchar(glyph, target);
        }
    }
}

} // namespace morvi
