#pragma once
// The numeric fields' one handler pattern and the four 0.1 steppers, built on
// the model's table of control bindings (model/control_bindings.h): a field's
// row says how its text is parsed, which value it writes, the correction, the
// canonical rewrite, whether an empty text is skipped and what follows (the
// page carries that out: editor/follow_ups.h).
//
// The pattern, run by every change of the field's text (typed or assigned): a
// text that is not a number shows the conversion error and changes nothing,
// the typed text staying; otherwise the number is stored, corrected, the text
// rewritten where the row says so (the rewrite runs the handler once more,
// which changes nothing further), and the follow-up runs.
#include "editor/follow_ups.h"
#include "model/control_bindings.h"

#include <QLineEdit>
#include <functional>
#include <optional>

class QGridLayout;
class QLabel;

namespace morvi {

struct EditorContext;
struct StoredEditorValues;
class Dialogs;
class UpDown;

// A text field named after its row.
QLineEdit* makeField(ControlId id, QWidget* parent);
// An up-down named after its row, with its range and start position; an
// associated up-down is tied to `field`, a stepper steps it (its row names the
// stepper) when the up-down's arrows move its position, then runs the row's
// follow-up (`page` defines those other than the redraw).
UpDown* makeUpDown(ControlId id, QLineEdit& field, EditorContext& context, QWidget* parent,
                   const FollowUps& page = {});

// A page's numeric field on one row of `grid`: its caption (a label named
// after the field: "<name>Label") in column 0, the field in column 1 and its
// up-down in column 2. The field is bound to its row (bindField) and follows
// up as the row declares; the controls are made in `parent`.
struct FieldRow {
    QLabel* label;
    QLineEdit* field;
    UpDown* upDown;
};
FieldRow addFieldRow(QGridLayout& grid, int row, ControlId field, ControlId upDown,
                     const QString& caption, EditorContext& context, QWidget* parent);

// Edit13 and UpDown22, the final seal's resolution: the value lives in the
// design only, the field and the up-down of its own show it. Typing a whole
// number stores it brought into the up-down's range and moves the up-down
// (Edit13Change); an arrow stores the position and writes it into the field
// (UpDown22Click). Returns the up-down, named and ranged after its row.
UpDown* bindResolution(QLineEdit& field, EditorContext& context, QWidget* parent);

// The number in the field's text as `type` (Real or Whole), or nothing after
// showing the conversion error ("'x' is not a valid floating point value" /
// "'x' is not a valid integer value").
std::optional<double> readNumber(const QLineEdit& field, ValueType type, Dialogs& dialogs);

// Binds a field to its row, which must have the common pattern. The follow-up
// is the one the row declares: showr for the redraw, nothing for none, else
// the action `page` defines for it.
//
// A field that rewrites its text does so when the program sets it (a read
// design, a stepper, a clamp, the start-up) and when the user ends editing it
// (Enter, the focus leaves), not at each key the user types: the value is
// stored and corrected key by key all the same.
void bindField(QLineEdit& field, ControlId id, EditorContext& context, const FollowUps& page = {});

// Runs a 0.1 stepper on a field. Each reads the field's text as a real r and
// assigns a text, which runs the field's own handler; v is also kept in
// stepperResult.
//   Incr:          v = r + step/10, written "0" when |v| < 0.00001
//   Incr2, Incr3:  v = |r| + step/10, below 0 becomes 0
//   Incr4:         v = r + step/10
// A text that is not a number shows the real conversion error and changes
// nothing, stepperResult included.
void stepField(QLineEdit& field, Stepper stepper, int step, StoredEditorValues& editor,
               Dialogs& dialogs);

} // namespace morvi
