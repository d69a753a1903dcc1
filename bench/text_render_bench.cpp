// The text layers: a reference design of three rings, each with an upper and a
// lower text of about 30 characters in mixed faces and sizes (ring 2 inverse,
// ring 3 with a picture underline), and three centre lines. On the default
// circle and on a regular hexagon with "Разбиение по сторонам"; final renders
// into the 16-bit bitmap at 1000 and 2800 pixels, previews at 140 and 400. Also the word
// split alone: 40 words over 12 sides.
#include "platform/raster.h"
#include "render/renderer.h"
#include "render/word_split.h"

#include "render_loop.h"
#include "support/sample_designs.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

using namespace morvi;

namespace {

void render(benchmark::State& state, bool hexagon, bool final, QImage::Format format,
            RendererUse use = RendererUse::AsTheProgram) {
    const auto s = std::make_unique<SealState>(testing_support::textRingsSeal(hexagon));
    renderLoop(state, *s, final, format, use);
}

void BM_TextFinalCircle(benchmark::State& state) {
    render(state, false, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_TextFinalCircle)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_TextFinalHexagonSplit(benchmark::State& state) {
    render(state, true, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_TextFinalHexagonSplit)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_TextPreviewCircle(benchmark::State& state) {
    render(state, false, false, QImage::Format_RGB32);
}
BENCHMARK(BM_TextPreviewCircle)->Arg(140)->Arg(400)->Unit(benchmark::kMillisecond);

// The first preview after start-up: a renderer that has measured nothing yet.
void BM_TextPreviewCircleFirst(benchmark::State& state) {
    render(state, false, false, QImage::Format_RGB32, RendererUse::NewEachTime);
}
BENCHMARK(BM_TextPreviewCircleFirst)->Arg(140)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_TextPreviewHexagonSplit(benchmark::State& state) {
    render(state, true, false, QImage::Format_RGB32);
}
BENCHMARK(BM_TextPreviewHexagonSplit)->Arg(140)->Arg(400)->Unit(benchmark::kMillisecond);

// 40 words over 12 sides: 1,676,056,044 cuttings for an exhaustive search.
void BM_WordSplit40Over12(benchmark::State& state) {
    std::vector<double> widths;
    for (int k = 0; k < 40; ++k) widths.push_back(1.0 + (k * 7 % 5) * 0.6);
    std::vector<double> lengths;
    for (int j = 0; j < 12; ++j) lengths.push_back(9.0 + (j % 3));
    for (auto _ : state) benchmark::DoNotOptimize(trysides(widths, lengths));
}
BENCHMARK(BM_WordSplit40Over12)->Unit(benchmark::kMicrosecond);

} // namespace
