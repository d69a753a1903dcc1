#include "output/seal_printing.h"

#include "output/sheet_placement.h"
#include "platform/file_write.h"
#include "platform/rounding.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace morvi {

namespace {

// Device coordinates stay far inside int32 even for absurd places typed.
int32_t toDots(double value) {
    return roundHalfEvenClamped(std::clamp(value, -1e9, 1e9));
}

// The seal on a page of `device` that `painter` has begun: the place is
// measured from the paper's corner, so the printout matches the sheet
// thumbnail and the document on every printer.
void paintSeal(QPainter& painter, const QPaintDevice& device, const QImage& seal,
               const SealPrintPlacement& p, bool exMethod) {
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    const QRect target =
        exMethod ? sealPrintRectEx(dpiX, dpiY, p) : sealPrintRect(dpiX, dpiY, seal.size(), p);
    // White is the paper: the picture goes on unchanged, scaled without smoothing.
    painter.drawImage(target, seal);
}

QString printStartFailure(const QPrinter& printer) {
    return QStringLiteral("Не удалось начать печать на принтере «%1».")
        .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName());
}

// The picture as the printer's grey PDF output draws it: each pixel the grey
// of its colour (qGray).
QImage greyed(const QImage& seal) {
    QImage grey = seal.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(line[x]);
            line[x] = qRgb(level, level, level);
        }
    }
    return grey;
}

// The printer's PDF output writes its file as it goes and tells of no failed
// write: a full disk or the file-size limit would leave a PDF cut short, and
// an old file would be lost before the first byte. So the same page is made
// in memory, with the printer's settings, and written as every file is.
bool printSealToFile(const QPrinter& printer, const QImage& seal, const SealPrintPlacement& p,
                     bool exMethod, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(printer.pdfVersion());
        pdf.setResolution(printer.resolution());
        pdf.setCreator(printer.creator());
        pdf.setTitle(printer.docName());
        pdf.setPageLayout(printer.pageLayout()); // in full-page mode, as printSeal set it
        QPainter painter;
        if (!painter.begin(&pdf)) {
            if (error) *error = printStartFailure(printer);
            return false;
        }
        if (printer.colorMode() == QPrinter::GrayScale) {
            // The writer has no grey output of its own: the picture is made
            // grey as the printer's output makes it, and kept lossless as there.
            painter.setRenderHint(QPainter::LosslessImageRendering);
            paintSeal(painter, pdf, greyed(seal), p, exMethod);
        } else {
            paintSeal(painter, pdf, seal, p, exMethod);
        }
        painter.end();
    }
    return writeFileReplacing(printer.outputFileName(), buffer.data(), error);
}

} // namespace

SealPrintPlacement printPlacementOf(const SealState& state) {
    const BoundedSheet sheet = boundedSheetOf(state);
    return {int32_t(sheet.sealMm), sheet.xCm, sheet.yCm};
}

QRect sealPrintRect(double dpiX, double dpiY, QSize bitmap, const SealPrintPlacement& p) {
    const double s = std::max<int32_t>(p.sealMm, 1);
    int32_t w = 0;
    int32_t h = 0;
    if (bitmap.width() > 1 && bitmap.height() > 1) {
        const double kx = (bitmap.width() - 1) / s * 10; // bitmap pixels per cm
        const double ky = (bitmap.height() - 1) / s * 10;
        const double sx = dpiX / 2.54 / kx; // printer dots per bitmap pixel
        const double sy = dpiY / 2.54 / ky;
        w = toDots((bitmap.width() - 1) * sx);
        h = toDots((bitmap.height() - 1) * sy);
    } else {
        // A bitmap of one pixel has no pixels per centimetre; the size is the same.
        w = toDots(dpiX * s / 25.4);
        h = toDots(dpiY * s / 25.4);
    }
    const int32_t x0 = toDots(dpiX / 2.54 * p.xCm) - idiv(w, 2);
    const int32_t y0 = toDots(dpiY / 2.54 * p.yCm) - idiv(h, 2);
    return {x0, y0, w, h};
}

QRect sealPrintRectEx(double dpiX, double dpiY, const SealPrintPlacement& p) {
    const double s = std::max<int32_t>(p.sealMm, 1);
    const double cx = dpiX * p.xCm / 2.54;
    const double cy = dpiY * p.yCm / 2.54;
    const double halfX = dpiX * s / 25.4 / 2;
    const double halfY = dpiY * s / 25.4 / 2;
    const int32_t left = toDots(cx - halfX);
    const int32_t top = toDots(cy - halfY);
    const int32_t right = toDots(cx + halfX);
    const int32_t bottom = toDots(cy + halfY);
    return {QPoint(left, top), QSize(right - left, bottom - top)};
}

bool printSeal(QPrinter& printer, const QImage& seal, const SealPrintPlacement& p, bool exMethod,
               QString* error) {
    printer.setFullPage(true);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printSealToFile(printer, seal, p, exMethod, error);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error) *error = printStartFailure(printer);
        return false;
    }
    paintSeal(painter, printer, seal, p, exMethod);
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        if (error) *error = QStringLiteral("Ошибка принтера: задание печати не выполнено.");
        return false;
    }
    return true;
}

bool printSealToPdf(const QImage& seal, const SealState& state, const QString& path,
                    QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // A page size is given upright; a wider sheet is the same page turned.
    const BoundedSheet sheet = boundedSheetOf(state);
    const double widthMm = sheet.widthCm * 10;
    const double heightMm = sheet.heightCm * 10;
    const QSizeF upright(std::min(widthMm, heightMm), std::max(widthMm, heightMm));
    printer.setPageSize(QPageSize(upright, QPageSize::Millimeter));
    printer.setPageOrientation(widthMm > heightMm ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printSeal(printer, seal, printPlacementOf(state), false, error);
}

} // namespace morvi
