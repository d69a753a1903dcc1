// The editor window: start-up to the window shown (construction, the start-up
// values written through the controls' handlers, the new-seal file), and one
// keystroke in a field through its handler to the armed redraw delay.
#include "editor/main_window.h"
#include "editor/redraw_delay.h"
#include "support/recording_dialogs.h"

#include "bench_application.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using morvi::MainWindow;
using morvi::testing_support::RecordingDialogs;

void BM_StartUpToWindowShown(benchmark::State& state) {
    morvi::bench::ensureApplication();
    RecordingDialogs dialogs;
    morvi::RandomGenerator random(1);
    for (auto _ : state) {
        auto design = std::make_unique<morvi::SealState>();
        auto window = std::make_unique<MainWindow>(*design, dialogs, random);
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset(); // removes the private temporary folder
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToWindowShown)->Unit(benchmark::kMillisecond);

// A digit typed into the frame's outer line field and taken back: each
// keystroke parses the text, stores the value, redraws the frame sample and
// arms the delay.
void BM_KeystrokeToArmedDelay(benchmark::State& state) {
    morvi::bench::ensureApplication();
    RecordingDialogs dialogs;
    morvi::RandomGenerator random(1);
    auto design = std::make_unique<morvi::SealState>();
    MainWindow window(*design, dialogs, random);
    window.show();
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    field->setFocus();
    field->end(false);
    for (auto _ : state) {
        QTest::keyClick(field, Qt::Key_5);
        QTest::keyClick(field, Qt::Key_Backspace);
        if (!window.redrawDelay().firstStageRunning()) state.SkipWithError("delay not armed");
    }
    state.SetItemsProcessed(state.iterations() * 2);
    if (!dialogs.errors.isEmpty()) state.SkipWithError("conversion error");
}
BENCHMARK(BM_KeystrokeToArmedDelay)->Unit(benchmark::kMicrosecond);

} // namespace
