#pragma once
// Typing into the three rich-text editors without a keyboard: the key event a
// character makes, and which editor has the focus.
#include "platform/demo_input.h"

#include <QPointer>
#include <cstdint>
#include <optional>

class QObject;

namespace morvi {

// The editors as objects that take key events; any of them may be null.
struct DemoEditors {
    QPointer<QObject> upperRing;
    QPointer<QObject> lowerRing;
    QPointer<QObject> centre;

    QObject* get(DemoEditor editor) const;
    // The editor that is the application's focus object, if any.
    std::optional<DemoEditor> focused() const;
};

// Sends `editor` the key press that types the CP1251 character, synchronously.
// Enter (13) and line feed (10) make Return, 8 Backspace, 9 Tab, 27 Escape;
// other control characters carry their code as text, which editors ignore.
void sendCharacterKey(QObject* editor, uint8_t character);

} // namespace morvi
