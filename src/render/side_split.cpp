// "Разбиение по сторонам": a ring text cut into words that never straddle a
// corner, each side getting its words on a path of its own.
#include "render/renderer.h"
#include "render/text_layout.h"
#include "render/word_split.h"

#include <cmath>
#include <vector>

namespace morvi {

void Renderer::placeOnSides(int32_t first, int32_t count, int32_t step, const RingRun& run) {
    if (count <= 0 || working_.workCount <= 0) return;

    std::vector<double> lengths(static_cast<size_t>(count));
    for (int32_t j = 0; j < count; ++j) {
        const TSide& side = working_.insetSides[static_cast<size_t>(first + j * step)];
        lengths[static_cast<size_t>(j)] = sideLength(side);
    }
    std::vector<uint8_t> text(static_cast<size_t>(working_.workCount));
    for (int32_t i = 1; i <= working_.workCount; ++i)
        text[static_cast<size_t>(i - 1)] = working_.workChars[static_cast<size_t>(i)].character;
    const std::vector<WordSpan> words = splitWords(text);
    std::vector<double> widths(words.size());
    for (size_t k = 0; k < words.size(); ++k) {
        double width = 0;
        for (int32_t i = words[k].first; i <= words[k].last; ++i)
            width += getcharl(working_.workChars[static_cast<size_t>(i)], run.widthPct);
        widths[k] = width;
    }
    const SideSplit split = trysides(widths, lengths);

    const auto& source = working_.lowerTextPass ? working_.lowerChars : working_.upperChars;
    int32_t lastGiven = 0;
    for (int32_t j = 0; j < count; ++j) {
        const int32_t lastWord = split.lastWord[static_cast<size_t>(j)];
        if (lastWord == lastGiven) continue;
        const int32_t from = words[static_cast<size_t>(lastGiven)].first;
        const int32_t to = words[static_cast<size_t>(lastWord - 1)].last;
        lastGiven = lastWord;
        working_.workCount = 0;
        for (int32_t i = from; i <= to; ++i)
            working_.workChars[static_cast<size_t>(++working_.workCount)] =
                source[static_cast<size_t>(i)];

        working_.pathLast = -1;
        working_.pathLength = 0;
        appendSidePath(working_.insetSides[static_cast<size_t>(first + j * step)],
                       working_.lowerTextPass);
        putline(working_.canvasPx, true, run.placement, run.inverse, run.widthPct, run.heightPct, 0,
                working_.pathLast, *run.target);
    }
}

void Renderer::putupper(uint16_t firstSide, uint16_t lastSide, const RingRun& ring) {
    placeOnSides(firstSide, lastSide >= firstSide ? lastSide - firstSide + 1 : 0, 1, ring);
}

void Renderer::putlower(uint16_t firstSide, uint16_t lastSide, const RingRun& ring) {
    placeOnSides(firstSide, firstSide >= lastSide ? firstSide - lastSide + 1 : 0, -1, ring);
}

} // namespace morvi
