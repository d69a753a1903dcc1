/*
 * Types, selects, copies and pastes in RichTextEditor objects and compares the RichText each one
 * then reports with expected paragraphs and character formats. A typical test loads a RichText,
 * places the caret or a selection, acts and reads the text back with richText(). Positions count
 * characters from 0, and a paragraph break takes one position. The clipboard tests share a fixture
 * in which one menu serves two editors, and the editor the menu was last opened on decides which
 * text a command changes.
 */
#include "editor/editor_popup_menu.h"
#include "editor/rich_text_editor.h"
#include "platform/rich_text_document.h"
#include "support/rich_texts.h"
#include "support/typing.h"
#include "support/widget_app.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <vector>

namespace morvi {
namespace {

using testing_support::charFormat;
using testing_support::paragraphTexts;
using testing_support::selectText;
using testing_support::typeText;

// Makes one record per UTF-16 unit, all in f, which becomes the typing format as well. An empty s
// still yields one empty paragraph, which is not the same as a text without paragraphs.
RichText oneParagraph(const QString& s, const CharFormat& f) {
    RichText t;
    t.typingFormat = f;
    RichParagraph p;
    for (QChar c : s) p.chars.push_back({c.unicode(), f});
    t.paragraphs.push_back(p);
    return t;
}

void caretAt(RichTextEditor& editor, int position) {
    selectText(editor, position, position);
}

// ---------------------------------------------------------------------------
// Typing and the rich text the editor holds.

TEST(RichTextEditor, IsALineEditorOfParagraphsWithBothScrollBars) {
    RichTextEditor editor;
    EXPECT_EQ(editor.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(editor.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // QTextDocument keeps one block even when empty; the editor has to report that as no
    // paragraphs, not as one empty paragraph.
    EXPECT_TRUE(editor.richText().paragraphs.empty());
    EXPECT_EQ(editor.richText().typingFormat, CharFormat{});
}

TEST(RichTextEditor, TypedCyrillicLinesBecomeParagraphsInTheTypingFormat) {
    RichTextEditor editor;
    editor.setRichText(RichText{{}, charFormat("Liberation Serif", 20, 204)});
    typeText(&editor, QStringLiteral("Печать"));
    QTest::keyClick(&editor, Qt::Key_Return);
    // A line break inside a paragraph has no place: Shift+Return starts a paragraph too.
    typeText(&editor, QStringLiteral("ООО"));
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    typeText(&editor, QStringLiteral("Рога"));
    const RichText text = editor.richText();
    EXPECT_EQ(paragraphTexts(text), (std::vector<QString>{"Печать", "ООО", "Рога"}));
    for (const RichParagraph& p : text.paragraphs)
        for (const RichChar& c : p.chars)
            EXPECT_EQ(c.format, charFormat("Liberation Serif", 20, 204));
}

TEST(RichTextEditor, ReportsEveryChangeOfTextOrFormat) {
    RichTextEditor editor;
    QSignalSpy edited(&editor, &RichTextEditor::edited);
    typeText(&editor, QStringLiteral("ab"));
    // Each key press that changes the text counts once, so two letters give 2. Formatting the
    // selected "a" below is one more, giving 3.
    EXPECT_EQ(edited.count(), 2);
    selectText(editor, 0, 1);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    editor.applyFormat(bold);
    EXPECT_EQ(edited.count(), 3);
    editor.setRichText(RichText{});
    EXPECT_GE(edited.count(), 4);
}

TEST(RichTextEditor, SelectionFormatIsTheFirstSelectedCharacters) {
    RichTextEditor editor;
    RichText t = oneParagraph(QStringLiteral("абв"), charFormat("Liberation Sans", 15, 204));
    // Only "б" is changed, so the paragraph holds Sans 15, then bold Serif 30, then Sans 15 again,
    // and the two selection starts below have different answers.
    t.paragraphs[0].chars[1].format = charFormat("Liberation Serif", 30, 0);
    t.paragraphs[0].chars[1].format.bold = true;
    editor.setRichText(t);
    selectText(editor, 1, 3); // mixed: the bold serif "б" and the plain "в"
    // Position 1 lies between "а" and "б". Qt's QTextCursor::charFormat() looks at the character
    // before a cursor, so reading it at the selection start would give the Sans of "а"; the
    // expected answer is the character after the start.
    CharFormat expected = charFormat("Liberation Serif", 30, 0);
    expected.bold = true;
    EXPECT_EQ(editor.selectionFormat(), expected);
    selectText(editor, 3, 0); // a selection made backwards starts at its lower end
    EXPECT_EQ(editor.selectionFormat(), charFormat("Liberation Sans", 15, 204));
}

TEST(RichTextEditor, ExtendingAnEmptySelectionTakesTheCharacterAfterTheCaretOnly) {
    RichTextEditor editor;
    editor.setRichText(oneParagraph(QStringLiteral("аб"), charFormat("Liberation Sans", 15)));
    caretAt(editor, 1);
    EXPECT_TRUE(editor.extendEmptySelection());
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("б"));
    caretAt(editor, 2); // nothing follows in the paragraph
    // false tells the caller that no character was taken, and the caret must be left without a
    // selection.
    EXPECT_FALSE(editor.extendEmptySelection());
    EXPECT_FALSE(editor.textCursor().hasSelection());
}

TEST(RichTextEditor, FormatWrittenWithNothingSelectedAtTheEndIsTheTypingFormat) {
    RichTextEditor editor;
    editor.setRichText(oneParagraph(QStringLiteral("аб"), charFormat("Liberation Sans", 15)));
    editor.moveCursor(QTextCursor::End);
    QTextCharFormat big;
    big.setFontPointSize(40);
    editor.applyFormat(big);
    EXPECT_EQ(editor.richText().typingFormat.sizePt, 40);
    typeText(&editor, QStringLiteral("в"));
    const RichText text = editor.richText();
    ASSERT_EQ(paragraphTexts(text), std::vector<QString>{"абв"});
    EXPECT_EQ(text.paragraphs[0].chars[1].format.sizePt, 15); // the text before keeps its size
    EXPECT_EQ(text.paragraphs[0].chars[2].format.sizePt, 40);
}

TEST(RichTextEditor, TypingFormatOfAnEmptyTextIsKeptInTheText) {
    RichTextEditor editor;
    // An empty text has no character that could hold the face, so it must survive in typingFormat
    // until the first letter takes it over.
    QTextCharFormat face;
    face.setFontFamilies(QStringList{QStringLiteral("Liberation Mono")});
    editor.applyFormat(face);
    EXPECT_EQ(editor.richText().typingFormat.faceName, QStringLiteral("Liberation Mono"));
    typeText(&editor, QStringLiteral("х"));
    EXPECT_EQ(editor.richText().paragraphs.at(0).chars.at(0).format.faceName,
              QStringLiteral("Liberation Mono"));
}

// ---------------------------------------------------------------------------
// Angle quotes in the editor.

TEST(RichTextEditor, AngleQuoteConversionKeepsFormatsAndLeavesTheCaretAfterTheLast) {
    RichTextEditor editor;
    RichText t = oneParagraph(QStringLiteral("\"a\" \"b"), charFormat("Liberation Sans", 15));
    // Index 2 gets a format of its own: the converted quote must keep it and not take the format
    // of the "a" before it or the blank after it.
    t.paragraphs[0].chars[2].format = charFormat("Liberation Serif", 33, 204); // closing quote
    editor.setRichText(t);
    caretAt(editor, 1);
    QSignalSpy edited(&editor, &RichTextEditor::edited);
    // The six characters hold quotes at indices 0, 2 and 4, hence 3. The one at 4 becomes an
    // opening quote although nothing closes it.
    EXPECT_EQ(editor.convertAngleQuotes(), 3);
    EXPECT_EQ(edited.count(), 0); // the change handler that asked for it goes on
    const RichText after = editor.richText();
    EXPECT_EQ(paragraphTexts(after), std::vector<QString>{"«a» «b"});
    for (size_t i = 0; i < t.paragraphs[0].chars.size(); ++i)
        EXPECT_EQ(after.paragraphs[0].chars[i].format, t.paragraphs[0].chars[i].format) << i;
    // The last quote converted is at index 4, so the caret moves from 1 to 4 + 1 = 5.
    EXPECT_EQ(editor.textCursor().position(), 5);
    EXPECT_FALSE(editor.textCursor().hasSelection());
}

TEST(RichTextEditor, AngleQuoteConversionWithNothingToConvertLeavesTheSelection) {
    RichTextEditor editor;
    // Quotes that are angled already do not count as converted. With a count of 0 the caret is not
    // moved, so the selection from 0 to 2 stays.
    editor.setRichText(oneParagraph(QStringLiteral("«a»"), charFormat("Liberation Sans", 15)));
    selectText(editor, 0, 2);
    QSignalSpy edited(&editor, &RichTextEditor::edited);
    EXPECT_EQ(editor.convertAngleQuotes(), 0);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(editor.textCursor().selectionStart(), 0);
    EXPECT_EQ(editor.textCursor().selectionEnd(), 2);
}

// ---------------------------------------------------------------------------
// Clipboard and the pop-up menu.

class EditorClipboard : public ::testing::Test {
  protected:
    // The clipboard belongs to the whole process; without this, what one test copied would still
    // be there for the next paste.
    void SetUp() override { QApplication::clipboard()->clear(); }

    // Opens the pop-up menu on `editor` as a right click does.
    void openMenu(RichTextEditor& editor) {
        // The event goes to the viewport, where a scroll area receives its mouse events. sendEvent
        // handles it before returning and does not take ownership, so an event on the stack is
        // enough and target() can be read straight afterwards.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                editor.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(editor.viewport(), &event);
    }

    // Declared before the editors, which are given its address: members are destroyed in reverse
    // order, so the menu outlives both.
    EditorPopupMenu menu;
    RichTextEditor upper, lower;
};

TEST_F(EditorClipboard, MenuHoldsCutCopyAndPaste) {
    EXPECT_EQ(menu.objectName(), QStringLiteral("PopupMenu1"));
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->objectName(), QStringLiteral("N4"));
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Вырезать"));
    EXPECT_EQ(menu.actions()[1]->objectName(), QStringLiteral("N11"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Копировать"));
    EXPECT_EQ(menu.actions()[2]->objectName(), QStringLiteral("N12"));
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Вставить"));
}

TEST_F(EditorClipboard, CommandsActOnTheEditorWhoseMenuWasOpened) {
    upper.setPopupMenu(&menu);
    lower.setPopupMenu(&menu);
    RichText t = oneParagraph(QStringLiteral("Рога"), charFormat("Liberation Serif", 21, 204));
    t.paragraphs[0].chars[0].format.bold = true;
    t.paragraphs[0].chars[0].format.colour = makeTColor(255, 0, 0);
    upper.setRichText(t);
    lower.setRichText(oneParagraph(QStringLiteral("ab"), charFormat("Liberation Sans", 15)));
    selectText(upper, 0, 2);
    selectText(lower, 1, 1);

    openMenu(upper);
    EXPECT_EQ(menu.target(), &upper);
    menu.cutAction()->trigger();
    EXPECT_EQ(paragraphTexts(upper.richText()), std::vector<QString>{"га"});
    EXPECT_EQ(paragraphTexts(lower.richText()), std::vector<QString>{"ab"});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ро"));
    menu.close();

    openMenu(lower);
    EXPECT_EQ(menu.target(), &lower);
    menu.pasteAction()->trigger();
    const RichText pasted = lower.richText();
    ASSERT_EQ(paragraphTexts(pasted), std::vector<QString>{"aРоb"});
    // Faces, sizes, styles, colours and charsets come through the clipboard.
    EXPECT_EQ(pasted.paragraphs[0].chars[1].format, t.paragraphs[0].chars[0].format);
    // Indices 1 and 2 are the pasted letters, in the formats they had in the upper editor; index 3
    // is the old "b", which must not pick up either of them.
    EXPECT_EQ(pasted.paragraphs[0].chars[2].format, t.paragraphs[0].chars[1].format);
    EXPECT_EQ(pasted.paragraphs[0].chars[3].format, charFormat("Liberation Sans", 15));
    EXPECT_EQ(paragraphTexts(upper.richText()), std::vector<QString>{"га"});
    menu.close();

    selectText(lower, 0, 2);
    openMenu(lower);
    menu.copyAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("aР"));
    EXPECT_EQ(paragraphTexts(lower.richText()), std::vector<QString>{"aРоb"});
}

TEST_F(EditorClipboard, CopiedParagraphBreaksArePastedAsBreaks) {
    RichText t = oneParagraph(QStringLiteral("ab"), charFormat("Liberation Sans", 15));
    // Two paragraphs "ab" give the positions a 0, b 1, break 2, a 3, b 4.
    t.paragraphs.push_back(t.paragraphs[0]);
    upper.setRichText(t);
    selectText(upper, 1, 4); // "b", the break, "a"
    upper.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("b\na"));
    lower.paste();
    EXPECT_EQ(paragraphTexts(lower.richText()), (std::vector<QString>{"b", "a"}));

    selectText(upper, 1, 3); // "b" and the break after it
    upper.copy();
    lower.setRichText(RichText{});
    lower.paste();
    typeText(&lower, QStringLiteral("c")); // the caret stands after the pasted break
    // A trailing break that got lost would give the single paragraph "bc".
    EXPECT_EQ(paragraphTexts(lower.richText()), (std::vector<QString>{"b", "c"}));
}

TEST_F(EditorClipboard, PlainTextFromOtherProgramsTakesTheTypingFormatLineByLine) {
    lower.setRichText(RichText{{}, charFormat("Liberation Mono", 18, 204)});
    // setMimeData takes ownership of the object, so it is not deleted here.
    auto* data = new QMimeData;
    // Both "\r\n" and "\n" end a line, and the control character U+0001 is dropped, so no stray
    // character stands at a line's end.
    data->setText(QStringLiteral("один\r\nдва\x01\nтри"));
    QApplication::clipboard()->setMimeData(data);
    lower.paste();
    const RichText text = lower.richText();
    EXPECT_EQ(paragraphTexts(text), (std::vector<QString>{"один", "два", "три"}));
    for (const RichParagraph& p : text.paragraphs)
        for (const RichChar& c : p.chars)
            EXPECT_EQ(c.format, charFormat("Liberation Mono", 18, 204));
}

TEST_F(EditorClipboard, DamagedRtfOnTheClipboardFallsBackToItsPlainText) {
    auto* data = new QMimeData;
    // The header looks like RTF but its groups are not closed. The plain text offered beside it
    // has to be pasted instead.
    data->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 {{{{"));
    data->setText(QStringLiteral("x"));
    QApplication::clipboard()->setMimeData(data);
    lower.paste();
    EXPECT_EQ(paragraphTexts(lower.richText()), std::vector<QString>{"x"});
}

TEST_F(EditorClipboard, EmptyClipboardPastesNothing) {
    lower.setRichText(oneParagraph(QStringLiteral("ab"), charFormat("Liberation Sans", 15)));
    QSignalSpy edited(&lower, &RichTextEditor::edited);
    lower.paste();
    EXPECT_EQ(paragraphTexts(lower.richText()), std::vector<QString>{"ab"});
    // A paste that inserts nothing is no change, so no signal is sent.
    EXPECT_EQ(edited.count(), 0);
}

} // namespace
} // namespace morvi
