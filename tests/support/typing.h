#pragma once
// Typing into a widget as a user does: entering it, selecting in it, and any
// text one key press per character (QTest's key clicks take only ASCII).
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace morvi::testing_support {

// The widget gets the focus as a click into it gives it.
inline void focusAsClicked(QWidget* widget) {
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &in);
}

// Selects from `from` to `to` (backwards when `to` is the lower); the caret
// ends at `to`.
inline void selectText(QTextEdit& editor, int from, int to) {
    QTextCursor c = editor.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
}

inline void typeText(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace morvi::testing_support
