#pragma once
// Shows the control rows of a read design in the window's named controls: the
// three rich texts, then the control texts, the check boxes, the pressed
// buttons and the positions and colours, in the file's order. Each assignment
// behaves as any the program makes to that kind of control:
// - an edit field (a spin edit's value too) whose text changes runs its change
//   handler, a check box or track bar whose state changes runs its handler; a
//   real field's text takes the user's decimal separator when it was written
//   with the other one (a design saved under another locale);
// - a combo box's text, a button's pressed state and a panel's colour run
//   nothing;
// - an up-down runs nothing of its own; one bound to a field writes its
//   position there, which then behaves as an edit field, unless the field's
//   text already reads as that position (within the up-down's range: "0" or
//   "1500" beside an up-down of 1..999 stays as it was saved);
// - a loaded rich text is a change of its editor, whose caret is then put at
//   character 30000, or at the end of a shorter text, with nothing selected.
// The handlers store values of their own into the design; the caller applies
// the record's model rows afterwards, so that those win.
#include "model/param_record.h"

class QWidget;

namespace morvi {

// The caret position a read text gets: character 30000 or the end.
constexpr int kReadCaretPosition = 30000;

void showStoredControls(QWidget& window, const ParameterRecord& record);

// After the pages were refreshed from the read design: every field of the
// common pattern that shows another text than the stored one gets the stored
// text back when that text, corrected as its handler corrects it, gives the
// value the design holds. A text typed as "-1" (stored as 0) or "007" comes
// back as saved, so a design read and saved again gives the same file.
void keepStoredTexts(QWidget& window, const ParameterRecord& record, const SealState& state);

} // namespace morvi
