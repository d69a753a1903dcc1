/*
 * Checks the conversion between RichText and QTextDocument in both directions, and that of single
 * character formats. Small helpers build rich texts and list a document's blocks; toTextDocument
 * then fills a document and fromTextDocument reads it back for comparison. A table drives the
 * plain round trips, while the other tests start from documents and formats made with Qt calls,
 * which carry things RichText has no place for. Blocks and paragraphs are counted differently, so
 * several tests look at both.
 */
#include "platform/rich_text_document.h"
#include "support/gui_test_environment.h"
#include "support/rich_texts.h"

#include <QFont>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvi {
namespace {

using testing_support::paragraphTexts;

// A format with the charset before the size, as a font table gives it.
CharFormat font(const char* face, int charset, int sizePt, TColor colour = 0, bool bold = false,
                bool italic = false, bool underline = false, bool strike = false) {
    // styled takes the four style flags before the colour, the reverse of this helper's order.
    return testing_support::styled(testing_support::charFormat(face, sizePt, charset), bold, italic,
                                   underline, strike, colour);
}

// Must stay above kRoundTrips: both are initialized at start-up in the order written, and the
// table copies this value.
const CharFormat kArialCyr = font("Arial", 204, 15);

// Paragraphs given as texts, each in one format; the typing format separately.
RichText text(std::vector<std::pair<const char*, CharFormat>> paragraphs,
              CharFormat typing = kArialCyr) {
    RichText t;
    t.typingFormat = typing;
    for (const auto& [s, f] : paragraphs) {
        RichParagraph p;
        // Goes by UTF-16 units, so a character outside the basic plane would become two RichChars.
        // An empty string adds no characters, and the format paired with it is then dropped.
        for (QChar c : QString::fromUtf8(s)) p.chars.push_back(RichChar{c.unicode(), f});
        t.paragraphs.push_back(p);
    }
    return t;
}

// Lists the blocks as they stand, including an empty last one that fromTextDocument does not count
// as a paragraph.
std::vector<QString> blocks(const QTextDocument& doc) {
    std::vector<QString> v;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) v.push_back(b.text());
    return v;
}

// ---------------------------------------------------------------------------
// Rich text -> document -> rich text.

struct RoundTripCase {
    const char* name;
    RichText text;
    std::vector<const char*> blocks; // what the editor shows
};

class DocumentRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DocumentRoundTrip, KeepsParagraphsCharactersAndFormats) {
    const RichText& t = GetParam().text;
    QTextDocument doc;
    toTextDocument(t, &doc);
    std::vector<QString> expectedBlocks;
    for (const char* b : GetParam().blocks) expectedBlocks.push_back(QString::fromUtf8(b));
    EXPECT_EQ(blocks(doc), expectedBlocks);
    // Compares the typing format too. A case whose text ends in characters must therefore use the
    // last character's format for typing, as EmptyInTheMiddle does with Times 9; one that ends in
    // an empty block may use another.
    EXPECT_EQ(fromTextDocument(doc), t);
}

// One paragraph in which neighbouring characters differ in format, so each is a run of its own.
// The last format equals the typing format, which the round trip needs.
RichText styledRuns() {
    RichText t;
    t.typingFormat = kArialCyr;
    RichParagraph p;
    const CharFormat formats[] = {
        kArialCyr,
        font("Times New Roman", 0, 12, makeTColor(255, 0, 0)),
        font("Symbol", 2, 20, 0, true),
        font("Arial", 204, 15, 0, false, true),
        font("Arial", 204, 15, 0, false, false, true),
        font("Arial", 204, 15, 0, false, false, false, true),
        font("Courier New", 238, 1638, makeTColor(1, 2, 3), true, true, true, true),
        font("Arial", 1, 1, makeTColor(0, 0, 255)),
        kArialCyr,
    };
    const char16_t chars[] = u"Жa\u00b7bcdŁ\tё";
    // Bounded by the formats: the string holds nine characters and a terminating zero, which must
    // not become a character.
    for (size_t i = 0; i < std::size(formats); ++i)
        p.chars.push_back(RichChar{chars[i], formats[i]});
    t.paragraphs.push_back(p);
    return t;
}

// A last paragraph that is empty needs one block more. "Печать" followed by an empty paragraph
// gives three blocks; with two, the break at the end would open no paragraph and only "Печать"
// would be read back. No paragraphs at all still give one block, since a QTextDocument is never
// without one.
const RoundTripCase kRoundTrips[] = {
    {"Empty", text({}), {""}},
    {"EmptyWithTypingFormat", text({}, font("Times New Roman", 0, 30, 0xFF, true)), {""}},
    {"OneEmptyParagraph", text({{"", kArialCyr}}), {"", ""}},
    {"TwoEmptyParagraphs", text({{"", kArialCyr}, {"", kArialCyr}}), {"", "", ""}},
    {"OneParagraph", text({{"Печать", kArialCyr}}), {"Печать"}},
    {"EndsInEmptyParagraph",
     text({{"Печать", kArialCyr}, {"", kArialCyr}}, font("Arial", 204, 20)),
     {"Печать", "", ""}},
    {"EmptyInTheMiddle",
     text({{"a", kArialCyr}, {"", kArialCyr}, {"b", font("Times", 0, 9)}}, font("Times", 0, 9)),
     {"a", "", "b"}},
    {"EmptyFirst", text({{"", kArialCyr}, {"b", kArialCyr}}), {"", "b"}},
    {"StylesColoursCharsets", styledRuns(), {"Жa\u00b7bcdŁ\tё"}},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(RichTextDocument, DocumentRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// The typing format does not survive behind text: Arial 30 goes in, and Times 9, the format of
// "b", comes back.
TEST(RichTextDocument, TypingFormatAfterTextIsTheLastCharactersFormat) {
    const RichText t = text({{"ab", font("Times", 0, 9)}}, font("Arial", 204, 30));
    QTextDocument doc;
    toTextDocument(t, &doc);
    EXPECT_EQ(fromTextDocument(doc).typingFormat, font("Times", 0, 9));
}

TEST(RichTextDocument, EmptyBlocksShowTheTypingFormat) {
    const CharFormat typing = font("Courier New", 204, 22, makeTColor(0, 128, 0));
    QTextDocument doc;
    toTextDocument(text({{"", kArialCyr}}, typing), &doc);
    // Both blocks are empty, so the format is read from the block itself; the one paired with the
    // empty paragraph must not show up.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        EXPECT_EQ(fromTextCharFormat(b.charFormat()), typing);
}

TEST(RichTextDocument, LeavesNoUndoSteps) {
    QTextDocument doc;
    QTextCursor(&doc).insertText("old");
    // Without an undo step to begin with, the check after the conversion would prove nothing.
    ASSERT_TRUE(doc.isUndoAvailable());
    toTextDocument(text({{"new", kArialCyr}}), &doc);
    EXPECT_FALSE(doc.isUndoAvailable());
    // Undo has to stay switched on, or later edits could not be taken back.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_EQ(blocks(doc), std::vector<QString>{"new"});
}

// ---------------------------------------------------------------------------
// Documents as an editor leaves them.

TEST(RichTextDocument, ParagraphsOfAnEditedDocument) {
    struct Case {
        const char* plain;
        std::vector<const char*> paragraphs;
    };
    const Case cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\n", {"A"}}, // the break at the end opens no paragraph
        {"A\n\n", {"A", ""}},
        {"\n", {""}},
        {"A\n\nB", {"A", "", "B"}},
        {"a\tb", {"a\tb"}},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        // Each line break starts a new block, so "A\n\n" makes three: "A", an empty one that
        // counts as a paragraph, and an empty last one that does not.
        doc.setPlainText(QString::fromUtf8(c.plain));
        std::vector<QString> expected;
        for (const char* p : c.paragraphs) expected.push_back(QString::fromUtf8(p));
        EXPECT_EQ(paragraphTexts(fromTextDocument(doc)), expected) << c.plain;
    }
}

TEST(RichTextDocument, UnformattedTextTakesTheDocumentsDefaultFont) {
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 17));
    doc.setPlainText(QStringLiteral("x"));
    const RichText t = fromTextDocument(doc);
    ASSERT_EQ(t.paragraphs.size(), 1u);
    // The face and size come from the default font; the charset, which a QFont does not give,
    // comes out as 1.
    EXPECT_EQ(t.paragraphs[0].chars[0].format, font("Liberation Serif", 1, 17));
    EXPECT_EQ(t.typingFormat, font("Liberation Serif", 1, 17));
}

TEST(RichTextDocument, ObjectsAndBreaksAreNoCharacters) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("a"));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The image takes up one character position in the block, which must not come back as a
    // character between "a" and "b".
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral("b"));
    EXPECT_EQ(paragraphTexts(fromTextDocument(doc)), std::vector<QString>{"ab"});

    // Characters that would split a block are left out on the way in.
    RichText t = text({{"ab", kArialCyr}});
    t.paragraphs[0].chars.insert(t.paragraphs[0].chars.begin() + 1,
                                 {RichChar{u'\n', kArialCyr}, RichChar{u'\r', kArialCyr},
                                  RichChar{0x2029, kArialCyr}, RichChar{0xFDD0, kArialCyr}});
    QTextDocument doc2;
    toTextDocument(t, &doc2);
    EXPECT_EQ(blocks(doc2), std::vector<QString>{"ab"});
}

// ---------------------------------------------------------------------------
// Character formats.

TEST(RichTextDocument, InkColourIsShownBlackAndMarked) {
    const QTextCharFormat ink = toTextCharFormat(kArialCyr);
    EXPECT_EQ(ink.foreground().color(), QColor(Qt::black));
    EXPECT_TRUE(ink.boolProperty(kInkColourProperty));
    EXPECT_EQ(ink.intProperty(kCharsetProperty), 204);
    const QTextCharFormat red = toTextCharFormat(font("Arial", 204, 15, makeTColor(255, 0, 0)));
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(red.boolProperty(kInkColourProperty));

    // A colour given to ink text replaces the mark; black given to red text is ink.
    QTextCharFormat merged = ink;
    // merge overwrites only the properties the other format holds. The red format must therefore
    // carry the ink mark as an explicit false; if it merely lacked the mark, the true value from
    // ink would remain.
    merged.merge(red);
    EXPECT_EQ(fromTextCharFormat(merged).colour, makeTColor(255, 0, 0));
    EXPECT_FALSE(merged.boolProperty(kInkColourProperty));
    QTextCharFormat black = red;
    // The mark is false here, so the black colour alone has to be enough to give 0.
    black.setForeground(QColor(0, 0, 0));
    EXPECT_EQ(fromTextCharFormat(black).colour, 0);
}

TEST(RichTextDocument, FormatsFromElsewhere) {
    // Every field has an unusual value, so one that was not taken from the fallback would show.
    const CharFormat fallback =
        font("Fallback", 7, 11, makeTColor(9, 9, 9), true, true, true, true);
    EXPECT_EQ(fromTextCharFormat(QTextCharFormat(), fallback), fallback);

    QTextCharFormat f;
    // Sizes lose their fraction and are then held to 1 to 1638: 10.7 gives 10, not 11; 0.4 would
    // give 0 and is raised to 1; 9000 is cut to 1638.
    f.setFontPointSize(10.7);
    EXPECT_EQ(fromTextCharFormat(f, fallback).sizePt, 10);
    f.setFontPointSize(0.4);
    EXPECT_EQ(fromTextCharFormat(f, fallback).sizePt, 1);
    f.setFontPointSize(9000);
    EXPECT_EQ(fromTextCharFormat(f, fallback).sizePt, 1638);

    QTextCharFormat weight;
    weight.setFontWeight(QFont::DemiBold);
    EXPECT_TRUE(fromTextCharFormat(weight).bold);
    // The fallback is bold, so a false result shows that a weight set in the format wins. The
    // limit for bold lies above Medium and no higher than DemiBold.
    weight.setFontWeight(QFont::Medium);
    EXPECT_FALSE(fromTextCharFormat(weight, fallback).bold);

    QTextCharFormat charset;
    // Too large a charset is held at 255; cut to a byte, 300 would turn into 44.
    charset.setProperty(kCharsetProperty, 300);
    EXPECT_EQ(fromTextCharFormat(charset).charset, 255);

    QTextCharFormat noBrush;
    // A foreground that is set but has an empty brush gives 0, not the fallback's colour, unlike a
    // format with no foreground at all.
    noBrush.setForeground(QBrush());
    EXPECT_EQ(fromTextCharFormat(noBrush, fallback).colour, 0);

    QTextCharFormat wave;
    // Any test by fontUnderline() would miss this, since that is true only for a single underline.
    wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    EXPECT_TRUE(fromTextCharFormat(wave).underline);
}

} // namespace
} // namespace morvi
