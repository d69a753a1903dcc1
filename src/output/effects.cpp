#include "output/effects.h"

#include "output/final_pixels.h"
#include "platform/raster.h"

#include <utility>

namespace morvi {

namespace {

uint16_t* row16(uchar* bits, qsizetype bytesPerLine, int32_t y) {
    return reinterpret_cast<uint16_t*>(bits + y * bytesPerLine);
}

} // namespace

void negativeSeal(QImage& bitmap, Progress& progress) {
    if (bitmap.isNull()) return;
    ensureFinalFormat(bitmap);
    const int32_t w = bitmap.width(), h = bitmap.height();
    uchar* bits = bitmap.bits();
    const qsizetype line = bitmap.bytesPerLine();
    progress.start(QStringLiteral("Негатив: "), int64_t{w} * h);
    // 255 - v of a channel widened from 5 or 6 bits is the complement of those
    // bits widened: complementing the 16 stored bits is the exact negative.
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* row = row16(bits, line, y);
        for (int32_t x = 0; x < w; ++x) {
            progress.step();
            row[x] = static_cast<uint16_t>(~row[x]);
        }
    }
}

void mirrorSeal(QImage& bitmap, Progress& progress) {
    if (bitmap.isNull()) return;
    ensureFinalFormat(bitmap);
    const int32_t w = bitmap.width(), h = bitmap.height();
    uchar* bits = bitmap.bits();
    const qsizetype line = bitmap.bytesPerLine();
    progress.start(QStringLiteral("Зеркало: "), int64_t{w / 2} * h);
    // Each exchange is independent of the others, so rows may go first.
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* row = row16(bits, line, y);
        for (int32_t b = 1; b <= w / 2; ++b) {
            progress.step();
            std::swap(row[b], row[w - b]);
        }
    }
}

} // namespace morvi
