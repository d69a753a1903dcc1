/*
 * Prepares and starts a demonstration run in two stages. The platform choice only sets an
 * environment variable, so it must come before Qt reads it; the constructor later gathers the
 * editors, opens the input and picks the mode.
 */
#include "editor/program_demonstration.h"

#include "model/control_bindings.h"
#include "platform/x11_demo_input.h"

#include <QWidget>

namespace morvi {

void preferX11ForDemonstration(const QString& firstArgument) {
    if (firstArgument != QLatin1String("rec") && firstArgument != QLatin1String("demo")) return;
    // A platform already named in the environment wins.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return; // chosen by the user
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

ProgramDemonstration::ProgramDemonstration(QWidget& mainWindow, const SealState& design,
                                           Dialogs& dialogs, const QStringList& arguments) {
    const DemoEditors editors{mainWindow.findChild<QObject*>(QStringLiteral("Editor1")),
                              mainWindow.findChild<QObject*>(QStringLiteral("Editor2")),
                              mainWindow.findChild<QObject*>(QStringLiteral("editorc"))};
    QString unavailable;
    // Demonstration gets only a raw pointer to this input, along with the text set in unavailable.
    input_ = openX11DemoInput(editors, &unavailable);
    demonstration_ =
        std::make_unique<Demonstration>(mainWindow, input_.get(), unavailable, dialogs);
    const bool demoTicked = flagValue(binding(ControlId::DemoCheckBox), design).value_or(false);
    // Element 0 is the program's own name; value(1) gives an empty string when no argument was
    // passed.
    demonstration_->chooseMode(arguments.value(1), demoTicked);
}

// The demonstration stops using the input before the input goes.
ProgramDemonstration::~ProgramDemonstration() {
    demonstration_.reset();
}

} // namespace morvi
