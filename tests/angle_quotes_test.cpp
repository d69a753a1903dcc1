#include "editor/angle_quotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvi {
namespace {

// Paragraphs of text, each character formatted with its position, so that a test
// can see that every character keeps its own format.
RichText numbered(const std::vector<std::u16string>& paragraphs) {
    RichText text;
    int32_t n = 1;
    for (const std::u16string& s : paragraphs) {
        RichParagraph p;
        for (char16_t ch : s) {
            CharFormat f;
            f.sizePt = n++;
            f.bold = ch == u'"';
            p.chars.push_back({ch, f});
        }
        text.paragraphs.push_back(p);
    }
    return text;
}

std::vector<std::u16string> texts(const RichText& text) {
    std::vector<std::u16string> v;
    for (const RichParagraph& p : text.paragraphs) {
        std::u16string s;
        for (const RichChar& c : p.chars) s.push_back(c.ch);
        v.push_back(s);
    }
    return v;
}

struct QuoteCase {
    const char* name;
    std::vector<std::u16string> before;
    std::vector<std::u16string> after;
};

class AngleQuotes : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(AngleQuotes, ConvertsInOnePassKeepingEveryFormat) {
    RichText text = numbered(GetParam().before);
    const RichText unconverted = text;
    convertAngleQuotes(&text);
    EXPECT_EQ(texts(text), GetParam().after);
    ASSERT_EQ(text.paragraphs.size(), unconverted.paragraphs.size());
    for (size_t p = 0; p < text.paragraphs.size(); ++p) {
        ASSERT_EQ(text.paragraphs[p].chars.size(), unconverted.paragraphs[p].chars.size());
        for (size_t i = 0; i < text.paragraphs[p].chars.size(); ++i)
            EXPECT_EQ(text.paragraphs[p].chars[i].format, unconverted.paragraphs[p].chars[i].format)
                << "paragraph " << p << " character " << i;
    }
    // Converting again finds nothing more to do.
    EXPECT_TRUE(angleQuoteReplacements(text).empty());
}

const QuoteCase kQuoteCases[] = {
    {"Pair", {u"\"abc\""}, {u"«abc»"}},
    {"ThreeQuotes", {u"\"a\" \"b"}, {u"«a» «b"}},
    {"UnbalancedClosingFirstStaysClosingAfterHandTypedOpen", {u"«a\""}, {u"«a»"}},
    {"HandTypedCloseThenOpens", {u"»\"x\""}, {u"»«x»"}},
    {"NestedHandTypedQuotesCount", {u"\"a «b» \"c"}, {u"«a «b» «c"}},
    {"RunsOnAcrossParagraphs", {u"ООО \"Рога", u"и копыта\""}, {u"ООО «Рога", u"и копыта»"}},
    {"EmptyParagraphsBetween", {u"\"", u"", u"\""}, {u"«", u"", u"»"}},
    {"NoQuotes", {u"Печать", u""}, {u"Печать", u""}},
    {"OnlyQuotes", {u"\"\"\"\""}, {u"«»«»"}},
    {"EmptyText", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Editor, AngleQuotes, ::testing::ValuesIn(kQuoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AngleQuotes, ReplacementsNameEachQuoteInTextOrder) {
    const RichText text = numbered({u"a\"b", u"\"", u"«\""});
    const std::vector<QuoteReplacement> expected = {{0, 1, u'«'}, {1, 0, u'»'}, {2, 1, u'»'}};
    EXPECT_EQ(angleQuoteReplacements(text), expected);
}

} // namespace
} // namespace morvi
