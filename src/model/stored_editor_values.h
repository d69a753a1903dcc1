#pragma once
// Values of the editor window that the parameter file carries as last values.
// The window owns them (EditorState); reading them back changes no drawing.
#include <cstdint>

namespace morvi {

struct StoredEditorValues {
    int32_t editorMouseX = 0; // last mouse point in the outline editor, editor pixels
    int32_t editorMouseY = 0;
    bool syncingControls = false; // set only while the font controls are being filled
    double stepperResult = 0.0;   // the value the last 0.1 stepper computed
};

} // namespace morvi
