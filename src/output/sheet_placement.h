#pragma once
// The sheet thumbnail's arithmetic: its size in the sheet's proportions, where
// the crosshair stands for the seal's place, and the place a click sets; and
// the sheet and place that printing and the document take from a design.
// Sheet sizes and places are centimetres; thumbnail values are pixels.
#include "model/seal_state.h"

#include <QPoint>
#include <QPointF>
#include <QSize>

namespace morvi {

// The longest length a sheet side, a place or the seal is taken at, cm. Beyond
// it lies no paper: PDF pages end at 508 cm.
constexpr double kMaxSheetLengthCm = 500.0;

// A design's sheet and its seal, bounded as the sheet fields bound them: each
// side of the sheet at least 1 cm, the place at least 0, the seal at least
// 1 mm, a value that is no number taking its lower bound; and none longer than
// kMaxSheetLengthCm. Printing and the document both take these, so they agree
// on every design, a damaged one too.
struct BoundedSheet {
    double widthCm = 1;
    double heightCm = 1;
    double xCm = 0; // the seal's centre from the sheet's left edge
    double yCm = 0; // and from its top edge
    double sealMm = 1;
};
BoundedSheet boundedSheetOf(const SealState& state);

// The longer side gets kThumbnailSidePx pixels, the other its share, rounded
// (a square sheet gets both). widthCm and heightCm are at least 1.
constexpr int kThumbnailSidePx = 97;
QSize thumbnailSize(double widthCm, double heightCm);

// The crosshair's pixel: the thumbnail's size times the place over the sheet.
QPoint crosshairPixel(QSize thumbnail, double widthCm, double heightCm, double xCm, double yCm);

// The place a click at the thumbnail's pixel sets: the pixel over the size
// minus one, so the last pixel column or row gives the sheet's full width or
// height; rounded to hundredths. A thumbnail one pixel wide (or high) sets 0.
QPointF clickedPlace(QPoint pixel, QSize thumbnail, double widthCm, double heightCm);

} // namespace morvi
