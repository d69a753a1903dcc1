#pragma once
// What the demonstration recorder and player need from the system: the screen
// cursor, a left click injected into the system's input, the key held down,
// and the three text editors.
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>

namespace morvi {

// The three rich-text editors; the values are the record codes of the
// demonstration file.
enum class DemoEditor : uint8_t { UpperRing = 1, LowerRing = 2, Centre = 3 };

// Scan codes of the standard PC keyboard that the recorder reacts to.
constexpr int kScanEsc = 0x01;
constexpr int kScanF1 = 0x3B;
constexpr int kScanF2 = 0x3C;

class DemoInput {
  public:
    virtual ~DemoInput() = default;

    // The cursor's screen position in pixels, read and set.
    virtual QPoint cursorPosition() = 0;
    virtual void setCursorPosition(QPoint position) = 0;
    // The whole desktop, in the cursor's coordinates.
    virtual QRect screenArea() = 0;
    // A left-button press and release at the cursor, through the system's input,
    // so that whatever window lies under the cursor gets them.
    virtual void clickLeft() = 0;
    // System-wide: the scan code of the key pressed last while it is still held
    // (kScanEsc, kScanF1, kScanF2 or any other), 0 once it has been released.
    virtual int heldKey() = 0;
    // Delivers a CP1251 character to an editor at once, as if typed, whichever
    // window has the focus.
    virtual void deliverCharacter(DemoEditor editor, uint8_t character) = 0;
    // The editor that has the keyboard focus, if any.
    virtual std::optional<DemoEditor> focusedEditor() = 0;
};

} // namespace morvi
