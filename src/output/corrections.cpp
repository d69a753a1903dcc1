#include "output/corrections.h"

#include "output/final_pixels.h"
#include "platform/raster.h"
#include "platform/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace morvi {

namespace {

// v + Round(sqrt(r) (target - v) / 100); 64 bits, since the target may lie far
// outside the bitmap (a mouse position dragged off the viewer).
int32_t pullToward(int32_t v, int32_t target, int32_t r) {
    const double moved = std::sqrt(static_cast<double>(r)) * (int64_t{target} - v) / 100;
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{v} + roundHalfEvenClamped(moved), INT32_MIN, INT32_MAX));
}

// The colour of a stored 5-6-5 value, each field widened by repeating its top bits.
TColor colourOf16(uint16_t v) {
    const int r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return makeTColor((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

QString correctionPrefix(bool blur) {
    return blur ? QStringLiteral("Размытие: ") : QStringLiteral("Неточность: ");
}

} // namespace

QPoint correctionEnd(int32_t tx, int32_t ty, int32_t maxX, int32_t maxY, RandomGenerator& random) {
    const bool allowed[4] = {ty != 0, ty != maxY, tx != 0, tx != maxX};
    if (!allowed[0] && !allowed[1] && !allowed[2] && !allowed[3]) return {tx, ty};
    int32_t side = 0;
    do side = random.next(40) / 10;
    while (!allowed[side]);

    int32_t x = 0, y = 0;
    switch (side) {
    case 0:
        x = random.next(maxX + 1), y = 0;
        break;
    case 1:
        x = random.next(maxX + 1), y = maxY;
        break;
    case 2:
        x = 0, y = random.next(maxY + 1);
        break;
    default:
        x = maxX, y = random.next(maxY + 1);
        break;
    }
    x = pullToward(x, tx, random.next(10000));
    y = pullToward(y, ty, random.next(10000));
    return {x, y};
}

void smearLine(QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tolerance,
               TColor& inkColour) {
    if (bitmap.isNull()) return;
    ensureFinalFormat(bitmap);
    const int32_t maxX = bitmap.width() - 1, maxY = bitmap.height() - 1;
    x1 = std::clamp(x1, 0, maxX), x2 = std::clamp(x2, 0, maxX);
    y1 = std::clamp(y1, 0, maxY), y2 = std::clamp(y2, 0, maxY);

    uchar* bits = bitmap.bits();
    const qsizetype line = bitmap.bytesPerLine();
    uint16_t prev = kWhite16;
    uint16_t paint = 0;
    bool dragged = false;
    int32_t remaining = 0;
    const auto visit = [&](int32_t x, int32_t y) {
        uint16_t& px = reinterpret_cast<uint16_t*>(bits + y * line)[x];
        const uint16_t cur = px;
        if (cur == kWhite16 && prev != kWhite16) {
            paint = prev;
            dragged = true;
            remaining = tolerance;
        }
        if (remaining > 0) px = paint;
        // Bounded below so that a line of any length cannot overflow it.
        if (remaining > INT32_MIN) --remaining;
        prev = cur;
    };

    // One Bresenham walk along the longer axis (a), stepping across (b): a
    // steep line is walked along y toward the larger y, a flat one along x
    // toward the larger x.
    const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
    int32_t a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    int32_t a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
    if (a1 > a2) std::swap(a1, a2), std::swap(b1, b2);
    const int32_t sb = b2 > b1 ? 1 : -1;
    const int32_t da = a2 - a1, db = std::abs(b2 - b1);
    int32_t e = 2 * db - da;
    int32_t b = b1;
    const auto visitAt = [&](int32_t a) { steep ? visit(b, a) : visit(a, b); };
    visitAt(a1);
    for (int32_t a = a1 + 1; a <= a2; ++a) {
        if (e >= 0) {
            b += sb;
            e += 2 * (db - da);
        } else {
            e += 2 * db;
        }
        visitAt(a);
    }
    if (dragged) inkColour = colourOf16(paint);
}

void correctionLine(QImage& bitmap, int32_t tx, int32_t ty, const CorrectionLines& lines,
                    TColor& inkColour, RandomGenerator& random) {
    const int32_t maxX = bitmap.width() - 1, maxY = bitmap.height() - 1;
    const QPoint p1 = correctionEnd(tx, ty, maxX, maxY, random);
    const QPoint p2 = correctionEnd(tx, ty, maxX, maxY, random);
    if (lines.blur)
        smearLine(bitmap, p1.x(), p1.y(), p2.x(), p2.y(), lines.tolerance, inkColour);
    else
        raster::drawLine(bitmap, p1, p2, kWhite);
}

void correctionToward(QImage& bitmap, int32_t tx, int32_t ty, int32_t count,
                      const CorrectionLines& lines, TColor& inkColour, RandomGenerator& random,
                      Progress& progress) {
    if (bitmap.isNull()) return;
    progress.start(correctionPrefix(lines.blur), count);
    for (int32_t k = 1; k <= count; ++k) {
        correctionLine(bitmap, tx, ty, lines, inkColour, random);
        progress.step();
    }
}

void correctionAlongPath(QImage& bitmap, std::span<const QPoint> path, int32_t count,
                         const CorrectionLines& lines, TColor& inkColour, RandomGenerator& random,
                         Progress& progress) {
    if (bitmap.isNull() || path.empty()) return;
    progress.start(correctionPrefix(lines.blur), count);
    const auto size = static_cast<int32_t>(std::min<size_t>(path.size(), INT32_MAX));
    for (int32_t k = 1; k <= count; ++k) {
        const QPoint target = path[static_cast<size_t>(random.next(size))];
        correctionLine(bitmap, target.x(), target.y(), lines, inkColour, random);
        progress.step();
    }
}

AutoCorrectionTargets autoCorrectionTargets(int32_t w, int32_t h, RandomGenerator& random) {
    int32_t bx = 1, by = 1;
    do {
        bx = random.next(3);
        by = random.next(3);
    } while (bx == 1 && by == 1);
    return {{w * bx / 2, h * by / 2}, {w * (2 - bx) / 2, h * (2 - by) / 2}};
}

bool floodFill(QImage& bitmap, int32_t x, int32_t y, TColor fill) {
    const std::optional<TColor> surface = raster::pixel(bitmap, x, y);
    if (!surface) return false;
    return raster::floodFillSurface(bitmap, x, y, *surface, fill);
}

} // namespace morvi
