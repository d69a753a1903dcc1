#pragma once
// JPEG through libjpeg. Decoding takes untrusted input: any bytes give an image
// or an error message, never a crash.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace morvi {

// Baseline JPEG of a 24-bit RGB copy of the image: libjpeg defaults, the float
// DCT, quality 90 forced to baseline, not progressive.
QByteArray encodeJpeg(const QImage& image, QString* error);
// Decodes a JPEG picture into a 32-bit image; null image and *error on failure.
QImage decodeJpeg(const QByteArray& bytes, QString* error);

} // namespace morvi
