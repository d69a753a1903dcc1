#pragma once
// Straight double quotes become angle quotes: a straight quote opens a quotation
// («) when none is open and closes it (») when one is. Angle quotes already in
// the text open and close quotations too, and a quotation runs on across
// paragraph breaks: the whole text is one sequence.
#include "platform/rich_text.h"

#include <cstddef>
#include <vector>

namespace morvi {

// One straight quote to replace: character `index` (0-based) of paragraph
// `paragraph` (0-based) becomes `replacement`.
struct QuoteReplacement {
    size_t paragraph = 0;
    size_t index = 0;
    char16_t replacement = u'«';

    bool operator==(const QuoteReplacement&) const = default;
};

// The replacements that convert the straight quotes of `text`, in text order.
// Every character is visited once, from the first to the last.
std::vector<QuoteReplacement> angleQuoteReplacements(const RichText& text);

// Converts the straight quotes of *text in place; each replaced character keeps
// its format. Returns the replacements made, in text order.
std::vector<QuoteReplacement> convertAngleQuotes(RichText* text);

} // namespace morvi
