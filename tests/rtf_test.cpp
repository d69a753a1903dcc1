/*
 * Tests writeRtf and readRtf from three sides: texts that are written and read back, the exact
 * bytes the writer puts out, and hand-written documents given to the reader. Expected texts are
 * mostly put together by build from runs of text and format, while readOk reads a document and
 * turns a failed read into a test failure. The malformed documents at the end expect either a text
 * or an error message, and any text that is accepted must also survive being written and read
 * again.
 */
#include "platform/rtf.h"
#include "support/rich_texts.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvi {

// GoogleTest finds PrintTo by argument-dependent lookup, so the two overloads sit in the namespace
// of the types they print and not in the anonymous one below. Without a printer, a failed
// comparison falls back to a dump of raw bytes.
void PrintTo(const CharFormat& f, std::ostream* os) {
    *os << f.faceName.toStdString() << "/" << int(f.charset) << "/" << f.sizePt << "pt"
        << (f.bold ? " b" : "") << (f.italic ? " i" : "") << (f.underline ? " ul" : "")
        << (f.strikeOut ? " strike" : "") << " colour " << f.colour;
}
void PrintTo(const RichText& t, std::ostream* os) {
    *os << t.paragraphs.size() << " paragraphs:";
    for (const RichParagraph& p : t.paragraphs) {
        *os << " [";
        // Starts again at null for each paragraph, so a paragraph with text always opens with its
        // format. After that a format is printed only where it changes, and a long run reads as
        // one <format> followed by its characters. The pointer refers into t itself, which
        // outlives the loop.
        const CharFormat* last = nullptr;
        for (const RichChar& c : p.chars) {
            if (!last || !(c.format == *last)) {
                *os << "<";
                PrintTo(c.format, os);
                *os << ">";
            }
            last = &c.format;
            *os << QString(QChar(c.ch)).toStdString();
        }
        *os << "]";
    }
    *os << " typing <";
    PrintTo(t.typingFormat, os);
    *os << ">";
}

namespace {

using testing_support::paragraphTexts;
using testing_support::styled;

// A format as the font table gives it: the charset before the size.
CharFormat font(const char* face, int charset, int sizePt) {
    // charFormat takes the size before the charset. Both are plain ints here, so arguments in the
    // wrong order would still compile.
    return testing_support::charFormat(face, sizePt, charset);
}

// These two stay above kRoundTrips, which copies them while it is initialised: objects with
// dynamic initialisation in one file are set up in the order of their definitions.
const CharFormat kArialCyr = font("Arial", 204, 15);
const CharFormat kTimesAnsi = font("Times New Roman", 0, 12);

// A text built run by run: each run is (text, format); "\n" in a run ends a paragraph.
struct Run {
    const char* text;
    CharFormat format;
};
// Turns runs into paragraphs by the same rule the reader is held to: a break ends a paragraph but
// doesn't open the next. "a\nb" gives two paragraphs, "a\n" one, and "\nc" an empty one followed
// by "c". A paragraph may span several runs, because p is carried over from one run to the next.
// The typing format is independent of the runs and stays kArialCyr unless given.
RichText build(std::vector<Run> runs, CharFormat typing = kArialCyr, bool endOpen = true) {
    RichText t;
    t.typingFormat = typing;
    RichParagraph p;
    bool open = false;
    for (const Run& r : runs) {
        // The loop walks UTF-16 units, not characters: the emoji in the OutsideTheFontsPage row
        // becomes two RichChars, one for each surrogate, with the same format.
        for (QChar c : QString::fromUtf8(r.text)) {
            if (c == u'\n') {
                t.paragraphs.push_back(p);
                p = {};
                open = false;
            } else {
                p.chars.push_back(RichChar{c.unicode(), r.format});
                open = true;
            }
        }
    }
    // Without the test of open, a text that ends in a break would gain an extra empty paragraph.
    // With endOpen false, text after the last break is dropped.
    if (open && endOpen) t.paragraphs.push_back(p);
    return t;
}

// The check is a non-fatal EXPECT because GoogleTest's ASSERT macros need a function that returns
// void. After a failed read the caller gets an empty text to go on with. Only the first 300 bytes
// are quoted, which keeps a long document from flooding the log.
RichText readOk(const QByteArray& rtf) {
    QString error;
    const std::optional<RichText> t = readRtf(rtf, &error);
    EXPECT_TRUE(t.has_value()) << error.toStdString() << "\n" << rtf.left(300).toStdString();
    return t.value_or(RichText{});
}

// ---------------------------------------------------------------------------
// Writer -> reader gives the same text and attributes.

struct RoundTripCase {
    const char* name;
    RichText text;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, ReadsBackWhatWasWritten) {
    const RichText& text = GetParam().text;
    const QByteArray rtf = writeRtf(text);
    const RichText back = readOk(rtf);
    EXPECT_EQ(back, text) << rtf.toStdString();
    // A second pass writes the same bytes.
    EXPECT_EQ(writeRtf(back), rtf);
}

// The paragraphs hold no characters, so the typing format is the only format the writer has to
// work with.
RichText withParagraphs(int count) {
    RichText t;
    t.typingFormat = kTimesAnsi;
    t.paragraphs.resize(static_cast<size_t>(count));
    return t;
}

const RoundTripCase kRoundTrips[] = {
    {"Empty", withParagraphs(0)},
    {"OneEmptyParagraph", withParagraphs(1)},
    {"ThreeEmptyParagraphs", withParagraphs(3)},
    {"Cyrillic", build({{"Печать ООО «Ромашка» №1, ёЁ", kArialCyr}})},
    {"CyrillicInDefaultCharset", build({{"Москва — центр", font("Arial", 1, 15)}})},
    {"LatinAccents", build({{"Café naïve Æsop ß €", kTimesAnsi}})},
    {"CentralEuropean", build({{"Łódź Žluťoučký kůň", font("Arial CE", 238, 14)}})},
    {"Greek", build({{"Ελληνικά", font("Arial Greek", 161, 14)}})},
    {"Turkish", build({{"İstanbul ğüşöç", font("Arial TUR", 162, 14)}})},
    {"Hebrew", build({{"שלום", font("Arial", 177, 14)}})},
    {"Arabic", build({{"مرحبا", font("Arial", 178, 14)}})},
    {"Baltic", build({{"Ąžuolas ė", font("Arial Baltic", 186, 14)}})},
    {"Vietnamese", build({{"Việt Nam đ", font("Arial", 163, 14)}})},
    {"Thai", build({{"ภาษาไทย", font("Tahoma", 222, 14)}})},
    {"Japanese", build({{"日本語 かな", font("MS Mincho", 128, 14)}})},
    {"OutsideTheFontsPage", build({{"Ж中é😀", kTimesAnsi}, {"é中", kArialCyr}})},
    {"Symbol", build({{"\xc2\xb7\xc2\xab\xc3\xbf a", font("Symbol", 2, 20)}})},
    {"Escapes", build({{"a\\b{c}d;e\tf?g", kArialCyr}})},
    {"LeadingAndDoubleSpaces", build({{"  two  spaces ", kArialCyr}})},
    {"MixedFacesAndSizes", build({{"Верх ", kArialCyr},
                                  {"Times ", kTimesAnsi},
                                  {"мелко ", font("Arial", 204, 1)},
                                  {"крупно", font("Arial", 204, 1638)}})},
    {"Styles", build({{"b", styled(kArialCyr, true, false, false, false)},
                      {"i", styled(kArialCyr, false, true, false, false)},
                      {"u", styled(kArialCyr, false, false, true, false)},
                      {"s", styled(kArialCyr, false, false, false, true)},
                      {"all", styled(kArialCyr, true, true, true, true)},
                      {"none", kArialCyr}})},
    {"Colours",
     build({{"ink", kArialCyr},
            {"red", styled(kArialCyr, false, false, false, false, makeTColor(255, 0, 0))},
            {"blue", styled(kArialCyr, false, false, false, false, makeTColor(0, 0, 255))},
            {"ink", kArialCyr},
            {"grey", styled(kArialCyr, true, false, false, false, makeTColor(1, 2, 3))},
            {"red", styled(kArialCyr, false, false, false, false, makeTColor(255, 0, 0))}})},
    {"ParagraphsWithEmptyOnes", build({{"Первая\n\nтретья\n\n", kArialCyr}})},
    {"EmptyFirstParagraph", build({{"\nвторая", kArialCyr}})},
    {"FormatsRunAcrossParagraphs",
     build({{"a\nb", styled(kTimesAnsi, true, false, false, false, 0xFF)}, {"\nc", kArialCyr}})},
    {"TypingFormatDiffersFromLastCharacter",
     build({{"текст", kArialCyr}},
           styled(font("Courier New", 0, 30), true, true, true, true, 0xFF00))},
    {"FaceNames", build({{"a", font("Шрифт; с {точкой} \\ запятой", 204, 12)},
                         {"b", font("", 0, 12)},
                         {"c", font("Ünïcødé 中", 0, 12)}})},
};

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rtf, RoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What the writer writes.

TEST(RtfWriter, HeaderFontTableColourTable) {
    const RichText t = build(
        {{"Привет", kArialCyr}, {"!", styled(kTimesAnsi, false, false, false, false, 0x0000FF)}});
    // Sizes are written in half points, so 15 pt becomes \fs30 and 12 pt \fs24. A colour keeps red
    // in its low byte: 0x0000FF comes out as \red255\green0\blue0. It gets index 1, since the lone
    // semicolon at the start of the colour table is entry 0, the automatic colour.
    const QByteArray rtf = writeRtf(t);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl"
                               "{\\f0\\fnil\\fcharset204 Arial;}"
                               "{\\f1\\fnil\\fcharset0 Times New Roman;}}"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\viewkind4\\uc1\\pard\\f0\\fs30 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2"))
        << rtf.toStdString();
    // The space after \cf1 only ends the control word. The text of the run is the "!" alone.
    EXPECT_TRUE(rtf.contains("\\f1\\fs24\\cf1 !\\par")) << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
}

TEST(RtfWriter, OneParBreakPerParagraph) {
    for (int n : {0, 1, 2, 5}) {
        const QByteArray rtf = writeRtf(withParagraphs(n));
        // Counting the break together with its line end keeps \pard out of the count, which a
        // search for "\par" alone would include.
        EXPECT_EQ(rtf.count("\\par\r\n"), n);
    }
    const QByteArray empty = writeRtf(withParagraphs(0));
    // The typing format, with no text: font and size before the end of the document.
    EXPECT_TRUE(empty.endsWith("\\pard\\f0\\fs24}\r\n")) << empty.toStdString();
}

struct EncodedChar {
    char16_t ch;
    int charset;
    const char* expected;
};

TEST(RtfWriter, CharactersInTheirFontsCodePage) {
    const EncodedChar cases[] = {
        {u'Ж', 204, "\\'c6"},       {u'Ж', 1, "\\'c6"},      {u'é', 0, "\\'e9"},
        {u'Ł', 238, "\\'a3"},       {u'Α', 161, "\\'c1"},    {u'ğ', 162, "\\'f0"},
        {u'א', 177, "\\'e0"},       {u'ا', 178, "\\'c7"},    {u'ą', 186, "\\'e0"},
        {u'đ', 163, "\\'f0"},       {u'ก', 222, "\\'a1"},    {0x00B7, 2, "\\'b7"},
        {u'Ж', 0, "\\u1046?"},      {u'é', 204, "\\u233?"},  {0xFFFD, 204, "\\u-3?"},
        {0x3042, 128, "\\u12354?"}, {0x0416, 2, "\\u1046?"}, {u'\\', 204, "\\\\"},
        {u'{', 204, "\\{"},         {u'}', 204, "\\}"},      {u'\t', 204, "\\tab "},
    };
    for (const EncodedChar& c : cases) {
        RichText t;
        t.paragraphs.resize(1);
        t.paragraphs[0].chars.push_back(RichChar{c.ch, font("F", c.charset, 12)});
        const QByteArray rtf = writeRtf(t);
        // With \fs24 (12 pt) before it and \par after it, the match covers the whole encoding, so
        // stray bytes on either side of the character would fail the test.
        EXPECT_TRUE(rtf.contains(QByteArray("\\fs24 ") + c.expected + "\\par"))
            << c.expected << " in " << rtf.toStdString();
    }
}

TEST(RtfWriter, SkipsCharactersNoParagraphHolds) {
    RichText t = build({{"ab", kArialCyr}});
    // A carriage return, a paragraph separator and a null go between "a" and "b". What is read
    // back must still be one paragraph, neither split nor holding an extra character.
    t.paragraphs[0].chars.insert(
        t.paragraphs[0].chars.begin() + 1,
        {RichChar{u'\r', kArialCyr}, RichChar{0x2029, kArialCyr}, RichChar{0, kArialCyr}});
    EXPECT_EQ(paragraphTexts(readOk(writeRtf(t))), std::vector<QString>{"ab"});
}

// Only the low three bytes of a colour count: 0x01000000 reads back as 0 and 0x020000FF as 0xFF.
// Sizes are pulled into 1 to 1638, so 0 becomes 1 and 5000 becomes 1638.
TEST(RtfWriter, ColourHighByteAndSizesOutOfRange) {
    RichText t = build({{"a", styled(font("A", 0, 0), false, false, false, false, 0x01000000)},
                        {"b", styled(font("A", 0, 5000), false, false, false, false, 0x020000FF)}});
    const RichText back = readOk(writeRtf(t));
    ASSERT_EQ(back.paragraphs.size(), 1u);
    EXPECT_EQ(back.paragraphs[0].chars[0].format.colour, 0);
    EXPECT_EQ(back.paragraphs[0].chars[0].format.sizePt, 1);
    EXPECT_EQ(back.paragraphs[0].chars[1].format.colour, 0xFF);
    EXPECT_EQ(back.paragraphs[0].chars[1].format.sizePt, 1638);
}

// ---------------------------------------------------------------------------
// Paragraph counting: a break at the very end opens no paragraph, two breaks in a
// row make an empty one.

struct ParagraphCase {
    const char* body;
    // An empty list means no paragraph at all, while {""} means one paragraph without characters.
    std::vector<const char*> paragraphs;
};

class ParagraphCount : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(ParagraphCount, BreaksMakeParagraphs) {
    const QByteArray rtf =
        QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ") + GetParam().body + "}";
    std::vector<QString> expected;
    for (const char* p : GetParam().paragraphs) expected.push_back(QString::fromUtf8(p));
    EXPECT_EQ(paragraphTexts(readOk(rtf)), expected) << rtf.toStdString();
}

// \line, and a backslash directly before a line end, break a paragraph just as \par does. Group
// braces have no say in it: "{A\par}{B}" gives "A" and "B". Format words alone, as in the last
// row, open no paragraph.
INSTANTIATE_TEST_SUITE_P(
    Rtf, ParagraphCount,
    ::testing::Values(ParagraphCase{"", {}}, ParagraphCase{"A", {"A"}},
                      ParagraphCase{"A\\par", {"A"}}, ParagraphCase{"A\\par\r\n", {"A"}},
                      ParagraphCase{"A\\par\\par", {"A", ""}}, ParagraphCase{"\\par", {""}},
                      ParagraphCase{"\\par\\par", {"", ""}}, ParagraphCase{"A\\par B", {"A", "B"}},
                      ParagraphCase{"A\\par\\par B\\par", {"A", "", "B"}},
                      ParagraphCase{"A\\line B", {"A", "B"}}, ParagraphCase{"A\\\r\nB", {"A", "B"}},
                      ParagraphCase{"A\\\nB\\\n", {"A", "B"}},
                      ParagraphCase{"{A\\par}{B}", {"A", "B"}},
                      ParagraphCase{"A\\pard\\par", {"A"}}, ParagraphCase{"\\b\\fs40 ", {}}));

// ---------------------------------------------------------------------------
// Documents as Windows rich-text controls write them.

const char* const kRichEdit20 =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset204"
    "{\\*\\fname Arial;}Arial CYR;}{\\f1\\fnil\\fcharset2 Symbol;}"
    "{\\f2\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}"
    "\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs30\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par\r\n"
    "\\cf1\\b\\i\\'ec\\'e8\\'f0\\cf0\\b0\\i0  \\f1\\'b7\\f0 \\par\r\n"
    "\\cf2\\ul\\f2\\lang1033\\fs24 caf\\'e9\\ulnone\\strike  x\\strike0 y\\par\r\n"
    "\\par\r\n"
    "\\pard\\plain\\f2\\fs20 end\\par\r\n"
    "}\r\n";

// The first font carries a second name in a \* group, and the expected face is "Arial CYR", the
// name outside that group. In the last line \plain resets the format before \f2\fs20 sets Times
// New Roman at 10 pt. No format word follows, so the typing format is the same.
TEST(RtfReader, RichEdit20Document) {
    const RichText t = readOk(kRichEdit20);
    ASSERT_EQ(paragraphTexts(t),
              (std::vector<QString>{QString::fromUtf8("Привет"), QString::fromUtf8("мир \u00b7"),
                                    QString::fromUtf8("café xy"), "", "end"}));
    const CharFormat arialCyr = font("Arial CYR", 204, 15);
    for (const RichChar& c : t.paragraphs[0].chars) EXPECT_EQ(c.format, arialCyr);
    EXPECT_EQ(t.paragraphs[1].chars[0].format,
              styled(arialCyr, true, true, false, false, makeTColor(255, 0, 0)));
    EXPECT_EQ(t.paragraphs[1].chars[3].format, arialCyr); // the space after \b0\i0
    // \f1 changes only the font and its charset. The size set earlier by \fs30 carries on, hence
    // 15 pt for the symbol too.
    EXPECT_EQ(t.paragraphs[1].chars[4].format, font("Symbol", 2, 15));
    // Explicit black is the ink colour, as auto is.
    const CharFormat times = font("Times New Roman", 0, 12);
    EXPECT_EQ(t.paragraphs[2].chars[0].format, styled(times, false, false, true, false));
    // Two spaces follow \strike: the first ends the control word, and the second is text at index
    // 4, already struck out and no longer underlined.
    EXPECT_EQ(t.paragraphs[2].chars[4].format, styled(times, false, false, false, true));
    EXPECT_EQ(t.paragraphs[2].chars[5].format, styled(times, false, false, false, true));
    EXPECT_EQ(t.paragraphs[2].chars[6].format, times);
    EXPECT_EQ(t.paragraphs[4].chars[0].format, font("Times New Roman", 0, 10));
    EXPECT_EQ(t.typingFormat, font("Times New Roman", 0, 10));
}

TEST(RtfReader, RichEdit30UnicodeAndDestinations) {
    const char* rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl"
                      "{\\f0\\fnil\\fcharset0 Calibri;}{\\f1\\fnil\\fcharset204 Calibri;}"
                      "{\\f2\\fnil\\fcharset1 Default;}}\r\n"
                      "{\\stylesheet{ Normal;}{\\s1 heading 1;}}"
                      "{\\info{\\author Somebody}{\\title Hidden}}"
                      "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
                      "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 \\'e9\\u8364?\\f1\\lang1049 "
                      "\\'c6\\f2\\'e9\\tab\\emdash\\ldblquote\\~{\\pntext\\f0 1.\\tab}x"
                      "{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}"
                      "\\uc2\\u20013\\'3f\\'3fz\\uc0\\u1046 y\\par\r\n}";
    const RichText t = readOk(rtf);
    ASSERT_EQ(t.paragraphs.size(), 1u);
    EXPECT_EQ(t.paragraphs[0].text(), QString::fromUtf8("é€Жé\t—“\u00a0xlink中zЖy"));
    // \fcharset1 in a document of code page 1252 reads as 1252.
    EXPECT_EQ(t.paragraphs[0].chars[3].format.charset, 1);
    EXPECT_EQ(t.paragraphs[0].chars[0].format, font("Calibri", 0, 11));
    EXPECT_EQ(t.paragraphs[0].chars[2].format, font("Calibri", 204, 11));
}

TEST(RtfReader, CodePageOfTheDocumentAndOfFonts) {
    struct Case {
        const char* rtf;
        const char* text;
    };
    // Most rows show the choice of code page through one byte that reads differently in each: 0xE9
    // is й in 1251 and é in 1252.
    const Case cases[] = {
        // No \ansicpg: our own code page, 1251.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\'e9}", "й"},
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 \\'e9}", "é"},
        {"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset1 Arial;}}\\f0 \\'a3}", "Ł"},
        // A page we cannot read counts as not named.
        {"{\\rtf1\\ansi\\ansicpg99999{\\fonttbl{\\f0 Arial;}}\\f0 \\'e9}", "й"},
        // \cpg overrides the charset.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204\\cpg1253 A;}}\\f0 \\'c1}", "Α"},
        // Raw bytes above 0x7F are read like \'xx.
        {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}}\\f0 \xcf\xf0}", "Пр"},
        // Face names are in their own charset.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 \\'d8;}}\\f0 a}", "a"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 \\'61\\'f0}", "a\u00f0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paragraphTexts(readOk(c.rtf)), std::vector<QString>{QString::fromUtf8(c.text)})
            << c.rtf;
    // Row 6 is the one whose face name is the byte 0xD8, Ш in code page 1251. Its body text can't
    // show that, so the name is checked here. The index has to move if a row is added above it.
    EXPECT_EQ(readOk(cases[6].rtf).paragraphs[0].chars[0].format.faceName, QString::fromUtf8("Ш"));
}

TEST(RtfReader, DoubleByteCharset) {
    if (!QStringDecoder("windows-932").isValid()) GTEST_SKIP() << "no ICU in this Qt";
    // Each Japanese character takes two \'xx in a row, 82 A0 for あ and 93 FA for 日, so the reader
    // must join bytes across escapes before it decodes them. The "~a" after them are single bytes
    // again.
    const RichText t = readOk("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}"
                              "\\f0 \\'82\\'a0\\'93\\'fa~a\\par}");
    EXPECT_EQ(paragraphTexts(t), std::vector<QString>{QString::fromUtf8("あ日~a")});
    // Written back as \uN, read back the same.
    EXPECT_EQ(readOk(writeRtf(t)), t);
}

struct FormatCase {
    const char* body;
    CharFormat expected;
};

TEST(RtfReader, FormatDefaults) {
    // Entry 0 of this colour table is a real colour instead of the usual empty one, and entry 1 is
    // the empty, automatic one. Text without any \cf still gets the default colour: only an
    // explicit \cf0 selects the real entry.
    const char* head =
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset0 Zero;}{\\f1\\fcharset204 One;}}"
        "{\\colortbl\\red10\\green20\\blue30;;}";
    const FormatCase cases[] = {
        {"x", font("One", 204, 12)},           // \deff font, \fs24
        {"\\f0\\fs0 x", font("Zero", 0, 12)},  // \fs0: 12 pt
        {"\\f0\\fs25 x", font("Zero", 0, 12)}, // half points dropped
        {"\\f0\\fs27 x", font("Zero", 0, 13)},
        {"\\f0\\fs1 x", font("Zero", 0, 1)}, // at least 1 pt
        {"\\f0\\fs-10 x", font("Zero", 0, 12)},
        {"\\f0\\fs99999999999999999999 x", font("Zero", 0, 1638)},
        {"\\f7 x", font("One", 204, 12)}, // undefined font: \deff
        {"\\f0\\fs40\\b\\cf0 x", styled(font("Zero", 0, 20), true, false, false, false,
                                        makeTColor(10, 20, 30))}, // a real first entry
        {"\\cf1 x", font("One", 204, 12)},                        // auto
        {"\\cf2 x", font("One", 204, 12)},                        // beyond the table
        {"\\cf-5 x", font("One", 204, 12)},
        {"\\f0\\b\\i\\ul\\strike\\plain x", font("One", 204, 12)},
        {"\\b1\\i1\\ul1\\strike1\\b0\\i0\\ul0\\strike0 x", font("One", 204, 12)},
        {"\\uldb\\striked1 x", styled(font("One", 204, 12), false, false, true, true)},
        {"{\\b\\f0 y}x", font("One", 204, 12)}, // groups restore
    };
    for (const FormatCase& c : cases) {
        const RichText t = readOk(QByteArray(head) + c.body + "}");
        ASSERT_EQ(t.paragraphs.size(), 1u) << c.body;
        // Looks at the last character because the row with a group has a "y" before the "x", and
        // it is the format after the group that matters.
        EXPECT_EQ(t.paragraphs[0].chars.back().format, c.expected) << c.body;
    }
    EXPECT_EQ(readOk("{\\rtf1 x}").paragraphs[0].chars[0].format, font("Arial", 1, 12));
}

TEST(RtfReader, TypingFormatIsTheFormatWhereTheDocumentEnds) {
    // \f1\b comes after the last \par and formats no character, so only the typing format can show
    // it. The 15 pt come from the earlier \fs30.
    const RichText t = readOk(
        "{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f0\\fs30 x\\par\\f1\\b }");
    EXPECT_EQ(paragraphTexts(t), std::vector<QString>{"x"});
    EXPECT_EQ(t.typingFormat, styled(font("B", 0, 15), true, false, false, false));
    const RichText empty = readOk("{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}}\\pard\\f0\\fs30 }");
    EXPECT_TRUE(empty.paragraphs.empty());
    EXPECT_EQ(empty.typingFormat, font("A", 204, 15));
}

TEST(RtfReader, SkippedContent) {
    struct Case {
        const char* body;
        const char* text;
    };
    const Case cases[] = {
        {"{\\*\\unknowndest hidden {nested} text}shown", "shown"},
        {"{\\unknownword shown}", "shown"},
        {"\\unknownword1234 shown", "shown"},
        {"{\\pict\\wmetafile8 0102ff}x", "x"},
        {"{\\object{\\*\\objdata 01}{\\result r}}x", "x"},
        {"a\\bin5 {}\\\\}b", "ab"},
        {"a\\bin0 b", "ab"},
        {"\\u1046\\'3f\\u1046?x", "ЖЖx"},
        {"\\uc0\\u1046 x", "Жx"},
        {"\\uc3\\u1046 ab\\par x", "Жx"}, // the skip eats the \par
        {"{\\uc3\\u1046 a}bc", "Жbc"},    // a group end ends the skip
        {"\\u-1234?", "\uFB2E"},
        {"\\u-32768?\\u65535?", "\u8000\uFFFF"},
        {"\\u65536?x\\u-32769?y", "xy"},
        {"\\u?x", "?x"},
        {"a\\'0d\\'0a\\'00\\u13?\\u8233?\\u65532?b\\'09c", "ab\tc"},
        {"a\\-b\\_c\\|\\:d", "ab\u2011cd"},
        {"\\'4x\\'zz\\'", "xzz"},
        {"\\'4", ""},
        {"a\r\nb\rc\nd", "abcd"},
        {"\\endash\\bullet\\lquote\\rquote\\rdblquote\\emspace\\enspace\\qmspace",
         "\u2013\u2022\u2018\u2019\u201d\u2003\u2002\u2005"},
    };
    for (const Case& c : cases) {
        const RichText t = readOk(QByteArray("{\\rtf1 ") + c.body + "}");
        // A body that yields no characters, such as \'4, may leave no paragraph at all, and then
        // an empty string is compared.
        const QString text = t.paragraphs.empty() ? QString() : t.paragraphs[0].text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.body;
    }
}

// ---------------------------------------------------------------------------
// Untrusted input: any bytes give a text or an error message.

struct MalformedCase {
    const char* name;
    QByteArray bytes;
    // Says only whether a text must come back, not what it holds.
    bool readable;
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, GivesTextOrError) {
    QString error;
    const std::optional<RichText> t = readRtf(GetParam().bytes, &error);
    EXPECT_EQ(t.has_value(), GetParam().readable) << error.toStdString();
    if (t) {
        // Whatever the reader accepts, however odd, must be something the writer can express
        // without loss.
        EXPECT_EQ(readOk(writeRtf(*t)), *t);
    } else {
        EXPECT_FALSE(error.isEmpty());
    }
}

// The opening of the document counts as the first level, so depth - 1 more braces are added before
// the "x" and depth braces close them all. depth must be at least 1. The rows below put the limit
// between 1000, which reads, and 1001, which doesn't.
QByteArray nested(int depth) {
    return "{\\rtf1" + QByteArray(depth - 1, '{') + "x" + QByteArray(depth, '}');
}

// Rows with a null byte give their length, since a QByteArray made from a plain C string stops at
// the first null. ExtraClosing is readable because the document ends at the brace that matches its
// first one, and what follows is ignored. FontTableOnly opens six groups and closes four, so it
// counts as cut off. Wild numbers, by contrast, are no reason to refuse a document.
const MalformedCase kMalformed[] = {
    {"Empty", "", false},
    {"Garbage", "hello world", false},
    {"Binary", QByteArray("\0\xff\x01{", 4), false},
    {"LeadingSpace", " {\\rtf1 x}", false},
    {"NotRtfWord", "{\\rtfx x}", false},
    {"OnlyPrefix", "{\\rtf", false},
    {"Unbalanced", "{\\rtf1 abc", false},
    {"UnbalancedInner", "{\\rtf1{\\b abc}{", false},
    {"BackslashAtEnd", "{\\rtf1 abc\\", false},
    {"TruncatedHex", "{\\rtf1 \\'4", false},
    {"BinPastEnd", "{\\rtf1 \\bin999999 }", false},
    {"BinHuge", "{\\rtf1 \\bin99999999999999999999 }", false},
    {"ExtraClosing", "{\\rtf1 x}}}}garbage{", true},
    {"MinimalDocument", "{\\rtf}", true},
    {"NestedDeepButAllowed", nested(1000), true},
    {"NestedTooDeep", nested(1001), false},
    {"NestedVeryDeep", nested(100000), false},
    {"HugeNumbers",
     "{\\rtf1\\fs99999999999999999999999\\f-99999999999999999\\cf2147483648"
     "\\uc99999999999\\u99999999999 x\\ansicpg-1\\deff999999999999 y}",
     true},
    {"MinInt", "{\\rtf1\\f-2147483648\\fs-2147483648\\cf-2147483648 x}", true},
    {"NegativeUnicode", "{\\rtf1 \\u-1234?}", true},
    {"LongControlWord", "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}", true},
    {"LongNumber", "{\\rtf1 \\fs" + QByteArray(100000, '9') + " x}", true},
    {"FontTableOnly", "{\\rtf1{\\fonttbl{\\f0\\fcharset999 A;}{\\f1 B}{\\f2{\\f3 C;}}", false},
    {"FontTableOddities",
     "{\\rtf1{\\fonttbl\\f0 A;\\f1\\fcharset-4 B;;{;}\\f2\\cpg0 C}\\f1 x\\f2 y}", true},
    {"ColourTableOddities", "{\\rtf1{\\colortbl\\red999\\green-5;;;\\blue3}\\cf1 x\\cf4 y}", true},
    {"StrayStar", "{\\rtf1 \\* x}", true},
    {"StarAfterText", "{\\rtf1 x{y\\*z}w}", true},
    {"NulBytes", QByteArray("{\\rtf1 a\0b}", 11), true},
    {"HighBytesInControlWord", "{\\rtf1 \\b\xff\xfe x}", true},
    {"FontTableAtTopLevel", "{\\rtf1\\fonttbl\\f0 Arial;\\f0 x}", true},
};

INSTANTIATE_TEST_SUITE_P(Rtf, Malformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, SizeLimits) {
    QString error;
    QByteArray big = "{\\rtf1 ";
    big.append(QByteArray(15'000'000, 'x'));
    big.append('}');
    EXPECT_FALSE(readRtf(big, &error));
    EXPECT_FALSE(error.isEmpty());

    // A million characters and breaks is the most a text may hold.
    QByteArray many = "{\\rtf1 ";
    // 999,999 characters and one \par make exactly 1,000,000, the largest total that is accepted.
    many.append(QByteArray(999'999, 'x'));
    many.append("\\par}");
    const std::optional<RichText> t = readRtf(many, &error);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->paragraphs.at(0).chars.size(), 999'999u);
    // The header takes the first 7 bytes, so position 10 lies among the x's. One more character
    // brings the total to 1,000,001, which must be refused.
    many.insert(10, 'y');
    EXPECT_FALSE(readRtf(many, &error));
}

TEST(RtfReader, ErrorPointerMayBeNull) {
    // The input has to be one that is refused, since a failed read is the case that has a message
    // to report.
    EXPECT_FALSE(readRtf("nope", nullptr));
}

} // namespace
} // namespace morvi
