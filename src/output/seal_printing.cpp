#include "output/seal_printing.h"

#include "output/sheet_placement.h"
#include "platform/rounding.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace morvi {

namespace {

// Device coordinates stay far inside int32 even for absurd places typed.
int32_t toDots(double value) {
    return roundHalfEvenClamped(std::clamp(value, -1e9, 1e9));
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
    // The place is measured from the paper's corner, so the printout matches
    // the sheet thumbnail and the document on every printer.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Не удалось начать печать на принтере «%1».")
                         .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                 : printer.outputFileName());
        return false;
    }
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    const QRect target =
        exMethod ? sealPrintRectEx(dpiX, dpiY, p) : sealPrintRect(dpiX, dpiY, seal.size(), p);
    // White is the paper: the picture goes on unchanged, scaled without smoothing.
    painter.drawImage(target, seal);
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
