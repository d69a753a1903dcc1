#pragma once
// The sheet thumbnail's arithmetic: its size in the sheet's proportions, where
// the crosshair stands for the seal's place, and the place a click sets.
// Sheet sizes and places are centimetres; thumbnail values are pixels.
#include <QPoint>
#include <QPointF>
#include <QSize>

namespace morvi {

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
