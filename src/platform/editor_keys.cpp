/*
 * Turns a CP1251 byte into a key press and release handed straight to an editor object, whichever
 * object has the focus, and matches the application's focus object against the three editors.
 */
#include "platform/editor_keys.h"

#include "platform/cp1251.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace morvi {

QObject* DemoEditors::get(DemoEditor editor) const {
    switch (editor) {
    case DemoEditor::UpperRing:
        return upperRing;
    case DemoEditor::LowerRing:
        return lowerRing;
    case DemoEditor::Centre:
        return centre;
    }
    // Reached only by a value outside the enumeration, such as a cast 4.
    return nullptr;
}

std::optional<DemoEditor> DemoEditors::focused() const {
    QObject* focus = QGuiApplication::focusObject();
    // Without this test a null editor would equal a null focus and be reported as focused.
    if (focus == nullptr) return std::nullopt;
    for (DemoEditor editor : {DemoEditor::UpperRing, DemoEditor::LowerRing, DemoEditor::Centre})
        if (get(editor) == focus) return editor;
    return std::nullopt;
}

void sendCharacterKey(QObject* editor, uint8_t character) {
    if (editor == nullptr) return;
    int key = Qt::Key_unknown;
    QString text = fromCp1251(QByteArray(1, char(character)));
    switch (character) {
    case 8:
        key = Qt::Key_Backspace;
        break;
    case 9:
        key = Qt::Key_Tab;
        break;
    case 10:
    case 13:
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
        break;
    case 27:
        key = Qt::Key_Escape;
        break;
    // Byte 0xE0 has the text U+0430 and so the key U+0410; the text keeps its lower case.
    default:
        // Qt names a printable key by its upper-case character.
        if (character >= 32 && text.size() == 1) key = text.at(0).toUpper().unicode();
        break;
    }
    // Stack events suffice because sendEvent returns after delivery and takes no ownership.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &release);
}

} // namespace morvi
