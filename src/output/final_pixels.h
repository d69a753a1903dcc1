#pragma once
// What the effects share about the final bitmap's pixels: 16 bits, 5-6-5.
#include "platform/raster.h"

#include <QImage>
#include <cstdint>

namespace morvi {

// White in the final bitmap's pixel format.
constexpr uint16_t kWhite16 = 0xFFFF;

// Brings a bitmap into the final format, so effects can walk its 16-bit rows.
inline void ensureFinalFormat(QImage& bitmap) {
    if (bitmap.format() != raster::kFinalBitmapFormat)
        bitmap = bitmap.convertToFormat(raster::kFinalBitmapFormat);
}

} // namespace morvi
