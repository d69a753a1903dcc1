#pragma once
// Filled quadrilaterals, the cells of the bands: the band routine
// (Renderer::lineit) and the picture bands draw every band with them. Nothing
// else does; the editor's frame sample fills its polygon itself.
#include "model/seal_state.h"
#include "render/geometry.h"

#include <QImage>
#include <cstdint>

namespace morvi {

// Fills the quadrilateral with the four pixel corners in the order given, in
// `colour` (brush and one-pixel pen of that colour, no antialiasing). Corners
// anywhere in the int32 range are clipped to the canvas. (The program's `poly2`.)
void fillQuadPx(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                int32_t y4, QImage& canvas, TColor colour);

// The pixel of a point given in mm for a band drawn around the centre pixel
// (halfW, halfH): (halfW + mmtop(span, x), halfH + mmtop(span, y)) with
// span = 2 * min(halfW, halfH), saturated to the int32 range.
QPoint bandPixel(const SealState& s, PointMm p, int32_t halfW, int32_t halfH);

// Fills the quadrilateral whose corners, in mm, are converted by bandPixel, in
// the order given. (The program's `poly`.)
void fillQuadMm(QImage& canvas, TColor colour, const SealState& s, PointMm p1, PointMm p2,
                PointMm p3, PointMm p4, int32_t halfW, int32_t halfH);

} // namespace morvi
