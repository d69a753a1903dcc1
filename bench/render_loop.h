#pragma once
// The measured loop shared by the render benchmarks: one seal rendered again and
// again into a target of state.range(0) pixels a side, counting the status texts.
#include "render/renderer.h"
#include "support/gui_app.h"
#include "support/recording_host.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace morvi {

inline void renderLoop(benchmark::State& state, const SealState& seal, bool final,
                       QImage::Format format) {
    testing_support::ensureGuiApplication();
    testing_support::RecordingHost host;
    host.keepTexts = false;
    Renderer r(seal, &host);
    const int n = static_cast<int>(state.range(0));
    QImage target(n, n, format);
    for (auto _ : state) {
        r.drawSeal(target, final);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["statusTexts"] = benchmark::Counter(static_cast<double>(host.statusCount),
                                                       benchmark::Counter::kAvgIterations);
}

} // namespace morvi
