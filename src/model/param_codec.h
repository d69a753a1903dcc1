#pragma once
// The parameter file (.m80) as bytes: the seal design in one fixed binary field
// order, little-endian, with no signature. Rows in order:
//   1  sideCount N (int32)               13  18 model values (int32; the first
//   2  outlineSides[0..N+4], 32 bytes each     four one-byte values in the low byte)
//   3  5 centre pictures   } blobs:       14  11 model flags (1 byte; set iff 1)
//   4  50 underline patterns } int32      15  20 model values (double)
//   5-7 3 rich texts (RTF)  } length+bytes 16-23 centre-picture slots 1..5
//   8  44 control texts (length byte mod 256, CP1251 characters)
//   9  14 check boxes, 10  37 pressed buttons (1 byte each; set iff 1)
//   11 61 control values (int32)         24  frameStyle (16 bytes)
//   12 50 TTextRing records of 72 bytes
// Bytes after row 24 are ignored.
//
// Reading takes untrusted bytes and checks the whole file before it returns a
// record, so a refused file changes nothing: 0 <= N <= 996; every blob at most
// 15,000,000 bytes and inside the file; every picture a readable, non-empty
// bitmap; every text a readable RTF document; no row cut short; every double
// finite; and the values that select a table entry within their tables (star
// kinds 1..17, selectedRing 1..50, selectedPicture 1..5), the picture counts and
// the character width and height percentages at least 1 - limits the editor
// keeps for every value it stores, without which drawing would index or divide
// out of range.
#include "model/param_record.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace morvi {

constexpr int32_t kMaxBlobBytes = 15000000;

// The largest file the layout can describe; bytes beyond it are never read.
constexpr qint64 kMaxParameterFileBytes =
    4 + qint64{32} * (kMaxStoredSides + kExtraStoredSides)           // rows 1, 2
    + qint64{kCentrePicCount + kRingCount + 3} * (4 + kMaxBlobBytes) // rows 3..7
    + qint64{kControlTextCount} * (1 + 255)                          // row 8
    + kStoredCheckBoxes + 2 + kStoredSpeedButtons + 61 * 4           // rows 9..11
    + qint64{kRingCount} * 72 + 18 * 4 + 11 + 20 * 8                 // rows 12..15
    + kCentrePicCount * (8 + 8 + 4 + 4 + 4 + 4 + 1 + 1)              // rows 16..23
    + 16;                                                            // row 24

// The file for a record. Pictures in a one-bit format are written as one-bit
// bitmaps, 16-bit ones (RGB16) as 16-bit, others as 24-bit; a null picture is
// written as a white 1 x 1 one-bit bitmap so that the file stays readable.
// outlineSides supplies N + 5 records (missing ones are written as zero); N must
// be 0..996 for the file to be readable.
// Control texts are written in CP1251 (a character outside it as "?").
QByteArray writeParameterFile(const ParameterRecord& record);

// Reads a whole file. On failure returns nothing and sets *error (when given) to
// one message naming `fileName`: "Файл «name» повреждён: <what is wrong>".
std::optional<ParameterRecord> readParameterFile(const QByteArray& bytes, const QString& fileName,
                                                 QString* error);
// The same, with only what is wrong in *fault (no file name, no full stop).
std::optional<ParameterRecord> parseParameterFile(const QByteArray& bytes, QString* fault);

} // namespace morvi
