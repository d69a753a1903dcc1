#include "platform/picture_loader.h"

#include "platform/bmp_io.h"
#include "platform/jpeg_io.h"
#include "platform/regular_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace morvi {
namespace {

// No picture we can decode comes from a file this large (a 64-megapixel
// 32-bit BMP is 256 MiB).
constexpr qint64 kMaxFileBytes = qint64(300) * 1024 * 1024;
constexpr int kQtAllocationLimitMiB = 256;
// The BMP reader's limit, for every format: a larger picture could be loaded
// but not saved in a parameter file that reads back.
constexpr qint64 kMaxPicturePixels = qint64(64) * 1024 * 1024;

bool tooManyPixels(QSize size) {
    return qint64(size.width()) * size.height() > kMaxPicturePixels;
}

QString msg(const char* utf8) {
    return QString::fromUtf8(utf8);
}

bool looksLikeBmp(const QByteArray& bytes) {
    return bytes.startsWith("BM");
}
bool looksLikeJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xD8");
}

struct QtResult {
    QImage image;
    bool formatKnown = true;
    QString reason;
};

QtResult readWithQt(const QByteArray& bytes, const QByteArray& formatHint) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatHint);
    reader.setAllocationLimit(kQtAllocationLimitMiB);
    QtResult result;
    if (tooManyPixels(reader.size())) {
        result.reason = msg("рисунок больше 64 мегапикселей");
        return result;
    }
    result.image = reader.read();
    if (result.image.isNull()) {
        result.formatKnown = reader.error() != QImageReader::UnsupportedFormatError;
        result.reason = result.formatKnown ? msg("файл повреждён (%1)").arg(reader.errorString())
                                           : msg("формат рисунка не распознан");
    }
    return result;
}

// The seal's bitmaps have no transparency: transparent parts of a PNG or GIF
// become the white background rather than whatever colour they hide.
QImage onWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) return image;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

} // namespace

QImage loadPicture(const QString& fileName, QString* error) {
    QString localError;
    if (!error) error = &localError;
    const QFileInfo info(fileName);
    const auto fail = [&](const QString& reason) {
        *error = msg("Не удалось открыть рисунок «%1»: %2").arg(info.fileName(), reason);
        return QImage();
    };

    QFile file;
    QString reason;
    if (!openRegularFile(file, fileName, &reason)) return fail(reason);
    if (file.size() > kMaxFileBytes) return fail(msg("файл слишком велик"));
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) return fail(msg("файл слишком велик"));
    if (bytes.isEmpty()) return fail(msg("файл пуст"));

    // The content decides; the extension only helps Qt with formats that
    // cannot be recognised from their first bytes.
    QImage image;
    if (looksLikeBmp(bytes)) {
        image = readBmp(bytes, &reason, BmpRunLength::Decoded);
    } else if (looksLikeJpeg(bytes)) {
        image = decodeJpeg(bytes, &reason);
    } else {
        const QtResult result = readWithQt(bytes, QByteArray());
        image = result.image;
        reason = result.reason;
        // Only a picture counts here: a misnamed file is "not recognised",
        // not a damaged file of the format its name claims.
        const QByteArray suffix = info.suffix().toLower().toLatin1();
        if (!result.formatKnown && !suffix.isEmpty()) {
            const QtResult hinted = readWithQt(bytes, suffix);
            if (!hinted.image.isNull()) image = hinted.image;
        }
    }
    if (image.isNull() && !reason.isEmpty()) return fail(reason);
    if (image.width() <= 0 || image.height() <= 0)
        return fail(msg("рисунок не содержит ни одной точки (0 x 0)"));
    if (tooManyPixels(image.size())) return fail(msg("рисунок больше 64 мегапикселей"));
    return onWhite(image);
}

} // namespace morvi
