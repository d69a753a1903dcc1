// Peak memory of the picture work. Its own program, so that no other benchmark
// has raised the process's high-water mark first.
//
// BM_PeakMemoryFiveCentrePictures: one final render at 2800 pixels with every
// centre picture shown; the counters give the growth of the resident set during
// the render (the 16-bit target, 15.7 MB, is made before) and the peak of the
// whole process.
//
// BM_PeakMemoryPicturesInEverySlot: an 8000 x 8000 24-bit BMP (183 MB) opened
// through the editor's own buttons into each picture slot: the five centre
// slots, the underline pattern of ring 1, the frame pattern and the
// sub-picture, each page shown in a window as the user sees it; then a final
// render at 2800 pixels with all of them in use. The
// high-water mark is reset before the loads (and again before the render), so
// loadPeakMB and renderPeakMB are the resident peaks of those two steps,
// windowMB what the window held before and retainedMB after the loads.
#include "editor/main_window.h"
#include "editor/up_down.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include "bench_application.h"
#include "support/large_bmp.h"
#include "support/recording_dialogs.h"
#include "support/resident_memory.h"
#include "support/sample_designs.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <sys/resource.h>

using namespace morvi;

namespace {

// The peak of the whole process.
double processPeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_PeakMemoryFiveCentrePictures(benchmark::State& state) {
    bench::ensureApplication();
    const auto s = testing_support::makeDesign(testing_support::fiveCentrePicturesSeal);
    const int n = static_cast<int>(state.range(0));
    QImage target(n, n, raster::kFinalBitmapFormat);
    target.fill(Qt::white); // resident before the render
    double before = 0;
    for (auto _ : state) {
        before = testing_support::residentMb();
        Renderer(*s).drawSeal(target, true);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["growthMB"] = processPeakMb() - before;
    state.counters["peakMB"] = processPeakMb();
}
BENCHMARK(BM_PeakMemoryFiveCentrePictures)->Arg(2800)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryPicturesInEverySlot(benchmark::State& state) {
    bench::ensureApplication();
    const int side = static_cast<int>(state.range(0));
    QTemporaryDir files;
    const QString picture = files.filePath(QStringLiteral("large.bmp"));
    if (!testing_support::writeLargeBmp(picture, side, side)) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    testing_support::RecordingDialogs dialogs;
    RandomGenerator random(1);
    SealState design;
    MainWindowOptions options;
    options.workingFolder = files.path(); // no "rusgerb.bmp" there
    MainWindow window(design, dialogs, random, options);
    window.show();
    auto* notebook = window.findChild<QTabWidget*>(QStringLiteral("TabbedNotebook1"));
    // As the user does it: the button's page in front, the click, the page
    // painted with the new picture.
    const auto open = [&](const char* name) {
        auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
        for (int i = 0; i < notebook->count(); ++i)
            if (notebook->widget(i)->isAncestorOf(button)) notebook->setCurrentIndex(i);
        QApplication::processEvents();
        dialogs.fileAnswers.push_back(ChosenFile{picture, 0});
        button->click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    };
    auto* slotUpDown = window.findChild<UpDown*>(QStringLiteral("UpDown32"));

    const double windowMb = testing_support::residentMb();
    double loadPeak = 0, retained = 0, renderPeak = 0;
    if (!testing_support::resetPeakResident())
        state.SkipWithError("cannot reset the high-water mark");
    for (auto _ : state) {
        for (int p = 1; p <= kCentrePicCount; ++p) {
            open("SpeedButton16");
            if (p < kCentrePicCount) slotUpDown->downArrow()->click();
        }
        open("SpeedButton14"); // ring 1
        open("SpeedButton2");  // frame pattern
        open("Button1");       // sub-picture
    }
    loadPeak = testing_support::peakResidentMb();
    retained = testing_support::residentMb();
    if (!dialogs.errors.isEmpty())
        state.SkipWithError(dialogs.errors.first().toStdString().c_str());

    // Everything in use: every centre slot, the underline, the picture frame and
    // the sub-picture at 200 %.
    for (int p = 1; p <= kCentrePicCount; ++p) design.centrePicShown[p] = true;
    design.textRings[1].underline.thickness = 1.0;
    design.textRings[1].underlineFromPictures = true;
    design.controls.pictureFrame = true;
    design.controls.useSubPicture = true;
    design.controls.subPictureWidthPct = 200;
    design.controls.subPictureHeightPct = 200;
    QImage target(2800, 2800, raster::kFinalBitmapFormat);
    target.fill(Qt::white);
    testing_support::resetPeakResident();
    const auto start = std::chrono::steady_clock::now();
    Renderer(design).drawSeal(target, true);
    const std::chrono::duration<double, std::milli> renderTime =
        std::chrono::steady_clock::now() - start;
    renderPeak = testing_support::peakResidentMb();

    state.counters["windowMB"] = windowMb;
    state.counters["loadPeakMB"] = loadPeak;
    state.counters["retainedMB"] = retained;
    state.counters["renderPeakMB"] = renderPeak;
    state.counters["renderMs"] = renderTime.count();
}
BENCHMARK(BM_PeakMemoryPicturesInEverySlot)
    ->Arg(8000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
