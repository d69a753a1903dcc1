// Rendering the default seal with a picture frame ("Рамка из рисунков", 40
// pictures, 1.5 mm) and two shown centre pictures: final renders into the 16-bit
// bitmap at 1000 and 2800 pixels, previews into 32-bit images of 140 and 400.
#include "platform/raster.h"
#include "render/renderer.h"

#include "render_loop.h"
#include "support/sample_designs.h"

#include <benchmark/benchmark.h>

#include <QImage>

using namespace morvi;

namespace {

void render(benchmark::State& state, bool final, QImage::Format format) {
    const auto s = testing_support::makeDesign(testing_support::pictureFrameSeal);
    renderLoop(state, *s, final, format);
}

void BM_FinalRender(benchmark::State& state) {
    render(state, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_FinalRender)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_PreviewRender(benchmark::State& state) {
    render(state, false, QImage::Format_RGB32);
}
BENCHMARK(BM_PreviewRender)->Arg(140)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
