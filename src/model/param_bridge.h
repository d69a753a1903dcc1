#pragma once
// Between the seal state and the parameter file's record. The model rows are
// the values the two share (StoredModelValues); the control rows are what the
// editor's named controls show, found through the table of control bindings.
#include "model/param_record.h"
#include "model/seal_state.h"
#include "model/stored_editor_values.h"
#include "model/stored_render_values.h"

namespace morvi {

// The record of a design: the model rows from `state`, `render` and `editor`,
// the control rows as the editor's controls would show that state after they
// have been set from it (the selected ring's and picture slot's values, the
// typing formats of the texts, canonical number texts in the user's locale).
// Click counters of the 0.1 steppers, the outline tool buttons and the container
// panels' colours have no home in the model; they get their start-up values. A
// pathLength beyond the double range is stored as 0 (it has no effect when
// read). The editor, which knows its controls, may overwrite any control field
// before writing. Without the editor's values (a tool, a test) their start-up
// values are written.
ParameterRecord recordFromState(const SealState& state, const StoredRenderValues& render,
                                const StoredEditorValues& editor = {});

// Applies a record that readParameterFile accepted: every model row (outline,
// pictures, rings, values, flags, slots, frameStyle; outline elements beyond
// N + 4 keep what they held) except minimalMargin, which follows its check box
// (CheckBox3) as the ring layout does, the renderer's four stored values, the
// editor's stored values, and the control-held settings of SealState::controls
// that the file stores (the three texts, the picture frame and corner-star
// boxes, angle quotes, brightness, ink bars, resolution, zoom and preview
// buttons, rotation, correction lines and tolerance), each brought into its
// control's range - except that a number stored as the text of an up-down's
// field beyond the up-down's range (the up-down at the end of its range) is
// taken as typed, as the field's handler stored it. Settings the file does not store (frame
// pattern, sub-picture, ...) stay as they were. The overload without `editor` drops the editor's
// stored values.
//
// What the editor must still do after this, as its controls' handlers would:
// show the record's control texts, check boxes, button states and positions in
// its controls without letting their handlers write back into the model (the
// model rows win); convert straight quotes in the three texts when "Угловые
// кавычки" is ticked; put each editor's caret at character 30000 or at the end;
// refresh the page of ring selectedRing and of picture slot selectedPicture, the
// frame sample, the outline editor and the shape page (keeping the file's
// polyline fields and corner count), Edit12, and enable Edit6/Edit7 unless the
// outline is a polyline; clear its loadingParameters; then arm the redraw delay.
void applyRecordToState(const ParameterRecord& record, SealState& state, StoredRenderValues& render,
                        StoredEditorValues& editor);
void applyRecordToState(const ParameterRecord& record, SealState& state,
                        StoredRenderValues& render);

} // namespace morvi
