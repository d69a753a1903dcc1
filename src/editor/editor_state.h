#pragma once
// State of the editor window that is not part of the design: the window owns
// it, the renderer never reads it. The values the parameter file carries as
// last values come first (StoredEditorValues); the rest is never stored.
#include "model/stored_editor_values.h"

namespace morvi {

struct EditorState : StoredEditorValues {
    bool autoPreview = false;       // the preview window is on (follows SpeedButton35)
    bool notOnTextPage = false;     // the notebook shows a page other than the texts
    bool loadingParameters = false; // a parameter file is being read into the window
};

} // namespace morvi
