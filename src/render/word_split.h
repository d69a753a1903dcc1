#pragma once
// Splitting a ring text into words and sharing the words out over the sides of
// a polygonal outline ("Разбиение по сторонам"). Pure functions: no drawing, no
// fonts; the caller measures the words.
#include <cstdint>
#include <span>
#include <vector>

namespace morvi {

// One word of a text: characters first..last, 1-based; an empty word (blanks at
// the start of the text) has last = first - 1.
struct WordSpan {
    int32_t first = 1;
    int32_t last = 0;
    bool operator==(const WordSpan&) const = default;
};

// Cuts chars[0..n-1] (character i is chars[i - 1]) into words. A word ends where
// a blank (code 32, the only separator) is followed by a non-blank, and at the
// end of the text. Of the blanks between two words the first word keeps the
// first half (rounded down) as trailing blanks, the blank after them separates
// the words and is never placed, and the rest lead the next word; the last word
// keeps the text's trailing blanks. Blanks at the start give an empty first word.
// An empty text has no words.
std::vector<WordSpan> splitWords(std::span<const uint8_t> chars);

// The best sharing of words over sides.
struct SideSplit {
    // lastWord[j] = number (1-based) of the last word on side j (0-based, in the
    // order given); a side whose number equals the previous side's (or 0 for the
    // first side) is empty.
    std::vector<int32_t> lastWord;
    double cost = -1; // -1: no assignment (no words or no side of non-zero length)
};

// Gives consecutive words to consecutive sides so that each side carries about
// as much text per millimetre as the text as a whole. Sides of zero length take
// no words and add no cost term; of the others, when there are at least as many
// words as sides, every side gets at least one word, otherwise the first sides
// get one word each and the rest stay empty. Over the m sides filled, of lengths
// len_j and total P, with all word widths summing to W and S_j the widths on side
// j, the cost is the sum over j = 1..m, accumulated in that order in a double, of
// |W / P - S_j / len_j|; the result is the assignment of least cost and, among
// equal costs, the one whose cut list is lexicographically smallest (the earliest
// sides take the fewest words): exactly what an exhaustive search in
// lexicographic order that keeps the first strictly cheaper assignment gives.
// Dynamic programming over (side, last word): O(m w^2) for w words.
// Widths and lengths must be finite; if a cost is not, the first assignment
// (one word per side but the last) is taken, as that search would.
SideSplit trysides(std::span<const double> wordWidths, std::span<const double> sideLengths);

} // namespace morvi
