// A plain seal, drawing only: 40 mm circle, the two frame lines, the outline
// line, one ring of 40 Cyrillic characters, one centre word, no pictures;
// final renders into the 16-bit bitmap at 1000 and 2800 pixels, previews at 140
// and 400.
#include "platform/raster.h"
#include "render/renderer.h"

#include "render_loop.h"
#include "support/sample_designs.h"

#include <benchmark/benchmark.h>

#include <QImage>

using namespace morvi;

namespace {

void BM_PlainSealFinal(benchmark::State& state) {
    const auto s = testing_support::makeDesign(testing_support::plainSeal);
    renderLoop(state, *s, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_PlainSealFinal)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_PlainSealPreview(benchmark::State& state) {
    const auto s = testing_support::makeDesign(testing_support::plainSeal);
    renderLoop(state, *s, false, QImage::Format_RGB32);
}
BENCHMARK(BM_PlainSealPreview)->Arg(140)->Arg(400)->Unit(benchmark::kMillisecond);

// Every sample design as a preview of 140 pixels, as the editor's small preview draws it.
void BM_SamplePreview140(benchmark::State& state) {
    const auto& design = testing_support::sampleDesigns()[static_cast<size_t>(state.range(0))];
    state.SetLabel(design.name);
    const auto s = testing_support::makeDesign(design.build);
    testing_support::ensureGuiApplication();
    Renderer r(*s);
    QImage target(140, 140, QImage::Format_RGB32);
    for (auto _ : state) {
        r.drawSeal(target, false);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_SamplePreview140)
    ->DenseRange(0, static_cast<int>(testing_support::sampleDesigns().size()) - 1)
    ->Unit(benchmark::kMillisecond);

} // namespace
