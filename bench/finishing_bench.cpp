// The finishing stage at N = 2800 on the reference design (three text rings): "Создать", the
// whole-bitmap effects, a full smeared turn of the seal and of its negative
// (where every background pixel is ink), 1000 and 10000 correction lines of
// each mode, a flood fill of the background and one undo snapshot written and
// read back. Each effect starts from a fresh copy of its seal; the copy is not
// timed.
#include "output/corrections.h"
#include "output/effects.h"
#include "output/final_seal.h"
#include "output/finishing_commands.h"
#include "output/undo_stack.h"

#include "support/gui_app.h"
#include "support/recording_dialogs.h"
#include "support/recording_host.h"
#include "support/sample_designs.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <memory>

using namespace morvi;

namespace {

constexpr int32_t kSide = 2800;

// The reference design rendered once at 2800 pixels.
const QImage& renderedSeal() {
    static const QImage seal = [] {
        testing_support::ensureGuiApplication();
        const auto s = std::make_unique<SealState>(testing_support::textRingsSeal(false));
        QImage bitmap;
        renderFinalSeal(*s, nullptr, kSide, bitmap);
        return bitmap;
    }();
    return seal;
}

// The reference seal's negative: the background is ink, the seal white.
const QImage& negativeSeal2800() {
    static const QImage negative = [] {
        QImage bitmap = renderedSeal().copy();
        Progress none;
        negativeSeal(bitmap, none);
        return bitmap;
    }();
    return negative;
}

// Counts the status texts, as the status bar would be handed them.
struct CountingStatus {
    int64_t count = 0;
    Progress progress{[this](const QString&) { ++count; }};
};

void reportStatusTexts(benchmark::State& state, const CountingStatus& status) {
    state.counters["statusTexts"] =
        benchmark::Counter(static_cast<double>(status.count), benchmark::Counter::kAvgIterations);
}

// Runs `effect` on a fresh copy of the seal in every iteration.
template <typename Effect>
void onFreshSeal(benchmark::State& state, Effect effect, const QImage& seal = renderedSeal()) {
    CountingStatus status;
    for (auto _ : state) {
        state.PauseTiming();
        QImage bitmap = seal.copy();
        state.ResumeTiming();
        effect(bitmap, status.progress);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    reportStatusTexts(state, status);
}

void BM_Create(benchmark::State& state) {
    testing_support::ensureGuiApplication();
    const auto s = std::make_unique<SealState>(testing_support::textRingsSeal(false));
    testing_support::RecordingDialogs dialogs;
    testing_support::RecordingHost host;
    host.keepTexts = false;
    RandomGenerator random(1);
    QTemporaryDir folder;
    FinishingCommands commands(*s, dialogs, random, folder.path() + '/', &host);
    for (auto _ : state) commands.create(kSide);
    state.counters["statusTexts"] = benchmark::Counter(static_cast<double>(host.statusCount),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Create)->Unit(benchmark::kMillisecond);

void BM_Rotate20(benchmark::State& state) {
    RandomGenerator random(1);
    onFreshSeal(state, [&](QImage& b, Progress& p) { rotateSeal(b, 20, false, random, p); });
}
BENCHMARK(BM_Rotate20)->Unit(benchmark::kMillisecond);

void BM_Rotate20Smeared(benchmark::State& state) {
    RandomGenerator random(1);
    onFreshSeal(state, [&](QImage& b, Progress& p) { rotateSeal(b, 20, true, random, p); });
}
BENCHMARK(BM_Rotate20Smeared)->Unit(benchmark::kMillisecond);

// A full turn with the trail: every ink pixel is drawn at up to 360 angles,
// on several threads where the work is large (hence timed by the clock).
// Argument 1: the negative of the seal, 0: the seal.
void BM_Rotate360Smeared(benchmark::State& state) {
    RandomGenerator random(1);
    onFreshSeal(
        state, [&](QImage& b, Progress& p) { rotateSeal(b, 360, true, random, p); },
        state.range(0) != 0 ? negativeSeal2800() : renderedSeal());
}
BENCHMARK(BM_Rotate360Smeared)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Negative(benchmark::State& state) {
    onFreshSeal(state, [](QImage& b, Progress& p) { negativeSeal(b, p); });
}
BENCHMARK(BM_Negative)->Unit(benchmark::kMillisecond);

void BM_Mirror(benchmark::State& state) {
    onFreshSeal(state, [](QImage& b, Progress& p) { mirrorSeal(b, p); });
}
BENCHMARK(BM_Mirror)->Unit(benchmark::kMillisecond);

// 1000 lines toward the top-left corner; argument 1 blur, 0 inaccuracy.
void BM_Correction1000(benchmark::State& state) {
    RandomGenerator random(1);
    const CorrectionLines lines{state.range(0) != 0, 3};
    TColor ink = 0;
    onFreshSeal(state, [&](QImage& b, Progress& p) {
        correctionToward(b, 0, 0, 1000, lines, ink, random, p);
    });
}
BENCHMARK(BM_Correction1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The most lines a command draws: 10000 toward the centre; argument 1 blur, 0 inaccuracy.
void BM_Correction10000(benchmark::State& state) {
    RandomGenerator random(1);
    const CorrectionLines lines{state.range(0) != 0, 3};
    TColor ink = 0;
    onFreshSeal(state, [&](QImage& b, Progress& p) {
        correctionToward(b, kSide / 2, kSide / 2, 10000, lines, ink, random, p);
    });
}
BENCHMARK(BM_Correction10000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FloodFillBackground(benchmark::State& state) {
    onFreshSeal(state, [](QImage& b, Progress&) { floodFill(b, 0, 0, makeTColor(0, 0, 255)); });
}
BENCHMARK(BM_FloodFillBackground)->Unit(benchmark::kMillisecond);

void BM_UndoSnapshotWriteAndRead(benchmark::State& state) {
    QTemporaryDir folder;
    UndoStack undo(folder.path() + '/');
    QImage bitmap = renderedSeal().copy();
    for (auto _ : state) {
        if (undo.push(bitmap) || undo.pop(bitmap)) state.SkipWithError("snapshot failed");
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}
BENCHMARK(BM_UndoSnapshotWriteAndRead)->Unit(benchmark::kMillisecond);

} // namespace
