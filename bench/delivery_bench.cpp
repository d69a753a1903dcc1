// Delivering the final seal: the default design rendered once at 2800 (and
// 1000) pixels, then saved as a 16-bit bitmap and as a JPEG (encoding and the
// write through a temporary file), encoded as the PNG picture that the
// word-processor document embeds, and packed into the document (written
// through a synced temporary file).
#include "output/final_seal.h"
#include "output/odt_document.h"
#include "output/picture_export.h"
#include "output/seal_png.h"
#include "support/gui_app.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <map>
#include <memory>

using namespace morvi;

namespace {

const QImage& seal(int size) {
    static std::map<int, QImage> rendered;
    auto& image = rendered[size];
    if (image.isNull()) {
        testing_support::ensureGuiApplication();
        auto state = std::make_unique<SealState>();
        renderFinalSeal(*state, nullptr, size, image);
    }
    return image;
}

void exportLoop(benchmark::State& state, PictureFormat format) {
    const QImage& image = seal(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal"));
    for (auto _ : state) {
        QString error;
        if (!exportPicture(image, path, format, &error)) state.SkipWithError("write failed");
    }
}

void BM_ExportBitmap16(benchmark::State& state) {
    exportLoop(state, PictureFormat::Bitmap16);
}
BENCHMARK(BM_ExportBitmap16)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_ExportJpeg(benchmark::State& state) {
    exportLoop(state, PictureFormat::Jpeg);
}
BENCHMARK(BM_ExportJpeg)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_SealPng(benchmark::State& state) {
    const QImage& image = seal(int(state.range(0)));
    for (auto _ : state) {
        const QByteArray png = encodeSealPng(image);
        if (png.isEmpty()) state.SkipWithError("encoding failed");
        state.counters["bytes"] = double(png.size());
    }
}
BENCHMARK(BM_SealPng)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_WriteDocument(benchmark::State& state) {
    const QImage& image = seal(int(state.range(0)));
    auto design = std::make_unique<SealState>();
    const OdtLayout layout = odtLayoutOf(*design);
    QTemporaryDir dir;
    for (auto _ : state) {
        QString error;
        const QByteArray bytes = buildOdt(image, layout, &error);
        if (writeNewDocument(dir.path(), bytes, QDateTime::currentDateTime(), &error).isEmpty())
            state.SkipWithError("write failed");
        state.counters["bytes"] = double(bytes.size());
    }
}
BENCHMARK(BM_WriteDocument)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

} // namespace
