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
#include "support/recording_dialogs.h"
#include "support/sample_designs.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <fstream>
#include <string>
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

// The high-water mark of the resident set since the last reset (VmHWM; unlike
// getrusage it can be reset, and no exiting thread raises it afterwards).
double highWaterMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

bool resetHighWater() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void BM_PeakMemoryFiveCentrePictures(benchmark::State& state) {
    bench::ensureApplication();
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

// A 24-bit bottom-up BMP written a row at a time, so that making it costs no
// memory: a grid of dark blue and light grey squares over a colour gradient.
bool writeLargeBmp(const QString& path, int width, int height) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const qint64 stride = (qint64{width} * 3 + 3) / 4 * 4;
    const qint64 dataBytes = stride * height;
    QByteArray header(54, '\0');
    const auto put = [&header](int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i) header[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    header[0] = 'B';
    header[1] = 'M';
    put(2, quint32(54 + dataBytes), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, quint32(width), 4);
    put(22, quint32(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, quint32(dataBytes), 4);
    if (file.write(header) != header.size()) return false;
    QByteArray row(stride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const bool dark = ((x / 400) + (y / 400)) % 2 == 0;
            row[3 * x] = char(dark ? 160 : 200 + (x % 50));
            row[3 * x + 1] = char(dark ? 40 : 200 + (y % 50));
            row[3 * x + 2] = char(dark ? 20 : 210);
        }
        if (file.write(row) != row.size()) return false;
    }
    return true;
}

void BM_PeakMemoryPicturesInEverySlot(benchmark::State& state) {
    bench::ensureApplication();
    const int side = static_cast<int>(state.range(0));
    QTemporaryDir files;
    const QString picture = files.filePath(QStringLiteral("large.bmp"));
    if (!writeLargeBmp(picture, side, side)) {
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
    // repainted with the new picture.
    const auto open = [&](const char* name) {
        auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
        for (int i = 0; i < notebook->count(); ++i)
            if (notebook->widget(i)->isAncestorOf(button)) notebook->setCurrentIndex(i);
        QApplication::processEvents();
        dialogs.fileAnswers.push_back(ChosenFile{picture, 0});
        button->click();
        QApplication::processEvents();
    };
    auto* slotUpDown = window.findChild<UpDown*>(QStringLiteral("UpDown32"));

    const double windowMb = residentMb();
    double loadPeak = 0, retained = 0, renderPeak = 0;
    if (!resetHighWater()) state.SkipWithError("cannot reset the high-water mark");
    for (auto _ : state) {
        for (int p = 1; p <= kCentrePicCount; ++p) {
            open("SpeedButton16");
            if (p < kCentrePicCount) slotUpDown->downArrow()->click();
        }
        open("SpeedButton14"); // ring 1
        open("SpeedButton2");  // frame pattern
        open("Button1");       // sub-picture
    }
    loadPeak = highWaterMb();
    retained = residentMb();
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
    resetHighWater();
    const auto start = std::chrono::steady_clock::now();
    Renderer(design).drawSeal(target, true);
    const std::chrono::duration<double, std::milli> renderTime =
        std::chrono::steady_clock::now() - start;
    renderPeak = highWaterMb();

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
