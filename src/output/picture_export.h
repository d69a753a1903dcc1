#pragma once
// Saving the final seal as a picture file: a 16-bit bitmap (masks 0xF800,
// 0x07E0, 0x001F) or a baseline JPEG of quality 90.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace morvi {

// The save-picture dialog's filter; index 0 writes a bitmap, index 1 a JPEG.
inline const QString kPictureExportFilter =
    QStringLiteral("Bitmap 16 bit (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg");

enum class PictureFormat { Bitmap16, Jpeg };

// The format of a filter index of kPictureExportFilter.
PictureFormat pictureFormatOfFilter(int filterIndex);

// The name the picture is written under: ".jpg" or ".bmp" appended unless the
// chosen name already contains it anywhere (a case-sensitive search), so
// "seal.JPG" becomes "seal.JPG.jpg" and "a.jpg.old" stays.
QString pictureExportName(const QString& chosen, PictureFormat format);

// The file's bytes; empty with *error (may be null) when encoding fails.
QByteArray encodePicture(const QImage& seal, PictureFormat format, QString* error);

// Encodes seal and writes it to path as writeFileReplacing does
// (platform/file_write.h), so an existing file survives a failed write (in a
// shared folder, where it is written in place, a full disk or a size limit).
// false and *error on failure.
bool exportPicture(const QImage& seal, const QString& path, PictureFormat format, QString* error);

} // namespace morvi
