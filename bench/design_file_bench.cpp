// A whole design through the main window: opening the reference design (three
// text rings; the file read and checked, every stored control shown through its
// handler, the model rows applied, the pages refreshed and the redraw armed),
// and saving it (the record from the seal state and the controls, encoded and
// written through a temporary file).
#include "editor/design_file_commands.h"
#include "editor/main_window.h"
#include "editor/redraw_delay.h"
#include "editor/temp_folder.h"
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "model/temp_files.h"
#include "support/recording_dialogs.h"
#include "support/sample_designs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using morvi::MainWindow;
using morvi::testing_support::RecordingDialogs;

void ensureApplication() {
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "design_file_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The reference design written by the codec into `folder`.
QString writeReferenceDesign(const QTemporaryDir& folder) {
    const morvi::SealState design = morvi::testing_support::textRingsSeal(false);
    const QString path = folder.filePath(QStringLiteral("reference.m80"));
    if (!morvi::saveParameterFile(path, morvi::recordFromState(design, {}), nullptr)) return {};
    return path;
}

// Each opening starts from the start-up design (not timed), so every control
// the design changes runs its handler.
void BM_OpenReferenceDesign(benchmark::State& state) {
    ensureApplication();
    RecordingDialogs dialogs;
    morvi::RandomGenerator random(1);
    auto design = std::make_unique<morvi::SealState>();
    MainWindow window(*design, dialogs, random);
    QTemporaryDir folder;
    const QString path = writeReferenceDesign(folder);
    const QString newSeal = window.tempFolder().file(morvi::kNewSealFile);
    for (auto _ : state) {
        state.PauseTiming();
        window.designFiles().openFrom(newSeal);
        state.ResumeTiming();
        if (!window.designFiles().openFrom(path)) state.SkipWithError("refused");
        if (!window.redrawDelay().firstStageRunning()) state.SkipWithError("redraw not armed");
    }
    if (!dialogs.errors.isEmpty()) state.SkipWithError("message shown");
}
BENCHMARK(BM_OpenReferenceDesign)->Unit(benchmark::kMillisecond);

void BM_SaveReferenceDesign(benchmark::State& state) {
    ensureApplication();
    RecordingDialogs dialogs;
    morvi::RandomGenerator random(1);
    auto design = std::make_unique<morvi::SealState>();
    MainWindow window(*design, dialogs, random);
    QTemporaryDir folder;
    window.designFiles().openFrom(writeReferenceDesign(folder));
    const QString saved = folder.filePath(QStringLiteral("saved.m80"));
    for (auto _ : state)
        if (!window.designFiles().saveTo(saved)) state.SkipWithError("not saved");
    if (!dialogs.errors.isEmpty()) state.SkipWithError("message shown");
}
BENCHMARK(BM_SaveReferenceDesign)->Unit(benchmark::kMillisecond);

} // namespace
