/*
 * Encodes the seal completely in memory and only then writes to the path, so a failed encoding
 * leaves an existing file untouched.
 */
#include "output/picture_export.h"

#include "platform/bmp_io.h"
#include "platform/file_write.h"
#include "platform/jpeg_io.h"

namespace morvi {

// Any index but 1, such as 0, 2 or -1, falls back to the bitmap.
PictureFormat pictureFormatOfFilter(int filterIndex) {
    return filterIndex == 1 ? PictureFormat::Jpeg : PictureFormat::Bitmap16;
}

QString pictureExportName(const QString& chosen, PictureFormat format) {
    const QString extension =
        format == PictureFormat::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    if (chosen.contains(extension, Qt::CaseSensitive)) return chosen;
    return chosen + extension;
}

QByteArray encodePicture(const QImage& seal, PictureFormat format, QString* error) {
    if (format == PictureFormat::Jpeg) return encodeJpeg(seal, error);
    // writeBmp16 takes no error pointer, so empty bytes are the sign of failure and the reason is
    // supplied here.
    QByteArray bytes = writeBmp16(seal);
    if (bytes.isEmpty() && error) *error = QStringLiteral("рисунок печати пуст");
    return bytes;
}

bool exportPicture(const QImage& seal, const QString& path, PictureFormat format, QString* error) {
    QString why;
    const QByteArray bytes = encodePicture(seal, format, &why);
    if (bytes.isEmpty()) {
        // The encoder's reason does not name the file, so the path is added here.
        if (error) *error = fileWriteError(path, why);
        return false;
    }
    return writeFileReplacing(path, bytes, error);
}

} // namespace morvi
