#pragma once
// The demonstration's system input in an X11 session: the cursor through
// QCursor, clicks through the X server's XTEST extension, the held key from the
// server's keymap, characters as Qt key events to the editors.
#include "platform/demo_input.h"
#include "platform/editor_keys.h"

#include <QString>
#include <memory>

namespace morvi {

// Nothing, with *why (a message for the user) set, when the program does not
// run on an X11 server with the XTEST extension: under Wayland without
// Xwayland, on the offscreen platform, or without a display.
std::unique_ptr<DemoInput> openX11DemoInput(const DemoEditors& editors, QString* why);

} // namespace morvi
