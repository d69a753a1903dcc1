#pragma once
// Typing any text into a widget as a user does, one key press per character
// (QTest's key clicks take only ASCII).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace morvi::testing_support {

inline void typeText(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace morvi::testing_support
