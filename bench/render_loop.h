#pragma once
// The measured loop shared by the render benchmarks: one seal rendered again and
// again into a target of state.range(0) pixels a side, counting the status texts.
// As in the program, previews reuse one renderer (the preview window keeps its
// own) and each final render has a new one (as "Создать" does), unless asked
// otherwise.
#include "render/renderer.h"
#include "support/gui_app.h"
#include "support/recording_host.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

namespace morvi {

enum class RendererUse { AsTheProgram, NewEachTime };

inline void renderLoop(benchmark::State& state, const SealState& seal, bool final,
                       QImage::Format format, RendererUse use = RendererUse::AsTheProgram) {
    testing_support::ensureGuiApplication();
    testing_support::RecordingHost host;
    host.keepTexts = false;
    const bool newEachTime = final || use == RendererUse::NewEachTime;
    // The working tables are large: on the heap, as in the program.
    auto kept = std::make_unique<Renderer>(seal, &host);
    const int n = static_cast<int>(state.range(0));
    QImage target(n, n, format);
    for (auto _ : state) {
        if (newEachTime) kept = std::make_unique<Renderer>(seal, &host);
        kept->drawSeal(target, final);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["statusTexts"] = benchmark::Counter(static_cast<double>(host.statusCount),
                                                       benchmark::Counter::kAvgIterations);
}

} // namespace morvi
