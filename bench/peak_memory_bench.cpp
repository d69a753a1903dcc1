// Peak memory of one final render at 2800 pixels with every centre picture
// shown. Its own program, so that no other benchmark has raised the process's
// high-water mark first: the counters give the growth of the resident set
// during the render (the 16-bit target, 15.7 MB, is made before) and the peak
// of the whole process.
#include "platform/raster.h"
#include "render/renderer.h"

#include "support/gui_app.h"
#include "support/sample_designs.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace morvi;

namespace {

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_PeakMemoryFiveCentrePictures(benchmark::State& state) {
    testing_support::ensureGuiApplication();
    const auto s = testing_support::makeDesign(testing_support::fiveCentrePicturesSeal);
    const int n = static_cast<int>(state.range(0));
    QImage target(n, n, raster::kFinalBitmapFormat);
    target.fill(Qt::white); // resident before the render
    double before = 0;
    for (auto _ : state) {
        before = residentMb();
        Renderer(*s).drawSeal(target, true);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["growthMB"] = peakResidentMb() - before;
    state.counters["peakMB"] = peakResidentMb();
}
BENCHMARK(BM_PeakMemoryFiveCentrePictures)->Arg(2800)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
