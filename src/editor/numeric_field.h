#pragma once
// The one handler pattern of the numeric fields, and the four 0.1 steppers.
//
// A field's change handler (run by typing and by every assignment of a
// different text): parse the whole text as a real or a whole number - a text
// that is not a number shows the conversion error and changes nothing, the
// typed text staying; store the number; correct the stored value to the
// field's limit; rewrite the text with the canonical text of the stored value
// where the field does (the rewrite runs the handler once more, which changes
// nothing further); then the follow-up, usually showr.
#include "output/dialogs.h"

#include <QObject>
#include <functional>
#include <optional>

class QLineEdit;

namespace morvi {

struct SealState;
class UpDown;

enum class NumberKind { Real, Whole };

// The limit a field keeps on its stored value; the typed text is left alone.
enum class Correction {
    None,
    NegativeToZero,     // a value below 0 becomes 0
    BelowOneToOne,      // a value below 1 becomes 1
    NonPositiveToTenth, // a value at or below 0 becomes 0.1
    Absolute,           // the absolute value
};

double corrected(Correction correction, double value);

struct FieldRule {
    NumberKind kind = NumberKind::Real;
    Correction correction = Correction::None;
    bool rewritesText = false; // the text becomes the canonical text of the stored value
    bool ignoresEmpty = false; // the empty text is skipped without a message
};

// The number in field's text, or nothing after showing the conversion error
// ("'x' is not a valid floating point value" / "... integer value").
std::optional<double> readNumber(const QLineEdit& field, NumberKind kind, Dialogs& dialogs);

// Binds a field to one value: store receives the parsed and corrected number
// (a whole number as a double holding it exactly), stored gives the value back
// for the rewrite, and afterStore runs last (showr, or the field's own
// follow-up). The binding lives as a child of the field.
void bindNumericField(QLineEdit& field, const FieldRule& rule, Dialogs& dialogs,
                      std::function<void(double)> store, std::function<double()> stored,
                      std::function<void()> afterStore);

// The four 0.1 steppers. Each reads the field's text as a real r and assigns a
// text, which runs the field's own handler; v is also kept in stepperResult.
//   Signed:          v = r + step/10; "0" when |v| < 0.00001   (incr)
//   NonNegative:     v = |r| + step/10, below 0 becomes 0      (incr2, incr3)
//   SignedCanonical: v = r + step/10                           (incr4)
// A text that is not a number shows the real conversion error and changes
// nothing, stepperResult included.
enum class Stepper { Signed, NonNegative, SignedCanonical };

void stepField(QLineEdit& field, Stepper stepper, int step, SealState& state, Dialogs& dialogs);

// Connects a stepper up-down to its field: each arrow click that moves the
// up-down's position steps the field.
void bindStepper(UpDown& upDown, QLineEdit& field, Stepper stepper, SealState& state,
                 Dialogs& dialogs);

} // namespace morvi
