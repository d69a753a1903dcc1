// Developer tool for parameter files (.m80); not part of the program.
//
//   m80tool dump file.m80                 the file as JSON on standard output
//   m80tool render file.m80 out.bmp|png [size]
//                                         the seal rendered headless in final
//                                         mode, size x size pixels (default 1000),
//                                         16 bits per pixel
//   m80tool write-default out.m80         the start-up design
//   m80tool document file.m80 out.odt     the word-processor document of the
//                                         design's final seal (1000 pixels),
//                                         its sheet and place
//   m80tool print file.m80 out.pdf        the printout of the same seal through
//                                         QPrinter's PDF output, on paper of the
//                                         design's sheet size
#include "dump/param_file_dump.h"
#include "model/param_file.h"
#include "output/final_seal.h"
#include "output/odt_document.h"
#include "output/seal_png.h"
#include "output/seal_printing.h"
#include "platform/bmp_io.h"
#include "platform/file_write.h"
#include "render/renderer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>
#include <memory>

using namespace morvi;

namespace {

// The seal state and the renderer's stored values are large; keep them off the stack.
struct Design {
    SealState state;
    StoredRenderValues render;
};

int fail(const QString& message) {
    QTextStream(stderr) << message << '\n';
    return 1;
}

int usage() {
    return fail(QStringLiteral("usage: m80tool dump file.m80\n"
                               "       m80tool render file.m80 out.bmp|out.png [size]\n"
                               "       m80tool write-default out.m80\n"
                               "       m80tool document file.m80 out.odt\n"
                               "       m80tool print file.m80 out.pdf"));
}

int dump(const QString& path) {
    QString error;
    const auto record = loadParameterFile(path, &error);
    if (!record) return fail(error);
    const QByteArray json = parameterRecordToJson(*record);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

int render(const QString& path, const QString& out, int size) {
    QString error;
    const auto record = loadParameterFile(path, &error);
    if (!record) return fail(error);
    auto design = std::make_unique<Design>();
    applyRecordToState(*record, design->state, design->render);

    QImage image(size, size, QImage::Format_RGB16);
    image.fill(Qt::white);
    Renderer(design->state).drawSeal(image, true);

    const bool bmp = out.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
    QFile file(out);
    const QByteArray bytes = bmp ? writeBmp16(image) : encodeSealPng(image);
    const bool written = !bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
                         file.write(bytes) == bytes.size() && file.flush();
    if (!written) return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

std::unique_ptr<Design> loadDesign(const QString& path, QString* error) {
    const auto record = loadParameterFile(path, error);
    if (!record) return nullptr;
    auto design = std::make_unique<Design>();
    applyRecordToState(*record, design->state, design->render);
    return design;
}

constexpr int kDeliverySize = 1000; // pixels of the final seal the outputs get

int document(const QString& path, const QString& out) {
    QString error;
    const auto design = loadDesign(path, &error);
    if (!design) return fail(error);
    QImage seal;
    renderFinalSeal(design->state, nullptr, kDeliverySize, seal);
    const QByteArray bytes = buildOdt(seal, odtLayoutOf(design->state), &error);
    if (bytes.isEmpty() || !writeFileReplacing(out, bytes, &error)) return fail(error);
    return 0;
}

int print(const QString& path, const QString& out) {
    QString error;
    const auto design = loadDesign(path, &error);
    if (!design) return fail(error);
    QImage seal;
    renderFinalSeal(design->state, nullptr, kDeliverySize, seal);
    if (!printSealToPdf(seal, design->state, out, &error)) return fail(error);
    return 0;
}

int writeDefault(const QString& out) {
    auto design = std::make_unique<Design>();
    QString error;
    if (!saveParameterFile(out, recordFromState(design->state, design->render), &error))
        return fail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts for the glyphs need a GUI application; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Printing needs the widgets' application object.
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return usage();
    const QString& command = args[1];
    if (command == QLatin1String("dump") && args.size() == 3) return dump(args[2]);
    if (command == QLatin1String("write-default") && args.size() == 3) return writeDefault(args[2]);
    if (command == QLatin1String("document") && args.size() == 4) return document(args[2], args[3]);
    if (command == QLatin1String("print") && args.size() == 4) return print(args[2], args[3]);
    if (command == QLatin1String("render") && (args.size() == 4 || args.size() == 5)) {
        int size = 1000;
        if (args.size() == 5) {
            bool ok = false;
            size = args[4].toInt(&ok);
            if (!ok || size < 1 || size > 20000)
                return fail(QStringLiteral("size must be a whole number from 1 to 20000"));
        }
        return render(args[2], args[3], size);
    }
    return usage();
}
