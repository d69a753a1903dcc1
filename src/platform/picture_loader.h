#pragma once
// Loading a picture file that the user chose for a picture slot.
#include <QImage>
#include <QString>

namespace morvi {

// Loads BMP, JPEG (by libjpeg) and whatever else Qt reads (PNG, GIF, ...). A file
// that cannot be read, or that holds no pixels (0 x 0), gives a null image and an
// error message naming the file.
QImage loadPicture(const QString& fileName, QString* error);

} // namespace morvi
