// The program entry: the application object, its title and the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvi 0.84"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Morvi 0.84"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
