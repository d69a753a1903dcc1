#pragma once
// Looking at printed and converted pages: test seals, a PDF page rendered with
// pdftoppm (whole or a window of it), its size as pdfinfo reads it, where the
// ink on it lies, in millimetres from the paper's corner, and how far apart the
// ink of two renderings lies.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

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

// A test seal whose ink repeats nowhere, so that any part of it shows where
// it lies: bands across and bands down, each band a pixel wider than the one
// before (from 3 pixels), ink where an odd band across meets an even band
// down and where an even one meets an odd one.
inline QImage patternedSquare(int size) {
    std::vector<bool> oddBand(size_t(size), false);
    for (int start = 0, width = 3, band = 0; start < size; start += width++, ++band)
        for (int i = start; i < std::min(size, start + width); ++i) oddBand[size_t(i)] = band % 2;
    QImage image(size, size, QImage::Format_RGB16);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y,
                           oddBand[size_t(x)] != oddBand[size_t(y)] ? 0xFF000000 : 0xFFFFFFFF);
    return image;
}

// Page `page` (1-based) of pdf rendered in grey at dpi, only the pixels
// `window` of it when it is given; null image and *error when pdftoppm fails.
inline QImage renderPdfPage(const QString& pdf, int dpi, QString* error, int page = 1,
                            const QRect& window = QRect()) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QStringList arguments{QStringLiteral("-r"),    QString::number(dpi),
                          QStringLiteral("-gray"), QStringLiteral("-f"),
                          QString::number(page),   QStringLiteral("-l"),
                          QString::number(page),   QStringLiteral("-singlefile")};
    if (!window.isNull())
        arguments << QStringLiteral("-x") << QString::number(window.x()) << QStringLiteral("-y")
                  << QString::number(window.y()) << QStringLiteral("-W")
                  << QString::number(window.width()) << QStringLiteral("-H")
                  << QString::number(window.height());
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), arguments << pdf << prefix);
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

// The size of pdf's first page in millimetres, as pdfinfo reads it from the
// file; empty and *error when it cannot.
inline QSizeF pdfPageSizeMm(const QString& pdf, QString* error) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(60000);
    const QString info = QString::fromLocal8Bit(process.readAllStandardOutput());
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(info);
    if (!match.hasMatch()) {
        *error = QStringLiteral("pdfinfo gives no page size for %1: %2").arg(pdf, info);
        return {};
    }
    const double mmPerPoint = 25.4 / 72;
    return {match.captured(1).toDouble() * mmPerPoint, match.captured(2).toDouble() * mmPerPoint};
}

// The page size in millimetres of a page rendered at dpi.
inline QSizeF pageSizeMm(const QImage& page, int dpi) {
    return {page.width() * 25.4 / dpi, page.height() * 25.4 / dpi};
}

// The box, mm from the page's top-left corner, of every pixel darker than
// `paper` (mid-grey by default); an empty box when there is none.
inline QRectF inkBoxMm(const QImage& page, int dpi, int paper = 128) {
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] >= paper) continue;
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

// The pixels darker than mid-grey of a picture, as bits: 64 pixels to a word,
// the leftmost in the lowest bit, each row starting a new word.
struct InkBits {
    explicit InkBits(const QImage& page)
        : width(page.width()), rowWords((page.width() + 63) / 64), rows(page.height()),
          bits(size_t(rowWords) * size_t(rows), 0) {
        const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < rows; ++y) {
            const uchar* pixel = grey.constScanLine(y);
            uint64_t* row = &bits[size_t(y) * size_t(rowWords)];
            for (int x = 0; x < width; ++x)
                if (pixel[x] < 128) row[x / 64] |= uint64_t(1) << (x % 64);
        }
    }

    // The ink grown by a pixel towards each of its eight neighbours.
    void grow() {
        if (rowWords == 0) return;
        const uint64_t lastWord =
            width % 64 == 0 ? ~uint64_t(0) : (uint64_t(1) << (width % 64)) - 1;
        std::vector<uint64_t> across(bits.size());
        for (int y = 0; y < rows; ++y) {
            const uint64_t* row = &bits[size_t(y) * size_t(rowWords)];
            uint64_t* out = &across[size_t(y) * size_t(rowWords)];
            for (int i = 0; i < rowWords; ++i) {
                const uint64_t left = i > 0 ? row[i - 1] >> 63 : 0;
                const uint64_t right = i + 1 < rowWords ? row[i + 1] << 63 : 0;
                out[i] = row[i] | (row[i] << 1) | left | (row[i] >> 1) | right;
            }
            out[rowWords - 1] &= lastWord;
        }
        for (int y = 0; y < rows; ++y)
            for (int i = 0; i < rowWords; ++i) {
                uint64_t grown = across[size_t(y) * size_t(rowWords) + size_t(i)];
                if (y > 0) grown |= across[size_t(y - 1) * size_t(rowWords) + size_t(i)];
                if (y + 1 < rows) grown |= across[size_t(y + 1) * size_t(rowWords) + size_t(i)];
                bits[size_t(y) * size_t(rowWords) + size_t(i)] = grown;
            }
    }

    // Whether every ink pixel of `other` is ink here.
    bool covers(const InkBits& other) const {
        for (size_t i = 0; i < bits.size(); ++i)
            if ((other.bits[i] & ~bits[i]) != 0) return false;
        return true;
    }

    int width, rowWords, rows;
    std::vector<uint64_t> bits;
};

// How far the ink of two pictures of the same size lies apart, up to `limit`
// pixels: the farthest that a pixel darker than mid-grey in one lies from the
// nearest such pixel in the other, counted in pixels along x or y, whichever
// is more. 0 when neither has ink; limit + 1 when it is farther, when only one
// has ink or when the sizes differ.
inline int inkDistancePx(const QImage& a, const QImage& b, int limit) {
    if (a.size() != b.size()) return limit + 1;
    const InkBits inkA(a), inkB(b);
    InkBits nearA = inkA, nearB = inkB;
    for (int distance = 0; distance <= limit; ++distance) {
        if (nearA.covers(inkB) && nearB.covers(inkA)) return distance;
        nearA.grow();
        nearB.grow();
    }
    return limit + 1;
}

} // namespace morvi::testing_support
