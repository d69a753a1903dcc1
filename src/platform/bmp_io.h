#pragma once
// Windows bitmap files (.bmp), read from and written to bytes. Reading takes
// untrusted input: any bytes give an image or an error message, never a crash.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace morvi {

// Reads an uncompressed Windows bitmap (1, 4, 8, 16, 24, 32 bits per pixel,
// bottom-up or top-down; OS/2 core, BITMAPINFOHEADER, V2 to V5 and OS/2 2.x
// headers; bit-field masks on 16 and 32 bits, 5-5-5 and 8-8-8 without). On
// failure returns a null image and sets *error (Russian, for the user; error
// may be null). RLE-compressed files are refused, as is anything beyond 64
// megapixels. The image comes back as:
//   1 bit: Format_Mono with the file's two colours;
//   4, 8 bits: Format_Indexed8 (palette entries the file lacks are black);
//   16 bits with the masks 0xF800/0x07E0/0x001F: Format_RGB16, the very values;
//   other 16, 24, 32 bits: Format_RGB32, fields shorter than 8 bits widened so
//   that their top value is 255; any alpha is ignored.
QImage readBmp(const QByteArray& bytes, QString* error);

// The writers give BITMAPINFOHEADER files, bottom-up, rows padded to 4 bytes,
// and an empty array for a null image.
//
// A 1-bit bitmap with a two-entry palette. A Format_Mono/MonoLSB image keeps its
// own two colours; any other image is written with palette (white, black), every
// pixel that is not pure white becoming black.
QByteArray writeBmp1(const QImage& image);
// A 16-bit bitmap with the bit-field masks 0xF800, 0x07E0, 0x001F (RGB 5-6-5).
// A Format_RGB16 image is stored as it is; others keep the top 5, 6 and 5 bits
// of red, green and blue.
QByteArray writeBmp16(const QImage& image);
// A 24-bit bitmap.
QByteArray writeBmp24(const QImage& image);

} // namespace morvi
