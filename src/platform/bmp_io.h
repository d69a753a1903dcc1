#pragma once
// Windows bitmap files (.bmp), read from and written to bytes. Reading takes
// untrusted input: any bytes give an image or an error message, never a crash.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace morvi {

// Reads an uncompressed Windows bitmap (1, 4, 8, 16, 24, 32 bits per pixel,
// bottom-up or top-down). On failure returns a null image and sets *error.
QImage readBmp(const QByteArray& bytes, QString* error);

// A 1-bit bitmap with a two-entry palette. A Format_Mono/MonoLSB image keeps its
// own two colours; any other image is written with palette (white, black), every
// pixel that is not pure white becoming black.
QByteArray writeBmp1(const QImage& image);
// A 16-bit bitmap with the bit-field masks 0xF800, 0x07E0, 0x001F (RGB 5-6-5).
QByteArray writeBmp16(const QImage& image);
// A 24-bit bitmap.
QByteArray writeBmp24(const QImage& image);

} // namespace morvi
