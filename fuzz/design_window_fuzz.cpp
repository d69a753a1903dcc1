// A design file opened in the main window: whatever the reader accepts is
// shown in the window's controls (their handlers run as when a user opens the
// file) and the outline editor draws it, without a fault or a hang. Each input
// first gets the new seal (the start-up design), which must open, so that a
// finding replays alone.
#include "editor/design_file_commands.h"
#include "editor/main_window.h"
#include "editor/temp_folder.h"
#include "model/temp_files.h"
#include "output/dialogs.h"
#include "platform/random.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Answers every dialog as cancelled; an error must always say something.
class QuietDialogs : public morvi::Dialogs {
  public:
    void message(const QString&) override {}
    void error(const QString& text) override {
        if (text.isEmpty()) std::abort();
    }
    bool confirm(const QString&) override { return false; }
    std::optional<morvi::ChosenFile> openFile(const QString&) override { return {}; }
    std::optional<morvi::ChosenFile> openFileAsTyped(const QString&) override { return {}; }
    std::optional<morvi::ChosenFile> saveFile(const QString&) override { return {}; }
    std::optional<morvi::TColor> chooseColour() override { return {}; }
    std::optional<morvi::CharFormat> chooseFont(const morvi::CharFormat&) override { return {}; }
    bool choosePrinter(QPrinter&) override { return false; }
};

struct Harness {
    QuietDialogs dialogs;
    morvi::RandomGenerator random{12345};
    morvi::SealState state;
    QTemporaryDir folder;
    std::unique_ptr<morvi::MainWindow> window;
    QString path;
};

Harness* harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // No display is needed; set before the application object exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    harness = new Harness;
    if (!harness->folder.isValid()) std::abort();
    harness->path = harness->folder.filePath(QStringLiteral("fuzz.m80"));
    morvi::MainWindowOptions options;
    options.workingFolder = harness->folder.path();
    harness->window = std::make_unique<morvi::MainWindow>(harness->state, harness->dialogs,
                                                          harness->random, options);
    harness->window->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QFile file(harness->path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
        static_cast<qint64>(size))
        std::abort();
    file.close();

    morvi::DesignFileCommands& files = harness->window->designFiles();
    if (!files.openFrom(harness->window->tempFolder().file(morvi::kNewSealFile))) std::abort();
    files.openFrom(harness->path);
    // The handlers' deferred work (layouts, the redraw delay's timers) runs;
    // the preview window is hidden, so no render starts.
    QCoreApplication::processEvents();
    return 0;
}
