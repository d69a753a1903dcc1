#pragma once
#include "model/seal_state.h"

namespace morvi {

// Whether the outline is set, so that there is a seal to render. The preview
// toggle and "Создать" refuse with "Установите форму!" when it is not, and the
// renderer draws nothing. Not set: a closed shape (not a polyline) that is not
// ready; a polyline without sides; a polyline being drawn whose only side still
// follows the mouse.
bool outlineIsSet(const SealState& s);

} // namespace morvi
