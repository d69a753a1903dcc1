#pragma once
// The quadrilaterals of the bands. The band routine (Renderer::lineit) fills a
// solid band on a polygonal outline as quadrilaterals in mm (fillQuadMm) and a
// solid round band as filled ellipses; a picture band is the union of its ink
// cells, each the pixels fillQuadPx fills, gathered in a mask (band_mask.h)
// and painted once. The editor's frame sample fills its polygon itself.
#include "model/seal_state.h"
#include "render/geometry.h"

#include <QImage>
#include <cstdint>

namespace morvi {

// Fills the quadrilateral with the four pixel corners in the order given, in
// `colour` (brush and one-pixel pen of that colour, no antialiasing). Corners
// anywhere in the int32 range are clipped to the canvas.
void fillQuadPx(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                int32_t y4, QImage& canvas, TColor colour);

// The pixel of a point given in mm for a band drawn around the centre pixel
// (halfW, halfH): (halfW + mmtop(span, x), halfH + mmtop(span, y)) with
// span = 2 * min(halfW, halfH), saturated to the int32 range.
QPoint bandPixel(const SealState& s, PointMm p, int32_t halfW, int32_t halfH);

// Fills the quadrilateral whose corners, in mm, are converted by bandPixel, in
// the order given.
void fillQuadMm(QImage& canvas, TColor colour, const SealState& s, PointMm p1, PointMm p2,
                PointMm p3, PointMm p4, int32_t halfW, int32_t halfH);

} // namespace morvi
