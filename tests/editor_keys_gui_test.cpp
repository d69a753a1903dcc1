/*
 * Sends character codes straight to a text editor, asks which of three editors has the focus, and
 * requests the X11 input on a platform without X11. The first two need a shown window, because
 * focus belongs to the active one.
 */
#include "platform/editor_keys.h"
#include "platform/x11_demo_input.h"
#include "support/widget_app.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace morvi;

namespace {

TEST(EditorKeys, CharactersArriveInAnEditorWithoutTheFocusAsTyped) {
    QWidget window;
    auto* editor = new QTextEdit(&window);
    auto* other = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    // The focus sits elsewhere on purpose: a key sent to the focused widget would end up here.
    other->setFocus();
    QSignalSpy changes(editor, &QTextEdit::textChanged);

    // The codes are Windows-1251 bytes: 0xC0 is А, 0xE1 is б, 0xB8 is ё.
    for (uint8_t c : {0xC0, 0xE1, 0x31, 0x0D, 0x78, 0x08, 0xB8, 0x01, 0x1B, 0x7F})
        sendCharacterKey(editor, c);
    // Enter starts a paragraph, Backspace takes the "x" back; the control
    // characters 1, 27 and 127 type nothing.
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Аб1\nё"));
    // Seven of the ten codes edit the text; this is a lower bound, not an exact count.
    EXPECT_GE(changes.count(), 6);
    EXPECT_TRUE(other->text().isEmpty());
    sendCharacterKey(nullptr, 0x41); // no editor: nothing happens
}

TEST(EditorKeys, TheFocusedEditorIsFoundAmongTheThree) {
    QWidget window;
    auto* upper = new QTextEdit(&window);
    auto* lower = new QTextEdit(&window);
    auto* centre = new QTextEdit(&window);
    auto* other = new QLineEdit(&window);
    DemoEditors editors{upper, lower, centre};
    window.show();
    window.activateWindow();
    // Until the window is active, setFocus gives no widget the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Only the first pair names its type; the braced ones after it take theirs from it.
    for (auto [widget, expected] : {std::pair<QWidget*, DemoEditor>{upper, DemoEditor::UpperRing},
                                    {lower, DemoEditor::LowerRing},
                                    {centre, DemoEditor::Centre}}) {
        widget->setFocus();
        EXPECT_EQ(editors.focused(), expected);
        EXPECT_EQ(editors.get(expected), widget);
    }
    other->setFocus();
    EXPECT_EQ(editors.focused(), std::nullopt);
    // Deletion also detaches the child from window, which therefore does not delete it again.
    delete centre; // an editor that is gone is no target
    EXPECT_EQ(editors.get(DemoEditor::Centre), nullptr);
}

TEST(X11DemoInput, IsRefusedWithOneMessageOutsideAnX11Session) {
    // The tests run on the offscreen platform, as the program does without X11.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QString why;
    EXPECT_EQ(openX11DemoInput(DemoEditors{}, &why), nullptr);
    EXPECT_EQ(why, QStringLiteral("Запись и показ демонстрации возможны только в сеансе X11."));
}

} // namespace
