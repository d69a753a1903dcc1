// The program entry: the application object, the design, the dialogs, the
// random generator and the main window, then the message loop. A first
// argument "rec" or "demo" records or plays a demonstration.
#include "editor/main_window.h"
#include "editor/program_demonstration.h"
#include "editor/qt_dialogs.h"
#include "editor/qt_translation.h"
#include "model/seal_state.h"
#include "platform/random.h"

#include <QApplication>
#include <cstdio>

namespace {

// Qt aborts with a long message when it finds no display; say it in one line.
bool displayAvailable() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true; // chosen by the user
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[]) {
    if (!displayAvailable()) {
        std::fputs("morvi: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "start the program on a desktop.\n",
                   stderr);
        return 1;
    }
    if (argc > 1) morvi::preferX11ForDemonstration(QString::fromLocal8Bit(argv[1]));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvi 0.84"));
    if (!morvi::installQtRussianTranslation(app))
        std::fputs("morvi: Qt's Russian translation (qtbase_ru) is not installed; the standard "
                   "dialogs stay in English.\n",
                   stderr);

    morvi::SealState state;
    morvi::RandomGenerator random = morvi::RandomGenerator::fromClock();
    morvi::QtDialogs dialogs;
    morvi::MainWindow window(state, dialogs, random);
    window.show();
    morvi::ProgramDemonstration demonstration(window, state, dialogs, QApplication::arguments());
    return app.exec();
}
