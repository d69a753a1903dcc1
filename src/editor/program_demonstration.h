#pragma once
// The demonstration modes of the program: "rec" or "demo" as the first
// command-line argument, or the design's hidden "Demo" tick (CheckBox15). The
// main window's three editors are found by their names (Editor1, Editor2,
// editorc).
#include "editor/demonstration.h"

#include <QStringList>
#include <memory>

class QWidget;

namespace morvi {

class Dialogs;
struct SealState;

// Before the application object exists: a demonstration needs X11, so when one
// is asked for in a session that has an X server (Xwayland under Wayland) and no
// platform has been chosen, the program runs on X11.
void preferX11ForDemonstration(const QString& firstArgument);

class ProgramDemonstration {
  public:
    // Call once, when the main window has first been shown: chooses the mode
    // from `arguments` (as QCoreApplication::arguments gives them) and the
    // design's "Demo" tick.
    ProgramDemonstration(QWidget& mainWindow, const SealState& design, Dialogs& dialogs,
                         const QStringList& arguments);
    ~ProgramDemonstration();

    Demonstration& demonstration() { return *demonstration_; }

  private:
    std::unique_ptr<DemoInput> input_;
    std::unique_ptr<Demonstration> demonstration_;
};

} // namespace morvi
