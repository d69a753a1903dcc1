#pragma once
// The demonstration modes of the program: "rec" or "demo" as the first
// command-line argument. The main window's three editors are found by their
// names (Editor1, Editor2, editorc) and the hidden "Demo" box by CheckBox15.
#include "editor/demonstration.h"

#include <QStringList>
#include <memory>

class QWidget;

namespace morvi {

class Dialogs;

// Before the application object exists: a demonstration needs X11, so when one
// is asked for in a session that has an X server (Xwayland under Wayland) and no
// platform has been chosen, the program runs on X11.
void preferX11ForDemonstration(const QString& firstArgument);

class ProgramDemonstration {
  public:
    // Call once, when the main window has first been shown: chooses the mode
    // from `arguments` (as QCoreApplication::arguments gives them).
    ProgramDemonstration(QWidget& mainWindow, Dialogs& dialogs, const QStringList& arguments);
    ~ProgramDemonstration();

    Demonstration& demonstration() { return *demonstration_; }

  private:
    std::unique_ptr<DemoInput> input_;
    std::unique_ptr<Demonstration> demonstration_;
};

} // namespace morvi
