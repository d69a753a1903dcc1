#pragma once
// What the pages and groups of the main window share. The main window makes
// one and hands it to every page it composes; a page keeps the reference.
//
// - state: the design. A page's handlers write one field at a time and arm the
//   redraw delay with showr().
// - editor: the window's own state, not part of the design.
// - dialogs: every message box and standard dialog (tests answer from a queue).
// - random: the program's one random generator, for the imprint effects.
// - redraw: the redraw delay (showr); statusBar: the one line of the status bar.
// - tempFolder: the program's private temporary folder (new-seal file, transfer
//   file, undo snapshots).
// - renderHost: what the renderer asks of the windows (preview visibility, the
//   status bar for progress), for a page that renders the final seal.
// - renderValues: what the last rendering found out that the parameter file
//   keeps (every rendering stores its RenderResult's values there).
#include "editor/editor_state.h"
#include "editor/redraw_delay.h"
#include "editor/temp_folder.h"
#include "model/seal_state.h"
#include "output/dialogs.h"
#include "platform/random.h"
#include "render/renderer.h"

#include <QStatusBar>

namespace morvi {

struct EditorContext {
    SealState& state;
    EditorState& editor;
    Dialogs& dialogs;
    RandomGenerator& random;
    RedrawDelay& redraw;
    QStatusBar& statusBar;
    const TempFolder& tempFolder;
    RenderHost& renderHost;
    StoredRenderValues& renderValues;

    // Arms the redraw delay: the preview follows the change after the delay.
    void showr() { redraw.showr(); }
    // The one line of the status bar; the empty text clears it.
    void showStatus(const QString& text) {
        if (text.isEmpty())
            statusBar.clearMessage();
        else
            statusBar.showMessage(text);
    }
};

} // namespace morvi
