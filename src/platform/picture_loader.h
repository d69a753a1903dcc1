#pragma once
// Loading a picture file that the user chose for a picture slot.
#include <QImage>
#include <QString>

namespace morvi {

// Loads BMP, JPEG (by libjpeg) and whatever else Qt reads (PNG, GIF, ...). A file
// that cannot be read, is not a regular file (a named pipe or a device is
// refused without waiting on it) or holds no pixels (0 x 0) gives a null image and an
// error message naming the file: "Не удалось открыть рисунок «name»: reason"
// (error may be null). The format is told by the content; the extension only
// helps Qt with formats it cannot recognise. A BMP keeps readBmp's format (a
// 1-bit file stays Format_Mono), run-length-compressed files included;
// transparent parts of other formats become white.
QImage loadPicture(const QString& fileName, QString* error);

} // namespace morvi
