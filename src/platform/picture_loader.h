#pragma once
// Loading a picture file that the user chose for a picture slot.
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

namespace morvi {

// Loads BMP, JPEG (by libjpeg) and whatever else Qt reads (PNG, GIF, ...). A file
// that cannot be read, is not a regular file (a named pipe or a device is
// refused without waiting on it) or holds no pixels (0 x 0) gives a null image and an
// error message naming the file: "Не удалось открыть рисунок «name»: reason"
// (error may be null). The format is told by the content; the extension only
// helps Qt with formats it cannot recognise. A BMP keeps readBmp's format (a
// 1-bit file stays Format_Mono), run-length-compressed files included;
// transparent parts of other formats become white. A BMP is read from the file
// a band of rows at a time, so only the picture itself is held whole.
QImage loadPicture(const QString& fileName, QString* error);

// The same picture, held no larger than it can be drawn: a picture of more than
// 8 bits per pixel that is wider than largest.width() or taller than
// largest.height() comes back at most that size (and at least 1 x 1), in
// Format_RGB32, each pixel
// the bitwise AND of the pixels it replaces (as a reducing raster::stretchBlt
// merges them), and without the picture ever held whole. Smaller pictures and
// those of 8 bits or fewer come back as loadPicture gives them.
QImage loadPictureAtMost(const QString& fileName, QSize largest, QString* error);

// The one-colour mask of the picture that raster::uncolor makes of
// loadPicture(...) on a raster::makeMonoImage of its size: Format_Mono (entry 0
// white, entry 1 black), black where the picture has a red, green or blue
// channel at or below `threshold`. The picture is read into it a band of rows
// at a time, never held whole in colour.
// Failures as loadPicture's.
QImage loadPictureMask(const QString& fileName, uint8_t threshold, QString* error);

} // namespace morvi
