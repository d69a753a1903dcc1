// A design file as the window opens it, rendered. The reader's acceptance is
// the window's; whatever it accepts must render, preview and final, in bounded
// time (the fuzz script's time-out catches a render that runs away) and without
// a fault, on a square target and on one of odd, unequal sides.
#include "model/param_file.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Design {
    morvi::SealState state;
    morvi::StoredRenderValues render;
    morvi::StoredEditorValues editor;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The glyphs need the fonts of an application object; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto record = morvi::readParameterFile(bytes, QStringLiteral("fuzz.m80"), &error);
    if (!record) {
        if (error.isEmpty()) std::abort(); // a refusal always says why
        return 0;
    }
    // A fresh start-up design for every input, so that a finding replays alone.
    auto design = std::make_unique<Design>();
    morvi::applyRecordToState(*record, design->state, design->render, design->editor);

    morvi::Renderer renderer(design->state);
    QImage preview(64, 64, QImage::Format_RGB32);
    renderer.drawSeal(preview, false);
    QImage final(71, 40, morvi::raster::kFinalBitmapFormat);
    renderer.drawSeal(final, true);
    return 0;
}
