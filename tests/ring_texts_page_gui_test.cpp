// The page "Строки" in the main window: the ring editor entered last is the one
// the ring font controls act on, texts reach the seal state on every change,
// the clear buttons, angle quotes over all three editors, the shared pop-up
// menu, and one design typed from start to preview.
#include "editor/centre_page.h"
#include "editor/editor_popup_menu.h"
#include "editor/font_controls.h"
#include "editor/main_window.h"
#include "editor/preview_window.h"
#include "editor/rich_text_editor.h"
#include "editor/ring_texts_page.h"
#include "support/editor_fixture.h"
#include "support/qstring_printer.h"
#include "support/rich_texts.h"
#include "support/typing.h"
#include "support/widget_app.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::eventually;
using testing_support::focusAsClicked;
using testing_support::paragraphTexts;
using testing_support::selectText;
using testing_support::typeText;

class RingTextsPageTest : public EditorFixture {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        EditorFixture::SetUp();
        upper = control<RichTextEditor>("Editor1");
        lower = control<RichTextEditor>("Editor2");
        centre = control<RichTextEditor>("editorc");
    }

    RichTextEditor* upper = nullptr;
    RichTextEditor* lower = nullptr;
    RichTextEditor* centre = nullptr;
};

TEST_F(RingTextsPageTest, StartUpGivesEveryEditorArialFifteenAndTheUpperEditorIsActive) {
    EXPECT_EQ(state->activeRingEditor, 1);
    for (const RichText* t :
         {&state->controls.upperText, &state->controls.lowerText, &state->controls.centreText}) {
        EXPECT_TRUE(t->paragraphs.empty());
        EXPECT_EQ(t->typingFormat.faceName, QStringLiteral("Arial"));
        EXPECT_EQ(t->typingFormat.sizePt, 15);
    }
    EXPECT_EQ(control<QComboBox>("FontName")->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(field("FontSize")->text(), QStringLiteral("15"));
    EXPECT_EQ(field("Edit11")->text(), QStringLiteral("0.2"));
    EXPECT_EQ(field("Edit12")->text(), QStringLiteral("3"));
    EXPECT_EQ(control<QComboBox>("ComboBox3")->currentIndex(), 0);
    EXPECT_FALSE(window->context().editor.syncingControls);
}

TEST_F(RingTextsPageTest, RingFontControlsActOnTheEditorEnteredLast) {
    typeText(upper, QStringLiteral("верх"));
    typeText(lower, QStringLiteral("низ"));
    focusAsClicked(lower);
    EXPECT_EQ(state->activeRingEditor, 2);
    selectText(*lower, 0, 3);
    // The focus moves to the size box; the lower editor stays the one acted on.
    field("FontSize")->setText(QStringLiteral("30"));
    for (const RichChar& c : state->controls.lowerText.paragraphs.at(0).chars)
        EXPECT_EQ(c.format.sizePt, 30);
    for (const RichChar& c : state->controls.upperText.paragraphs.at(0).chars)
        EXPECT_EQ(c.format.sizePt, 15);
    focusAsClicked(upper);
    EXPECT_EQ(state->activeRingEditor, 1);
    selectText(*upper, 0, 1);
    EXPECT_EQ(field("FontSize")->text(), QStringLiteral("15"));
    control<QToolButton>("BoldButton")->click();
    EXPECT_TRUE(state->controls.upperText.paragraphs.at(0).chars.at(0).format.bold);
    EXPECT_FALSE(state->controls.lowerText.paragraphs.at(0).chars.at(0).format.bold);
}

TEST_F(RingTextsPageTest, EveryChangeIsStoredAndArmsTheRedraw) {
    typeText(upper, QStringLiteral("Круг"));
    EXPECT_EQ(paragraphTexts(state->controls.upperText), std::vector<QString>{"Круг"});
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
    typeText(centre, QStringLiteral("Центр"));
    EXPECT_EQ(paragraphTexts(state->controls.centreText), std::vector<QString>{"Центр"});
}

TEST_F(RingTextsPageTest, ClearEmptiesOneSideAndArmsTheRedraw) {
    typeText(upper, QStringLiteral("a"));
    QTest::keyClick(upper, Qt::Key_Return);
    typeText(upper, QStringLiteral("b"));
    typeText(lower, QStringLiteral("c"));
    waitUntilDelayIdle(); // so that the next arming is the clear button's
    ASSERT_FALSE(window->redrawDelay().firstStageRunning());
    control<QToolButton>("SpeedButton10")->click();
    EXPECT_TRUE(state->controls.lowerText.paragraphs.empty());
    EXPECT_EQ(paragraphTexts(state->controls.upperText), (std::vector<QString>{"a", "b"}));
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
    control<QToolButton>("SpeedButton9")->click();
    EXPECT_TRUE(state->controls.upperText.paragraphs.empty());
}

TEST_F(RingTextsPageTest, AngleQuotesConvertTheTextsAlreadyTypedAndWhatIsTypedAfter) {
    typeText(upper, QStringLiteral("ООО \"Рога"));
    QTest::keyClick(upper, Qt::Key_Return);
    typeText(upper, QStringLiteral("и копыта\""));
    typeText(centre, QStringLiteral("\"a\" \"b"));
    auto* quotes = control<QCheckBox>("CheckBox14");
    EXPECT_EQ(quotes->text(), QStringLiteral("Угловые кавычки"));
    quotes->click();
    EXPECT_TRUE(state->controls.angleQuotes);
    // The quotation opened in ring 1 is closed in ring 2.
    EXPECT_EQ(paragraphTexts(state->controls.upperText),
              (std::vector<QString>{"ООО «Рога", "и копыта»"}));
    EXPECT_EQ(paragraphTexts(state->controls.centreText), std::vector<QString>{"«a» «b"});
    EXPECT_EQ(centre->textCursor().position(), 5);

    typeText(lower, QStringLiteral("\"abc\""));
    EXPECT_EQ(paragraphTexts(state->controls.lowerText), std::vector<QString>{"«abc»"});
    typeText(lower, QStringLiteral("«x\""));
    EXPECT_EQ(paragraphTexts(state->controls.lowerText), std::vector<QString>{"«abc»«x»"});
    EXPECT_EQ(paragraphTexts(lower->richText()), std::vector<QString>{"«abc»«x»"});

    quotes->click(); // unticking converts nothing back
    typeText(lower, QStringLiteral("\""));
    EXPECT_EQ(paragraphTexts(state->controls.lowerText), std::vector<QString>{"«abc»«x»\""});
    EXPECT_EQ(paragraphTexts(state->controls.centreText), std::vector<QString>{"«a» «b"});
}

TEST_F(RingTextsPageTest, CentreEditorSharesThePopUpMenu) {
    auto* menu = window->findChild<EditorPopupMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window->findChildren<EditorPopupMenu*>().size(), 1);
    typeText(upper, QStringLiteral("Рога"));
    selectText(*upper, 0, 4);
    upper->copy();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                            centre->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(centre->viewport(), &event);
    EXPECT_EQ(menu->target(), centre);
    menu->pasteAction()->trigger();
    menu->close();
    EXPECT_EQ(paragraphTexts(state->controls.centreText), std::vector<QString>{"Рога"});
    EXPECT_EQ(paragraphTexts(state->controls.upperText), std::vector<QString>{"Рога"});
}

// Ink pixels of the preview between two radii around its centre, in px.
int inkBetween(const QImage& image, double fromPx, double toPx) {
    const double cx = image.width() / 2.0, cy = image.height() / 2.0;
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (r >= fromPx && r < toPx && image.pixel(x, y) != 0xFFFFFFFF) ++ink;
        }
    return ink;
}

TEST_F(RingTextsPageTest, TypedTextsAppearInThePreviewAfterTheDelay) {
    // No centre picture and no outline line, so that only the texts can ink the
    // ring's band and the middle.
    control<QCheckBox>("CheckBox12")->click();
    field("LabeledEdit13")->setText(QStringLiteral("0"));
    control<QToolButton>("SpeedButton35")->click(); // the preview on: drawn at once
    const QImage& preview = window->previewWindow().image();
    ASSERT_FALSE(preview.isNull());
    const double pxPerMm = std::min(preview.width(), preview.height()) / 40.0;
    // Ring 1 of 3 mm (15 pt at 0.2 mm per point) lies inside the frame (1 mm) and
    // its margin; the centre line lies within 4 mm of the centre.
    const auto ringBand = [&] { return inkBetween(preview, 15.0 * pxPerMm, 17.5 * pxPerMm); };
    const auto middle = [&] { return inkBetween(preview, 0, 4.0 * pxPerMm); };
    EXPECT_EQ(ringBand(), 0);
    EXPECT_EQ(middle(), 0);

    QSignalSpy renders(&window->previewWindow(), &PreviewWindow::rendered);
    typeText(upper, QStringLiteral("ПЕЧАТЬ ДЛЯ ДОКУМЕНТОВ"));
    typeText(lower, QStringLiteral("МОСКВА"));
    typeText(centre, QStringLiteral("ООО"));
    EXPECT_EQ(middle(), 0); // not before the delay
    EXPECT_EQ(renders.count(), 0);
    ASSERT_TRUE(eventually([&] { return renders.count() > 0; })) << "no render after the delay";
    EXPECT_GT(ringBand(), 100);
    EXPECT_GT(middle(), 10);
}

} // namespace
} // namespace morvi
