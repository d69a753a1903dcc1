// Writes a PNG picture of each page of the main window, and of the start-up
// seal as the preview renders it, into a folder (docs/screenshots by default).
// Runs without a display on the offscreen platform.
//
//   screenshots [folder]
#include "editor/main_window.h"
#include "editor/preview_window.h"
#include "output/qt_dialogs.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "docs/screenshots";
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "screenshots: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }

    morvi::SealState state;
    morvi::RandomGenerator random(1);
    morvi::QtDialogs dialogs; // never shown: the tool only looks
    morvi::MainWindow window(state, dialogs, random);
    window.show();

    const char* names[] = {"ring-texts", "ring-params", "centre", "shape", "finishing"};
    bool ok = true;
    for (int page = 0; page < window.notebook().count(); ++page) {
        window.notebook().setCurrentIndex(page);
        QApplication::processEvents();
        const QString file =
            QDir(folder).filePath(QStringLiteral("page-%1-%2.png").arg(page + 1).arg(names[page]));
        ok = window.grab().save(file) && ok;
        std::printf("%s\n", qPrintable(file));
    }

    // The start-up seal, rendered as the preview does, at a size that shows it.
    QImage seal(400, 400, QImage::Format_RGB32);
    morvi::raster::fillWhite(seal);
    morvi::Renderer(state).drawSeal(seal, false);
    const QString sealFile = QDir(folder).filePath(QStringLiteral("seal.png"));
    ok = seal.save(sealFile) && ok;
    std::printf("%s\n", qPrintable(sealFile));
    window.close();
    return ok ? 0 : 1;
}
