// The centre text: one horizontal line per paragraph, each centred on the seal
// centre, the block centred vertically (measured in a first pass).
#include "render/renderer.h"

#include <algorithm>
#include <vector>

namespace morvi {

namespace {

int32_t addClamped(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

} // namespace

void Renderer::putcenlines(QImage& target) {
    const RichText& text = s.controls.centreText;
    const int32_t lines = static_cast<int32_t>(std::max<size_t>(text.paragraphs.size(), 1));

    // Reads line k into upperChars; returns its largest character height, mm.
    // Lines beyond the ring table take the star of its last ring.
    const auto readLine = [&](int32_t k) {
        w.layoutRing = static_cast<uint8_t>(std::min(k, 255));
        w.upperCount = readParagraph(text, static_cast<size_t>(k - 1), std::min(k, kRingCount),
                                     s.centreMmPerPoint, w.upperChars);
        double maxSize = -1.0;
        for (int32_t i = 1; i <= w.upperCount; ++i)
            maxSize = std::max(maxSize, w.upperChars[static_cast<size_t>(i)].sizeMm);
        if (w.upperCount == 0) {
            w.upperChars[1] = placeholderChar();
            w.upperCount = 1;
            maxSize = 1e-5;
        }
        return maxSize;
    };

    double total = 0;
    for (int32_t k = 1; k <= lines; ++k) total += readLine(k) + s.centreLineSpacing;
    total -= s.centreLineSpacing;
    total = s.centreCharHeightPct * total / 100;

    const int32_t widthPct = s.centreCharWidthPct;
    const int32_t heightPct = s.centreCharHeightPct;
    std::vector<double> advances;
    double y = 0;
    for (int32_t k = 1; k <= lines; ++k) {
        const double maxSize = readLine(k);
        y += heightPct * maxSize / 100; // the bottom of line k
        const int32_t n = w.upperCount;
        advances.assign(static_cast<size_t>(n) + 1, 0);
        double width = 0;
        for (int32_t i = 1; i <= n; ++i) {
            advances[static_cast<size_t>(i)] =
                getcharl(w.upperChars[static_cast<size_t>(i)], widthPct);
            width += advances[static_cast<size_t>(i)] + s.centreLetterSpacing;
        }
        width -= s.centreLetterSpacing;

        const int32_t yPx = addClamped(s.mmtop(w.canvasPx, y - total / 2), w.centreYPx);
        double x = 0;
        for (int32_t i = 1; i <= n; ++i) {
            const TSealChar& c = w.upperChars[static_cast<size_t>(i)];
            const double advance = advances[static_cast<size_t>(i)];
            x += advance / 2;
            putchar(c.character, 0, 0, widthPct, heightPct,
                    addClamped(s.mmtop(w.canvasPx, x - width / 2), w.centreXPx), yPx, false, false,
                    w.canvasPx, c.sizeMm, c.colour, c.fontName, c.bold, c.italic, c.underline,
                    c.strikeOut, c.charset, target);
            x += advance / 2 + s.centreLetterSpacing;
        }
        y += s.centreLineSpacing;
    }
}

} // namespace morvi
