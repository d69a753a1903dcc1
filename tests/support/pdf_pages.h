#pragma once
// Looking at printed and converted pages: a PDF page rendered with pdftoppm,
// and where the ink on it lies, in millimetres from the paper's corner.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>

namespace morvi::testing_support {

// A test seal whose ink reaches every edge of the bitmap: a thick black frame
// around white, so the ink's box on paper is the printed square itself.
inline QImage framedSquare(int size) {
    QImage image(size, size, QImage::Format_RGB16);
    image.fill(Qt::black);
    const int frame = size / 20;
    for (int y = frame; y < size - frame; ++y)
        for (int x = frame; x < size - frame; ++x) image.setPixel(x, y, 0xFFFFFFFF);
    return image;
}

// Page `page` (1-based) of pdf rendered in grey at dpi; null image and *error
// when pdftoppm fails.
inline QImage renderPdfPage(const QString& pdf, int dpi, QString* error, int page = 1) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                   QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("pdftoppm failed on %1: %2")
                     .arg(pdf, QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    QImage image(prefix + QStringLiteral(".pgm"));
    if (image.isNull()) *error = QStringLiteral("pdftoppm wrote no page for %1").arg(pdf);
    return image;
}

// The page size in millimetres of a page rendered at dpi.
inline QSizeF pageSizeMm(const QImage& page, int dpi) {
    return {page.width() * 25.4 / dpi, page.height() * 25.4 / dpi};
}

// The box, mm from the page's top-left corner, of every pixel darker than
// mid-grey; an empty box when there is none.
inline QRectF inkBoxMm(const QImage& page, int dpi) {
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] >= 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    const double mm = 25.4 / dpi;
    return {left * mm, top * mm, (right - left + 1) * mm, (bottom - top + 1) * mm};
}

} // namespace morvi::testing_support
