#pragma once
// One-colour masks: every picture loaded for the frame pattern, a ring's
// underline pattern or a centre-picture slot (and the default coat of arms) is
// reduced to one colour on white before the renderer uses it.
#include "platform/colour.h"

#include <QImage>
#include <cstdint>

namespace morvi {

// A bitmap of the source's size, white, with `colour` wherever the source pixel
// has a red, green or blue channel at or below `threshold` (alpha is ignored).
// With 128, pure red, pure blue and yellow are ink and light grey (200, 200, 200)
// is not; with 255 every pixel is ink. The result has `format`; a one-bit
// result gets the palette (white, black), and `colour` becomes the nearer of the
// two in it. A null or empty source gives a null (0 x 0) image.
QImage uncolor(const QImage& source, uint8_t threshold, TColor colour,
               QImage::Format format = QImage::Format_Mono);

} // namespace morvi
