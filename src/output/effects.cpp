#include "output/effects.h"

#include "output/final_pixels.h"
#include "platform/raster.h"
#include "platform/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace morvi {

namespace {

uint16_t* row16(uchar* bits, qsizetype bytesPerLine, int32_t y) {
    return reinterpret_cast<uint16_t*>(bits + y * bytesPerLine);
}

// Cosine and sine of every whole degree from -360 to 360.
struct DegreeTable {
    std::array<double, 721> cosine{}, sine{};
    DegreeTable() {
        for (int32_t k = -360; k <= 360; ++k) {
            const double t = k * std::numbers::pi / 180;
            cosine[static_cast<size_t>(k + 360)] = std::cos(t);
            sine[static_cast<size_t>(k + 360)] = std::sin(t);
        }
    }
};

const DegreeTable& degreeTable() {
    static const DegreeTable table;
    return table;
}

// An ink pixel of the bitmap before the rotation.
struct InkPixel {
    int32_t y;
    uint16_t colour;
    bool rightMatch; // the pixel to its right has the same colour
};

// The ink pixels column by column, each column top to bottom: the order in
// which the rotation visits them. Listed by a counting sort over two row-major
// passes, as reading a row-major bitmap column by column is slow, and kept
// apart from the bitmap, so that the rotation needs no copy of it.
struct InkColumns {
    std::vector<int32_t> end; // the ink of column x is pixels[end[x] .. end[x + 1] - 1]
    std::vector<InkPixel> pixels;
};

InkColumns inkByColumn(const QImage& bitmap) {
    const int32_t w = bitmap.width(), h = bitmap.height();
    const uchar* bits = bitmap.constBits();
    const qsizetype line = bitmap.bytesPerLine();
    const auto row = [&](int32_t y) { return reinterpret_cast<const uint16_t*>(bits + y * line); };
    InkColumns ink;
    ink.end.assign(static_cast<size_t>(w) + 1, 0);
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* r = row(y);
        for (int32_t x = 0; x < w; ++x) ink.end[static_cast<size_t>(x) + 1] += r[x] != kWhite16;
    }
    for (size_t x = 1; x < ink.end.size(); ++x) ink.end[x] += ink.end[x - 1];
    ink.pixels.resize(static_cast<size_t>(ink.end.back()));
    std::vector<int32_t> next(ink.end.begin(), ink.end.end() - 1);
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* r = row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (r[x] == kWhite16) continue;
            const bool rightMatch = x + 1 < w && r[x + 1] == r[x];
            ink.pixels[static_cast<size_t>(next[static_cast<size_t>(x)]++)] = {y, r[x], rightMatch};
        }
    }
    return ink;
}

} // namespace

void rotateSeal(QImage& bitmap, int32_t angleDeg, bool smear, RandomGenerator& random,
                Progress& progress) {
    const int32_t angle = std::clamp(angleDeg, -360, 360);
    if (bitmap.isNull() || angle == 0) return;
    ensureFinalFormat(bitmap);

    const int32_t w = bitmap.width(), h = bitmap.height();
    const int32_t c = w / 2; // the bitmap is square: one centre for both axes
    const InkColumns ink = inkByColumn(bitmap);
    raster::fillWhite(bitmap);
    uchar* bits = bitmap.bits();
    const qsizetype line = bitmap.bytesPerLine();

    const DegreeTable& table = degreeTable();
    const auto put = [&](int32_t x, int32_t y, uint16_t colour) {
        if (x >= 0 && x < w && y >= 0 && y < h) row16(bits, line, y)[x] = colour;
    };
    const auto place = [&](int32_t x, const InkPixel& p, int32_t k) {
        const double cs = table.cosine[static_cast<size_t>(k + 360)];
        const double sn = table.sine[static_cast<size_t>(k + 360)];
        const double dx = x - c, dy = p.y - c;
        const int32_t nx = roundHalfEven(dx * cs - dy * sn) + c;
        const int32_t ny = roundHalfEven(dy * cs + dx * sn) + c;
        if (p.rightMatch) put(nx + 1, ny, p.colour);
        put(nx, ny, p.colour);
    };

    // The trail: angle k is drawn when Random(1000) < 1000 (k / angle)^4,
    // compared exactly as r angle^4 < 1000 k^4.
    const int32_t step = angle > 0 ? 1 : -1;
    const int64_t angle4 = int64_t{angle} * angle * angle * angle;
    std::array<int64_t, 361> threshold{};
    for (int64_t k = 1; k <= 360; ++k) threshold[static_cast<size_t>(k)] = 1000 * k * k * k * k;

    progress.start(QStringLiteral("Поворот печати: "), int64_t{w} * h);
    for (int32_t x = 0; x < w; ++x) {
        const int64_t columnStart = int64_t{x} * h;
        for (int32_t i = ink.end[static_cast<size_t>(x)]; i < ink.end[static_cast<size_t>(x) + 1];
             ++i) {
            const InkPixel& p = ink.pixels[static_cast<size_t>(i)];
            progress.advanceTo(columnStart + p.y + 1); // the white pixels above count as visited
            if (!smear) {
                place(x, p, angle);
                continue;
            }
            for (int32_t k = step;; k += step) {
                const int64_t r = random.next(1000);
                if (r * angle4 < threshold[static_cast<size_t>(k * step)]) place(x, p, k);
                if (k == angle) break;
            }
        }
        progress.advanceTo(columnStart + h);
    }
}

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
