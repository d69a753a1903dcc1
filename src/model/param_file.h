#pragma once
// The parameter file (.m80): the seal design in one fixed binary field order,
// little-endian, with no signature. Rows in order:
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
#include "model/seal_state.h"
#include "model/stored_render_values.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace morvi {

constexpr int32_t kMaxBlobBytes = 15000000;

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

// The same for files on disk. Reading takes at most as many bytes as the largest
// file can hold, so a huge file is not loaded whole. Errors name the file.
std::optional<ParameterRecord> loadParameterFile(const QString& path, QString* error);
// Refuses, before touching the file, a record whose file readParameterFile would
// refuse (N outside 0..996, a blob longer than kMaxBlobBytes, a picture too large
// to decode, ...); the message names the file and what is wrong.
bool saveParameterFile(const QString& path, const ParameterRecord& record, QString* error);

// The record of a design: the model rows from `state` and `render`, the control
// rows as the editor's controls would show that state after they have been set
// from it (the selected ring's and picture slot's values, the typing formats of
// the texts, canonical number texts in the user's locale). Click counters of
// the 0.1 steppers, the outline tool buttons and the container panels' colours
// have no home in the model; they get their start-up values. A pathLength beyond
// the double range is stored as 0 (it has no effect when read). The editor, which
// knows its controls, may overwrite any control field before writing.
ParameterRecord recordFromState(const SealState& state, const StoredRenderValues& render);

// Applies a record that readParameterFile accepted: every model row (outline,
// pictures, rings, values, flags, slots, frameStyle; outline elements beyond
// N + 4 keep what they held) except minimalMargin, which follows its check box
// (CheckBox3) as the ring layout does, the renderer's four stored values, and the
// control-held settings of SealState::controls that the file stores (the three
// texts, the picture frame and corner-star boxes, angle quotes, brightness, ink
// bars, resolution, zoom and preview buttons, rotation, correction lines and
// tolerance), each brought into its control's range. Settings the file does not
// store (frame pattern, sub-picture, ...) stay as they were.
//
// What the editor must still do after this, as its controls' handlers would:
// show the record's control texts, check boxes, button states and positions in
// its controls without letting their handlers write back into the model (the
// model rows win); convert straight quotes in the three texts when "Угловые
// кавычки" is ticked; put each editor's caret at character 30000 or at the end;
// refresh the page of ring selectedRing and of picture slot selectedPicture, the
// frame sample, the outline editor and the shape page (keeping the file's
// polyline fields and corner count), Edit12, and enable Edit6/Edit7 unless the
// outline is a polyline; then arm the redraw delay.
void applyRecordToState(const ParameterRecord& record, SealState& state,
                        StoredRenderValues& render);

} // namespace morvi
