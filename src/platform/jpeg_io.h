#pragma once
// JPEG through libjpeg. Decoding takes untrusted input: any bytes give an image
// or an error message, never a crash.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace morvi {

// Baseline JPEG of a 24-bit RGB copy of the image: libjpeg defaults, the float
// DCT, quality 90 forced to baseline, not progressive. An empty array and
// *error (error may be null) for a null image or one beyond 65500 pixels a side.
QByteArray encodeJpeg(const QImage& image, QString* error);
// Decodes a JPEG picture (baseline or progressive; colour, grey or CMYK) into a
// Format_RGB32 image; null image and *error (Russian, for the user; error may
// be null) on failure. A truncated file, damaged scan data, more than 64
// megapixels or more than 100 scans are failures, not a partial picture.
QImage decodeJpeg(const QByteArray& bytes, QString* error);

class ImageBandSink;
// The same decoding, handed to `sink` in Format_RGB32 bands of 16 rows (the
// last one shorter) as libjpeg gives the rows. False and *error on the same
// failures; the bands handed over before a failure are then to be thrown away.
bool decodeJpegBands(const QByteArray& bytes, ImageBandSink& sink, QString* error);

} // namespace morvi
