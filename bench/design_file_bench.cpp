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

#include "bench_application.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using morvi::MainWindow;
using morvi::testing_support::RecordingDialogs;

// A main window and a folder holding the reference design, written by the codec.
struct DesignWindow {
    QCoreApplication* application = morvi::bench::ensureApplication();
    RecordingDialogs dialogs;
    morvi::RandomGenerator random{1};
    std::unique_ptr<morvi::SealState> design = std::make_unique<morvi::SealState>();
    MainWindow window{*design, dialogs, random};
    QTemporaryDir folder;
    QString reference = folder.filePath(QStringLiteral("reference.m80"));

    DesignWindow() {
        const morvi::SealState seal = morvi::testing_support::textRingsSeal(false);
        if (!morvi::saveParameterFile(reference, morvi::recordFromState(seal, {}), nullptr))
            reference.clear();
    }
};

// Each opening starts from the start-up design (not timed), so every control
// the design changes runs its handler.
void BM_OpenReferenceDesign(benchmark::State& state) {
    DesignWindow w;
    const QString newSeal = w.window.tempFolder().file(morvi::kNewSealFile);
    for (auto _ : state) {
        state.PauseTiming();
        w.window.designFiles().openFrom(newSeal);
        state.ResumeTiming();
        if (!w.window.designFiles().openFrom(w.reference)) state.SkipWithError("refused");
        if (!w.window.redrawDelay().firstStageRunning()) state.SkipWithError("redraw not armed");
    }
    if (!w.dialogs.errors.isEmpty()) state.SkipWithError("message shown");
}
BENCHMARK(BM_OpenReferenceDesign)->Unit(benchmark::kMillisecond);

void BM_SaveReferenceDesign(benchmark::State& state) {
    DesignWindow w;
    w.window.designFiles().openFrom(w.reference);
    const QString saved = w.folder.filePath(QStringLiteral("saved.m80"));
    for (auto _ : state)
        if (!w.window.designFiles().saveTo(saved)) state.SkipWithError("not saved");
    if (!w.dialogs.errors.isEmpty()) state.SkipWithError("message shown");
}
BENCHMARK(BM_SaveReferenceDesign)->Unit(benchmark::kMillisecond);

} // namespace
