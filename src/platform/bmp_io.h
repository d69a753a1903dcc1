#pragma once
// Windows bitmap files (.bmp), read from and written to bytes. Reading takes
// untrusted input: any bytes give an image or an error message, never a crash.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace morvi {

class ImageBandSink;

// Whether run-length-compressed files (RLE8 on 8 bits, RLE4 on 4 bits per
// pixel) are decoded or refused.
enum class BmpRunLength { Refused, Decoded };

// Reads a Windows bitmap (1, 4, 8, 16, 24, 32 bits per pixel, bottom-up or
// top-down; OS/2 core, BITMAPINFOHEADER, V2 to V5 and OS/2 2.x headers;
// bit-field masks on 16 and 32 bits, 5-5-5 and 8-8-8 without). On failure
// returns a null image and sets *error (Russian, for the user; error may be
// null). RLE-compressed files are refused unless `runLength` says otherwise,
// as is anything beyond 64 megapixels. The image comes back as:
//   1 bit: Format_Mono with the file's two colours;
//   4, 8 bits (compressed or not): Format_Indexed8 (palette entries the file
//   lacks are black; pixels a compressed file skips hold entry 0);
//   16 bits with the masks 0xF800/0x07E0/0x001F: Format_RGB16, the very values;
//   other 16, 24, 32 bits: Format_RGB32, fields shorter than 8 bits widened so
//   that their top value is 255; any alpha is ignored.
QImage readBmp(const QByteArray& bytes, QString* error,
               BmpRunLength runLength = BmpRunLength::Refused);

// The same reading for a file too large to hold whole: the headers first, from
// the file's first bytes, then the pixel rows a band at a time, straight from
// the file. Every picture readBmp reads comes out the same, band by band.
class BmpBands {
  public:
    // The headers and the palette lie within this many first bytes of a file.
    static constexpr int kHeadBytes = 2048;

    BmpBands();
    ~BmpBands();

    // head: the file's first min(fileSize, kHeadBytes) bytes (more do no harm).
    // Every offset is checked against fileSize. False and *error as readBmp.
    bool readHeaders(QByteArrayView head, int64_t fileSize, BmpRunLength runLength, QString* error);
    QSize size() const;
    bool runLength() const;
    // An image of the picture's width and format (palette and resolution set),
    // `rows` rows high; null when the memory is refused.
    QImage makeImage(int rows) const;

    // Uncompressed files: the stored bytes of picture rows top..top + count - 1
    // are one piece of the file (in reverse order for a bottom-up file), at
    // rowsOffset, rowsBytes long; decodeRows turns them into rows 0..count - 1
    // of `band` (from makeImage, at least `count` rows).
    int64_t rowsOffset(int top, int count) const;
    int64_t rowsBytes(int count) const;
    void decodeRows(const uchar* bytes, int count, QImage& band) const;

    // Run-length files: the whole picture from the whole file, handed to
    // `sink` (begun with size()) a band of rows at a time, from the bottom of
    // the picture up, as the stream stores it; never held whole. False and
    // *error when the compressed data is damaged or cut short, or memory for a
    // band is refused; the sink may have taken bands by then.
    bool decodeRunLength(QByteArrayView file, ImageBandSink& sink, QString* error) const;

  private:
    struct Layout;
    std::unique_ptr<Layout> layout_;
};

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
