// The program entry: the application object, its title and the main window.
#include "editor/program_demonstration.h"
#include "output/qt_dialogs.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    if (argc > 1) morvi::preferX11ForDemonstration(QString::fromLocal8Bit(argv[1]));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvi 0.84"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Morvi 0.84"));
    window.resize(800, 600);
    window.show();
    morvi::QtDialogs dialogs(&window);
    morvi::ProgramDemonstration demonstration(window, dialogs, QApplication::arguments());
    return app.exec();
}
