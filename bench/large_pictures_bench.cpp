// Tall and long pictures in the seal. Each source pixel of a picture should be
// read a few times a render, whatever the size it is drawn at.
//
// BM_CentrePictures: final renders at range(0) pixels of the start-up design
// with the worst rows of the centre-picture table (range(1): 0 five slots of
// 1 x 3,700,000, 1 one slot of 1 x 67,108,864, 2 one slot of 7 x 9,306,115).
//
// BM_PictureThroughTheButtons: the window, a run-length picture (range(0): 0
// 1 x 16,000,000 RLE8, 1 7 x 9,306,115 RLE4) opened through the four picture
// buttons (centre, underline, frame pattern, sub-picture), then the preview and
// "Создать" at 1000 pixels.
#include "editor/finishing_page.h"
#include "editor/main_window.h"
#include "editor/redraw_delay.h"
#include "editor/up_down.h"
#include "platform/picture_loader.h"
#include "platform/raster.h"
#include "support/large_rle_pictures.h"
#include "support/recording_dialogs.h"

#include "bench_application.h"
#include "render_loop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <memory>

using namespace morvi;

namespace {

// The file written once into a folder that lasts as long as the program.
QString writtenOnce(const QString& name, QByteArray (*bytes)()) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes()) < 0) return {};
    }
    return path;
}

QByteArray fiveSlotsPicture() {
    return testing_support::tallPicture(3'700'000);
}
QByteArray tallestPicture() {
    return testing_support::tallPicture(testing_support::kLongestPicture);
}
QByteArray tallPicture() {
    return testing_support::tallPicture(16'000'000);
}

void BM_CentrePictures(benchmark::State& state) {
    bench::ensureApplication(); // before renderLoop makes a lesser one
    struct Row {
        const char* name;
        QByteArray (*bytes)();
        int slotCount;
    };
    static const Row kRows[] = {{"five.bmp", fiveSlotsPicture, 5},
                                {"tallest.bmp", tallestPicture, 1},
                                {"rle4.bmp", testing_support::shortRle4Picture, 1}};
    const Row& row = kRows[state.range(1)];
    QString error;
    const QImage mask =
        loadPictureMask(writtenOnce(QString::fromLatin1(row.name), row.bytes), 128, &error);
    if (mask.isNull()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    auto s = std::make_unique<SealState>();
    for (int p = 1; p <= row.slotCount; ++p) {
        s->centrePicShown[p] = true;
        s->centrePicBitmap[p] = mask;
    }
    renderLoop(state, *s, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_CentrePictures)
    ->ArgsProduct({{140, 2800}, {0, 1, 2}})
    ->ArgNames({"px", "picture"})
    ->Unit(benchmark::kMillisecond);

// Runs the window's events until the redraw delay is idle.
void waitForDelay(MainWindow& window) {
    while (window.redrawDelay().firstStageRunning() || window.redrawDelay().secondStageRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_PictureThroughTheButtons(benchmark::State& state) {
    bench::ensureApplication();
    const QString path = state.range(0) == 0 ? writtenOnce(QStringLiteral("tall.bmp"), tallPicture)
                                             : writtenOnce(QStringLiteral("rle4.bmp"),
                                                           testing_support::shortRle4Picture);
    testing_support::RecordingDialogs dialogs;
    RandomGenerator random(1);
    MainWindowOptions options;
    options.firstDelayMs = 1;
    options.secondDelayMs = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto design = std::make_unique<SealState>();
        auto window = std::make_unique<MainWindow>(*design, dialogs, random, options);
        window->show();
        window->findChild<QToolButton*>(QStringLiteral("SpeedButton35"))->click();
        window->findChild<QLineEdit*>(QStringLiteral("Edit13"))->setText(QStringLiteral("1000"));
        waitForDelay(*window);
        state.ResumeTiming();

        for (const char* button : {"SpeedButton16", "SpeedButton14", "SpeedButton2", "Button1"}) {
            dialogs.fileAnswers.push_back(ChosenFile{path, 0});
            window->findChild<QAbstractButton*>(QLatin1String(button))->click();
        }
        waitForDelay(*window);
        window->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click();

        state.PauseTiming();
        if (!dialogs.errors.isEmpty() || !window->finishingPage().commands().sealCreated() ||
            window->finishingPage().commands().bitmap().width() != 1000)
            state.SkipWithError("the picture or the seal was refused");
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PictureThroughTheButtons)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("picture")
    ->Unit(benchmark::kMillisecond);

} // namespace
