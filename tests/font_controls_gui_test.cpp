/*
 * Drives the font controls the way a user does, through text changes, clicks and list choices, and
 * reads the result back out of a rich text editor. Control runs both ways: a control writes one
 * attribute to the selection, to the character after the caret or to the typing format, and each
 * caret or selection signal makes the controls show the text again. The millimetre fields combine
 * the shown size with a factor kept in the shared state. Dialogs are scripted: answers are queued
 * before the click, while starting values and error messages are recorded for checking.
 */
#include "editor/font_controls.h"
#include "editor/font_lists.h"
#include "editor/rich_text_editor.h"
#include "editor/up_down.h"
#include "model/seal_state.h"
#include "render/renderer.h"
#include "support/editor_fixture.h"
#include "support/renderer_access.h"
#include "support/rich_texts.h"
#include "support/typing.h"
#include "support/widget_app.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

namespace morvi {
namespace {

using testing_support::charFormat;

using testing_support::EditorFixture;
using testing_support::internals;
using testing_support::selectText;
using testing_support::typeText;

// Puts one ring set of controls and a separate editor on the fixture window's context. The checks
// on `state` and `dialogs` work because the controls reach both through that context.
class FontControlsTest : public EditorFixture {
  protected:
    void SetUp() override {
        // The default locale is set before the base fixture builds its window, so numbers are
        // shown and read with a decimal point, as in "0.2". The expected strings in these tests
        // depend on it.
        QLocale::setDefault(QLocale::c());
        EditorFixture::SetUp();
        controls = std::make_unique<FontControls>(kRingFontControlNames, window->context());
        controls->setEditor(&editor);
        // Both signals are needed: a selection can change while the caret position stays the same,
        // and a caret can move with nothing selected. With these connections `select` alone
        // refreshes the controls, so no test calls `showSelection` itself.
        QObject::connect(&editor, &QTextEdit::cursorPositionChanged, controls.get(),
                         &FontControls::showSelection);
        QObject::connect(&editor, &QTextEdit::selectionChanged, controls.get(),
                         &FontControls::showSelection);
    }

    void select(int from, int to) { selectText(editor, from, to); }

    // The user types a size into the size box.
    void typeSize(const QString& text) {
        // `setText` delivers the whole string as one change, so "24" is never seen as a size of 2
        // on the way. Setting the text that the box already holds signals nothing, so a test has
        // to type something different.
        controls->sizeBox()->selectAll();
        controls->sizeBox()->setText(text);
    }

    // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the user.
    // The helper emits it by hand after the index has moved, so a slot that reads the current
    // index finds the new item.
    void chooseCharsetItem(int item) {
        controls->charsetList()->setCurrentIndex(item);
        emit controls->charsetList()->activated(item);
    }

    // Takes a fresh copy of the editor's text on each call and returns a reference into the member
    // `text`, which outlives the call. The next call replaces that copy, so use or copy the result
    // before calling again. An index past the end throws from `at`.
    const CharFormat& charAt(size_t paragraph, size_t index) {
        text = editor.richText();
        return text.paragraphs.at(paragraph).chars.at(index).format;
    }

    // Declared before `controls`, so it is destroyed after them: members go in reverse order, and
    // the controls hold a pointer to this editor.
    RichTextEditor editor;
    std::unique_ptr<FontControls> controls;
    RichText text;
};

// ---------------------------------------------------------------------------
// The lists.

TEST(FontLists, FaceListHoldsEveryInstalledFaceOnceInAlphabeticalOrder) {
    // Needs a machine with the Liberation and DejaVu fonts installed; other tests here choose
    // faces from the same families.
    const QStringList faces = installedFaceNames();
    ASSERT_FALSE(faces.isEmpty());
    EXPECT_TRUE(faces.contains(QStringLiteral("Liberation Sans")));
    EXPECT_TRUE(faces.contains(QStringLiteral("DejaVu Sans")));
    // A strict "less than" between neighbours proves order and uniqueness together, since a
    // repeated name would compare as 0. Names that differ only in case count as equal here and
    // fail too.
    for (qsizetype i = 1; i < faces.size(); ++i)
        EXPECT_LT(faces[i - 1].compare(faces[i], Qt::CaseInsensitive), 0)
            << faces[i - 1].toStdString() << " before " << faces[i].toStdString();
}

TEST(FontLists, CharsetItemIsTheFirstMatchingCodeOrOther) {
    // Codes and item positions do not run in step: code 1 is item 0 and code 0 is item 1, so a
    // code must never be used as an index. Codes 200 and 3 are not in the list and both fall to
    // item 19, the "Other" entry.
    const struct {
        int charset;
        int item;
    } cases[] = {{1, 0}, {0, 1}, {2, 2}, {204, 15}, {238, 17}, {255, 18}, {200, 19}, {3, 19}};
    for (const auto& c : cases) EXPECT_EQ(charsetItem(c.charset), c.item) << c.charset;
}

TEST_F(FontControlsTest, ControlsCarryTheirNamesAndLists) {
    EXPECT_EQ(controls->faceList()->objectName(), QStringLiteral("FontName"));
    EXPECT_EQ(controls->sizeBox()->objectName(), QStringLiteral("FontSize"));
    EXPECT_EQ(controls->boldButton()->objectName(), QStringLiteral("BoldButton"));
    EXPECT_EQ(controls->italicButton()->objectName(), QStringLiteral("ItalicButton"));
    EXPECT_EQ(controls->fontDialogButton()->objectName(), QStringLiteral("SpeedButton1"));
    EXPECT_EQ(controls->charsetList()->objectName(), QStringLiteral("ComboBox3"));
    EXPECT_EQ(controls->boldButton()->toolTip(), QStringLiteral("Жирный шрифт"));
    EXPECT_EQ(controls->italicButton()->toolTip(), QStringLiteral("Курсив"));
    EXPECT_EQ(controls->fontDialogButton()->toolTip(), QStringLiteral("Расширенный выбор шрифта"));
    ASSERT_EQ(controls->charsetList()->count(), kCharsetCount);
    for (int i = 0; i < kCharsetCount; ++i)
        EXPECT_EQ(controls->charsetList()->itemText(i),
                  QString::fromUtf8(charsetName[static_cast<size_t>(i)]));
    // The faces are collected in the order shown and compared as a whole list, so a missing, extra
    // or misplaced entry fails.
    QStringList faces;
    for (int i = 0; i < controls->faceList()->count(); ++i)
        faces << controls->faceList()->itemText(i);
    EXPECT_EQ(faces, installedFaceNames());

    // A second set on the same context proves that the object names come from the table passed to
    // the constructor and are not fixed in the class.
    FontControls centre(kCentreFontControlNames, window->context());
    EXPECT_EQ(centre.faceList()->objectName(), QStringLiteral("fontnamec"));
    EXPECT_EQ(centre.sizeBox()->objectName(), QStringLiteral("Fontsizec"));
    EXPECT_EQ(centre.charsetList()->objectName(), QStringLiteral("ComboBox4"));
}

// ---------------------------------------------------------------------------
// Typing Cyrillic text and setting each attribute of a part of it.

TEST_F(FontControlsTest, EachControlWritesOneAttributeOfTheSelection) {
    // The text has no paragraphs, only a typing format, so the letters typed next take Liberation
    // Sans, 15 points and charset 204 from it.
    editor.setRichText(RichText{{}, charFormat("Liberation Sans", 15, 204)});
    typeText(&editor, QStringLiteral("Печать"));
    select(1, 3); // "еч"

    // Five controls act in turn on the same two letters. Each has to leave alone what the earlier
    // ones wrote, otherwise the comparison with the complete `expected` format fails.
    controls->faceList()->setCurrentText(QStringLiteral("Liberation Serif"));
    typeSize(QStringLiteral("24"));
    controls->boldButton()->click();
    controls->italicButton()->click();
    chooseCharsetItem(1); // ANSI

    CharFormat expected = charFormat("Liberation Serif", 24, 0);
    expected.bold = true;
    expected.italic = true;
    EXPECT_EQ(charAt(0, 1), expected);
    EXPECT_EQ(charAt(0, 2), expected);
    // The letters on both sides of the selection keep the format they were typed with, which
    // catches a range that is one too wide at either end.
    EXPECT_EQ(charAt(0, 0), charFormat("Liberation Sans", 15, 204));
    EXPECT_EQ(charAt(0, 3), charFormat("Liberation Sans", 15, 204));
    // The selection has to survive each write, because the next control works on whatever is
    // selected at that moment.
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("еч"));

    // Colour, underline and strike-out come from the extended dialog.
    CharFormat fromDialog = expected;
    fromDialog.colour = makeTColor(0, 0, 255);
    fromDialog.underline = true;
    fromDialog.strikeOut = true;
    // The answer is queued before the click because the scripted dialog returns at once; with an
    // empty queue the click counts as a cancel.
    dialogs.fontAnswers.push_back(fromDialog);
    controls->fontDialogButton()->click();
    ASSERT_EQ(dialogs.fontInitials.size(), 1u);
    EXPECT_EQ(dialogs.fontInitials[0], expected); // it starts from the selection
    EXPECT_EQ(charAt(0, 1), fromDialog);
    EXPECT_EQ(charAt(0, 2), fromDialog);

    // The character records the renderer builds from the text.
    state->controls.upperText = editor.richText();
    // The factor turns points into the millimetres checked below: 15 * 0.2 = 3.0 for the plain
    // letter and 24 * 0.2 = 4.8 for the styled ones.
    state->ringMmPerPoint = 0.2;
    Renderer renderer(*state);
    // Records count from 1: "П" lands in `records[1]` and the first styled letter in `records[2]`,
    // hence one element more than `kMaxChars`. The returned 6 is the number of letters in
    // "Печать".
    std::array<TSealChar, kMaxChars + 1> records{};
    ASSERT_EQ(internals(renderer).readParagraph(state->controls.upperText, 0, 1,
                                                state->ringMmPerPoint, records),
              6);
    const TSealChar& plain = records[1];
    EXPECT_EQ(plain.fontName, QByteArray("Liberation Sans"));
    EXPECT_EQ(plain.charset, 204);
    EXPECT_EQ(plain.character, 0xCF); // "П" in code page 1251
    EXPECT_DOUBLE_EQ(plain.sizeMm, 3.0);
    EXPECT_FALSE(plain.bold || plain.italic || plain.underline || plain.strikeOut);
    EXPECT_EQ(plain.colour, 0);
    const TSealChar& styled = records[2];
    EXPECT_EQ(styled.fontName, QByteArray("Liberation Serif"));
    EXPECT_EQ(styled.charset, 0);
    // The letter keeps its byte from code page 1251 although its charset is now 0, so the charset
    // of a character does not change how its letter is encoded.
    EXPECT_EQ(styled.character, 0xE5); // "е"
    EXPECT_DOUBLE_EQ(styled.sizeMm, 24 * 0.2);
    EXPECT_TRUE(styled.bold && styled.italic && styled.underline && styled.strikeOut);
    EXPECT_EQ(styled.colour, makeTColor(0, 0, 255));
}

TEST_F(FontControlsTest, ControlsShowTheFirstCharacterOfAMixedSelection) {
    RichText t;
    RichParagraph p;
    // The two characters differ in face, size, weight, slant and charset, so a control that showed
    // the second one, or a mixture, would be noticed.
    CharFormat first = charFormat("Liberation Serif", 30, 204);
    first.bold = true;
    CharFormat second = charFormat("Liberation Sans", 12, 0);
    second.italic = true;
    p.chars = {{u'а', first}, {u'б', second}};
    t.paragraphs.push_back(p);
    editor.setRichText(t);
    select(0, 2);
    EXPECT_EQ(controls->faceList()->currentText(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(controls->sizeBox()->text(), QStringLiteral("30"));
    EXPECT_TRUE(controls->boldButton()->isChecked());
    EXPECT_FALSE(controls->italicButton()->isChecked());
    EXPECT_EQ(controls->charsetList()->currentIndex(), 15);
    // The flag has to be down once the controls have been filled; it lives in the shared context,
    // not in this one set of controls.
    EXPECT_FALSE(window->context().editor.syncingControls);
    // Showing a selection writes nothing into the text.
    EXPECT_EQ(editor.richText().paragraphs, t.paragraphs);
}

TEST_F(FontControlsTest, MovingTheCaretNeverChangesAnAttribute) {
    RichText t;
    RichParagraph p;
    p.chars = {{u'а', charFormat("Liberation Sans", 15)},
               {u'б', charFormat("Liberation Serif", 20, 204)}};
    t.paragraphs.push_back(p);
    editor.setRichText(t);
    // The caret visits the start, the boundary between the two formats and the end, moving both
    // forwards and backwards. Each step refills the controls with another format, and none of that
    // may flow back into the text.
    for (int position : {0, 1, 2, 1, 0}) {
        select(position, position);
        EXPECT_EQ(editor.richText().paragraphs, t.paragraphs) << position;
    }
    // At the end no character follows the caret, and the controls show the last one: size 20 and
    // charset 204, which the list names "Cyrillic(Russian)".
    select(2, 2);
    EXPECT_EQ(controls->sizeBox()->text(), QStringLiteral("20"));
    EXPECT_EQ(controls->charsetList()->currentText(), QStringLiteral("Cyrillic(Russian)"));
}

TEST_F(FontControlsTest, SizeWithNothingSelectedGoesToTheCharacterAfterTheCaretAlone) {
    RichText t;
    RichParagraph p;
    p.chars = {{u'а', charFormat("Liberation Sans", 15)},
               {u'б', charFormat("Liberation Sans", 20)}};
    t.paragraphs.push_back(p);
    editor.setRichText(t);
    // The caret stands between the two characters with nothing selected. The new size goes to "б"
    // on its right, which is left selected, while "а" on its left keeps 15.
    select(1, 1);
    typeSize(QStringLiteral("33"));
    EXPECT_EQ(charAt(0, 0).sizePt, 15);
    EXPECT_EQ(charAt(0, 1).sizePt, 33);
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("б"));
    EXPECT_EQ(controls->sizeBox()->text(), QStringLiteral("33")); // shows what was written
}

TEST_F(FontControlsTest, FontChangeAtTheEndOfTheTextSetsTheTypingFormat) {
    editor.setRichText(RichText{{}, charFormat("Liberation Sans", 15, 204)});
    typeText(&editor, QStringLiteral("аб"));
    // No character follows the caret here, so size, face and bold collect in the typing format.
    // The next typed letter takes all three plus the old charset 204; the letters already there
    // stay as they were.
    typeSize(QStringLiteral("40"));
    controls->faceList()->setCurrentText(QStringLiteral("Liberation Mono"));
    controls->boldButton()->click();
    typeText(&editor, QStringLiteral("в"));
    CharFormat typed = charFormat("Liberation Mono", 40, 204);
    typed.bold = true;
    EXPECT_EQ(charAt(0, 1), charFormat("Liberation Sans", 15, 204));
    EXPECT_EQ(charAt(0, 2), typed);
}

TEST_F(FontControlsTest, BoldToggleAddsAndRemovesBoldOnly) {
    CharFormat upright = charFormat("Liberation Sans", 15);
    editor.setRichText(RichText{{RichParagraph{{{u'ж', upright}}}}, upright});
    select(0, 1);
    // Selecting the upright letter has left the button up, so this click turns bold on and the
    // second one turns it off. Comparing complete formats shows that no other attribute moves.
    controls->boldButton()->click();
    CharFormat bold = upright;
    bold.bold = true;
    EXPECT_EQ(charAt(0, 0), bold);
    controls->boldButton()->click();
    EXPECT_EQ(charAt(0, 0), upright);
}

TEST_F(FontControlsTest, SizeBoxRefusesWhatIsNotAWholeNumberAndBoundsTheSize) {
    editor.setRichText(RichText{{RichParagraph{{{u'ж', charFormat("Liberation Sans", 15)}}}},
                                charFormat("Liberation Sans", 15)});
    select(0, 1);
    state->ringMmPerPoint = 0.5;
    // A marker that no calculation produces. As long as a refused entry leaves it in place, the
    // size display was not touched.
    controls->sizeInMm()->setText(QStringLiteral("-"));
    // The rows run in order on one character, so each starts from the size the row before it left:
    // 15 lasts until "5000" is cut to 1638. The display is size times 0.5, so -3 gives -1.5, 1638
    // gives 819 and 7 gives 3.5.
    const struct {
        const char* typed;
        const char* error; // nullptr: no message
        int sizePt;        // the character's size afterwards
        const char* inMm;  // the size display afterwards
    } cases[] = {
        {"abc", "'abc' is not a valid integer value", 15, "-"},
        {"", "'' is not a valid integer value", 15, "-"},
        {"1.5", "'1.5' is not a valid integer value", 15, "-"},
        // No glyphs below one point: nothing is written, the display follows the text.
        {"0", nullptr, 15, "0"},
        {"-3", nullptr, 15, "-1.5"},
        {"5000", nullptr, 1638, "819"}, // the largest size a text keeps, shown in the box
        {"7", nullptr, 7, "3.5"},
    };
    for (const auto& c : cases) {
        // Messages pile up in the scripted dialogs, so they are cleared before each entry;
        // otherwise a later row would see the errors of an earlier one.
        dialogs.errors.clear();
        typeSize(QString::fromUtf8(c.typed));
        if (c.error)
            EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8(c.error)}) << c.typed;
        else
            EXPECT_TRUE(dialogs.errors.isEmpty()) << c.typed;
        EXPECT_EQ(charAt(0, 0).sizePt, c.sizePt) << c.typed;
        EXPECT_EQ(controls->sizeInMm()->text(), QString::fromUtf8(c.inMm)) << c.typed;
    }
    EXPECT_EQ(controls->sizeBox()->text(), QStringLiteral("7"));
}

TEST_F(FontControlsTest, CharsetListWritesTheCodeOfItsItemButOtherWritesNothing) {
    editor.setRichText(RichText{{RichParagraph{{{u'ж', charFormat("Liberation Sans", 15, 204)}}}},
                                charFormat("Liberation Sans", 15)});
    select(0, 1);
    // Item 19 stands for any charset outside the list and has no code of its own, so choosing it
    // must leave the 204 already in the text.
    chooseCharsetItem(19); // "Other"
    EXPECT_EQ(charAt(0, 0).charset, 204);
    chooseCharsetItem(17);
    EXPECT_EQ(charAt(0, 0).charset, 238);
    // A charset that the list does not hold shows "Other".
    RichText t = editor.richText();
    // Code 200 cannot be chosen from the list, so it is put into a copy of the text and loaded
    // whole. The character is then selected again to make the controls read it.
    t.paragraphs[0].chars[0].format.charset = 200;
    editor.setRichText(t);
    select(0, 1);
    EXPECT_EQ(controls->charsetList()->currentIndex(), 19);
}

TEST_F(FontControlsTest, FaceWithNothingSelectedGoesToTheCharacterAfterTheCaret) {
    editor.setRichText(RichText{{RichParagraph{{{u'а', charFormat("Liberation Sans", 15)},
                                                {u'б', charFormat("Liberation Sans", 15)}}}},
                                charFormat("Liberation Sans", 15)});
    select(0, 0);
    // A text that names no face of the list writes nothing; case does not matter.
    controls->faceList()->setCurrentText(QStringLiteral("No Such Face"));
    EXPECT_EQ(charAt(0, 0).faceName, QStringLiteral("Liberation Sans"));
    // The lower-case entry is matched to the list, and the text receives the list's spelling,
    // "Liberation Mono". Only the character after the caret changes.
    controls->faceList()->setCurrentText(QStringLiteral("liberation mono"));
    EXPECT_EQ(charAt(0, 0).faceName, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(charAt(0, 1).faceName, QStringLiteral("Liberation Sans"));
}

TEST_F(FontControlsTest, CancelledFontDialogChangesNothing) {
    const RichText t{{RichParagraph{{{u'а', charFormat("Liberation Sans", 15)}}}},
                     charFormat("Liberation Sans", 15)};
    editor.setRichText(t);
    select(0, 1);
    controls->fontDialogButton()->click(); // no answer queued: cancelled
    // The count shows that the dialog did open, so the unchanged text is the result of the cancel
    // and not of a click that did nothing.
    EXPECT_EQ(dialogs.fontInitials.size(), 1u);
    EXPECT_EQ(editor.richText(), t);
}

// The dialog can show just one format, so an accepted answer is compared with the format it opened
// with and only the differences are written. Writing the whole answer would flatten a mixed
// selection to its first character.
TEST_F(FontControlsTest, FontDialogWritesOnlyWhatItChangedOverAMixedSelection) {
    CharFormat boldSerif = charFormat("Liberation Serif", 20, 204);
    boldSerif.bold = true;
    const RichText t{
        {RichParagraph{{{u'а', charFormat("Liberation Sans", 15, 204)}, {u'б', boldSerif}}}},
        charFormat("Liberation Sans", 15, 204)};
    editor.setRichText(t);
    select(0, 2);

    // Accepted as it opened: the dialog shows the first character and gives it back.
    controls->fontDialogButton()->click(); // no answer queued: cancelled
    ASSERT_EQ(dialogs.fontInitials.size(), 1u);
    // The cancelled opening served to record the starting format, which now comes back as an
    // unmodified answer. The second character must keep its bold serif 20.
    dialogs.fontAnswers.push_back(dialogs.fontInitials[0]);
    controls->fontDialogButton()->click();
    EXPECT_EQ(editor.richText().paragraphs, t.paragraphs);

    // Only the size changed: each character keeps its face and weight.
    CharFormat larger = dialogs.fontInitials[0];
    // The text is still unchanged, so the dialog opens with the same format again and size is the
    // only difference. Both characters become 30 points, from 15 and from 20.
    larger.sizePt = 30;
    dialogs.fontAnswers.push_back(larger);
    controls->fontDialogButton()->click();
    CharFormat expectedSans = charFormat("Liberation Sans", 30, 204);
    CharFormat expectedSerif = boldSerif;
    expectedSerif.sizePt = 30;
    EXPECT_EQ(charAt(0, 0), expectedSans);
    EXPECT_EQ(charAt(0, 1), expectedSerif);
}

TEST_F(FontControlsTest, FontDialogResultIsShownInTheControls) {
    editor.setRichText(RichText{{RichParagraph{{{u'а', charFormat("Liberation Sans", 15)}}}},
                                charFormat("Liberation Sans", 15)});
    select(0, 0);
    CharFormat chosen = charFormat("DejaVu Sans", 44, 238);
    chosen.italic = true;
    dialogs.fontAnswers.push_back(chosen);
    // Set before the click, because the display is worked out when the result is shown: 44 * 0.2 =
    // 8.8.
    state->ringMmPerPoint = 0.2;
    controls->fontDialogButton()->click();
    EXPECT_EQ(charAt(0, 0), chosen);
    EXPECT_EQ(controls->faceList()->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(controls->sizeBox()->text(), QStringLiteral("44"));
    EXPECT_EQ(controls->charsetList()->currentIndex(), 17);
    EXPECT_FALSE(controls->boldButton()->isChecked());
    EXPECT_TRUE(controls->italicButton()->isChecked());
    EXPECT_EQ(controls->sizeInMm()->text(), QStringLiteral("8.8"));
}

// ---------------------------------------------------------------------------
// Millimetres per point and the size display.

TEST_F(FontControlsTest, StartUpShowsTheFactorAndSizeFifteen) {
    // The typing format starts at 20 so that the 15 found after `startUp` is known to have been
    // written by it, into the editor as well as the box.
    editor.setRichText(RichText{{}, charFormat("Liberation Sans", 20)});
    controls->startUp();
    EXPECT_EQ(controls->mmPerPointField()->text(), QStringLiteral("0.2"));
    EXPECT_EQ(controls->sizeBox()->text(), QStringLiteral("15"));
    EXPECT_EQ(controls->sizeUpDown()->position(), 15);
    EXPECT_EQ(controls->sizeInMm()->text(), QStringLiteral("3"));
    EXPECT_EQ(editor.richText().typingFormat.sizePt, 15);

    FontControls centre(kCentreFontControlNames, window->context());
    RichTextEditor centreEditor;
    centre.setEditor(&centreEditor);
    centre.startUp();
    EXPECT_EQ(centre.mmPerPointField()->objectName(), QStringLiteral("Edit15"));
    EXPECT_EQ(centre.sizeInMm()->objectName(), QStringLiteral("Edit16"));
    EXPECT_EQ(centre.sizeUpDown()->objectName(), QStringLiteral("UpDown23"));
    EXPECT_EQ(centre.mmPerPointStepper()->objectName(), QStringLiteral("UpDown24"));
    // The same 15 points as in the ring, but with the centre's own factor of 0.5: 15 * 0.5 = 7.5
    // against 15 * 0.2 = 3.
    EXPECT_EQ(centre.sizeInMm()->text(), QStringLiteral("7.5"));
}

TEST_F(FontControlsTest, FactorAtOrBelowZeroBecomesATenthAndTheEmptyRingFieldIsSkipped) {
    controls->startUp();
    QSignalSpy changed(controls.get(), &FontControls::mmPerPointChanged);
    controls->mmPerPointField()->setText(QStringLiteral("0"));
    EXPECT_EQ(controls->mmPerPointField()->text(), QStringLiteral("0.1"));
    EXPECT_DOUBLE_EQ(state->ringMmPerPoint, 0.1);
    EXPECT_EQ(controls->sizeInMm()->text(), QStringLiteral("1.5"));
    // No exact count is expected, since correcting "0" to "0.1" changes the field's text a second
    // time.
    EXPECT_GE(changed.count(), 1);
    controls->mmPerPointField()->setText(QStringLiteral("-2"));
    EXPECT_DOUBLE_EQ(state->ringMmPerPoint, 0.1);
    controls->mmPerPointField()->setText(QStringLiteral("0.50"));
    EXPECT_EQ(controls->mmPerPointField()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(controls->sizeInMm()->text(), QStringLiteral("7.5"));

    // Emptying the spy lets the following check show that clearing the field announces no change
    // at all, while the factor stays at 0.5.
    changed.clear();
    controls->mmPerPointField()->setText(QString());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_DOUBLE_EQ(state->ringMmPerPoint, 0.5);
    EXPECT_EQ(changed.count(), 0);
    controls->mmPerPointField()->setText(QStringLiteral("x"));
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("'x' is not a valid floating point value")});
    EXPECT_DOUBLE_EQ(state->ringMmPerPoint, 0.5);
}

// The centre field differs from the ring field here: an empty text is reported as a conversion
// error instead of being passed over. In both cases the last valid factor stays.
TEST_F(FontControlsTest, EmptyCentreFactorIsAConversionError) {
    FontControls centre(kCentreFontControlNames, window->context());
    centre.startUp();
    centre.mmPerPointField()->setText(QString());
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("'' is not a valid floating point value")});
    EXPECT_DOUBLE_EQ(state->centreMmPerPoint, 0.5);
}

TEST_F(FontControlsTest, FactorStepperStopsAtATenth) {
    controls->startUp();
    controls->mmPerPointStepper()->downArrow()->click(); // 0.2 -> 0.1
    EXPECT_EQ(controls->mmPerPointField()->text(), QStringLiteral("0.1"));
    controls->mmPerPointStepper()->downArrow()->click(); // 0 becomes 0.1 again
    EXPECT_EQ(controls->mmPerPointField()->text(), QStringLiteral("0.1"));
    EXPECT_DOUBLE_EQ(state->ringMmPerPoint, 0.1);
    // Going up gives 0.2, so the stepper had followed the corrected field; counting on from 0
    // would have given 0.1.
    controls->mmPerPointStepper()->upArrow()->click();
    EXPECT_EQ(controls->mmPerPointField()->text(), QStringLiteral("0.2"));
    EXPECT_EQ(controls->sizeInMm()->text(), QStringLiteral("3"));
}

TEST_F(FontControlsTest, SizeUpDownStepsTheSizeOfTheSelectionWithinItsRange) {
    editor.setRichText(RichText{{RichParagraph{{{u'ж', charFormat("Liberation Sans", 300)}}}},
                                charFormat("Liberation Sans", 15)});
    select(0, 1);
    // The arrows take their position from the selected character, and 300 is the top of their
    // range, so one step up changes nothing. Typing is not held to that limit: the size box
    // accepts up to 1638.
    EXPECT_EQ(controls->sizeUpDown()->position(), 300);
    controls->sizeUpDown()->upArrow()->click();
    EXPECT_EQ(charAt(0, 0).sizePt, 300);
    controls->sizeUpDown()->downArrow()->click();
    EXPECT_EQ(charAt(0, 0).sizePt, 299);
    EXPECT_EQ(controls->sizeBox()->text(), QStringLiteral("299"));
}

TEST_F(FontControlsTest, WithoutAnEditorTheControlsWriteNothing) {
    controls->setEditor(nullptr);
    // Recorded openings are dropped so that the check below proves that this click, made without
    // an editor, does not open the dialog at all.
    dialogs.fontInitials.clear();
    typeSize(QStringLiteral("20"));
    controls->boldButton()->click();
    controls->fontDialogButton()->click();
    EXPECT_TRUE(dialogs.fontInitials.empty());
    EXPECT_TRUE(editor.richText().paragraphs.empty());
}

} // namespace
} // namespace morvi
