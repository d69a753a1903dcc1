#pragma once
// The system input of the demonstration for tests: a cursor that stays where
// it is put, keys held as the test queues them, and a log of everything the
// recorder or player did, in order.
#include "platform/demo_input.h"
#include "support/qstring_printer.h"

#include <QString>
#include <QStringList>
#include <deque>

namespace morvi::testing_support {

class FakeDemoInput : public DemoInput {
  public:
    QPoint cursor;
    QRect screen{0, 0, 1280, 1024};
    std::deque<int> heldKeys; // one per key query; empty: nothing held
    std::optional<DemoEditor> focus;
    QStringList log; // "cursor x,y", "click", "char E XX" (editor, hex byte)

    QPoint cursorPosition() override { return cursor; }
    void setCursorPosition(QPoint position) override {
        cursor = position;
        log << QStringLiteral("cursor %1,%2").arg(position.x()).arg(position.y());
    }
    QRect screenArea() override { return screen; }
    void clickLeft() override { log << QStringLiteral("click"); }
    int heldKey() override {
        if (heldKeys.empty()) return 0;
        const int key = heldKeys.front();
        heldKeys.pop_front();
        return key;
    }
    void deliverCharacter(DemoEditor editor, uint8_t character) override {
        log << QStringLiteral("char %1 %2")
                   .arg(int(editor))
                   .arg(QString::number(character, 16)
                            .rightJustified(2, QLatin1Char('0'))
                            .toUpper());
    }
    std::optional<DemoEditor> focusedEditor() override { return focus; }
};

} // namespace morvi::testing_support
