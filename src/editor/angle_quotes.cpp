/*
 * Turns straight double quotes into angle quotes in two passes: the first reads the text and lists
 * positions with their new characters, the second writes that list back, one character for one, so
 * no listed position shifts.
 */
#include "editor/angle_quotes.h"

namespace morvi {

std::vector<QuoteReplacement> angleQuoteReplacements(const RichText& text) {
    std::vector<QuoteReplacement> replacements;
    bool open = false;
    for (size_t p = 0; p < text.paragraphs.size(); ++p) {
        const std::vector<RichChar>& chars = text.paragraphs[p].chars;
        for (size_t i = 0; i < chars.size(); ++i) {
            switch (chars[i].ch) {
            case u'«':
                open = true;
                break;
            case u'»':
                open = false;
                break;
            case u'"':
                // There is no nesting: in «a "b" the first straight quote finds the flag set by «
                // and becomes », and the second becomes «.
                open = !open;
                replacements.push_back({p, i, open ? u'«' : u'»'});
                break;
            default:
                break;
            }
        }
    }
    return replacements;
}

std::vector<QuoteReplacement> convertAngleQuotes(RichText* text) {
    std::vector<QuoteReplacement> replacements = angleQuoteReplacements(*text);
    for (const QuoteReplacement& r : replacements)
        text->paragraphs[r.paragraph].chars[r.index].ch = r.replacement;
    return replacements;
}

} // namespace morvi
