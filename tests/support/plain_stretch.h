#pragma once
// The plain stretched copy and mask stamp, written from their definitions as
// the oracle for the raster's own (raster::stretchBlt, raster::stampMask).
// Pixel (i, j) of a picture stretched to w x h is the AND of the colours of the
// source pixels it takes: columns i * width / w up to (i + 1) * width / w, at
// least one, and rows likewise. Computed one destination row at a time from
// the source rows it takes, so a tall or wide picture costs its own pixels and
// not its pixels times the destination's width.
#include "platform/colour.h"
#include "platform/raster.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvi::testing_support {

// The source pixels lo..hi - 1 that destination pixel i of n takes along an
// axis of `length` source pixels.
struct TakenPixels {
    int64_t lo, hi;
    bool operator==(const TakenPixels&) const = default;
};
inline TakenPixels takenPixels(int64_t i, int64_t n, int64_t length) {
    const int64_t lo = i * length / n;
    return {lo, std::max((i + 1) * length / n, lo + 1)};
}

// ANDs into columns[x] the straight 32-bit colour of pixel (x, y) of `source`
// for every row y in [y0, y1). Qt converts the pixels, a block of about a
// million at a time.
inline void andRows(const QImage& source, int64_t y0, int64_t y1, std::vector<QRgb>& columns) {
    constexpr int kBlockPixels = 1 << 20;
    const int width = source.width();
    const int blockWidth = std::min(width, kBlockPixels);
    const int blockRows = std::max(1, kBlockPixels / blockWidth);
    QRgb* const into = columns.data();
    for (int64_t y = y0; y < y1; y += blockRows)
        for (int x0 = 0; x0 < width; x0 += blockWidth) {
            const int rows = static_cast<int>(std::min<int64_t>(blockRows, y1 - y));
            const int cols = std::min(blockWidth, width - x0);
            const QImage block = source.copy(x0, static_cast<int>(y), cols, rows)
                                     .convertToFormat(QImage::Format_ARGB32);
            for (int r = 0; r < rows; ++r) {
                const auto* line = reinterpret_cast<const QRgb*>(block.constScanLine(r));
                for (int c = 0; c < cols; ++c) into[x0 + c] &= line[c];
            }
        }
}

// The part `part` (inside 0, 0, w, h) of `source` stretched to w x h, in
// Format_RGB32.
inline QImage plainStretch(const QImage& source, int64_t w, int64_t h, const QRect& part) {
    QImage out(part.size(), QImage::Format_RGB32);
    // Each source column ANDed over the rows that the destination row takes.
    std::vector<QRgb> columns(static_cast<size_t>(source.width()));
    TakenPixels rowsDone{-1, -1};
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const TakenPixels rows = takenPixels(part.top() + y, h, source.height());
        if (rows == rowsDone) {
            std::copy_n(reinterpret_cast<const QRgb*>(out.constScanLine(y - 1)), part.width(),
                        line);
            continue;
        }
        std::fill(columns.begin(), columns.end(), 0xFFFFFFFFu);
        andRows(source, rows.lo, rows.hi, columns);
        const QRgb* const column = columns.data();
        for (int x = 0; x < part.width(); ++x) {
            const TakenPixels cols = takenPixels(part.left() + x, w, source.width());
            QRgb v = 0xFFFFFFFFu;
            for (int64_t sx = cols.lo; sx < cols.hi; ++sx) v &= column[sx];
            line[x] = v;
        }
        rowsDone = rows;
    }
    return out;
}

// What stampMask's header says it does, step by step: a white field of the
// clip's size, the mask stretched onto maskRect of it by AND, the colour ORed
// over it, the field ANDed onto dst. maskRect must not be mirrored.
inline void plainStamp(QImage& dst, const raster::RectPx& clip, const QImage& mask,
                       const raster::RectPx& maskRect, TColor colour) {
    const int w = clip.right - clip.left, h = clip.bottom - clip.top;
    QImage field(w, h, QImage::Format_RGB32);
    field.fill(0xFFFFFFFFu);
    const int64_t maskW = int64_t{maskRect.right} - maskRect.left;
    const int64_t maskH = int64_t{maskRect.bottom} - maskRect.top;
    const QRect shown = QRect(0, 0, w, h)
                            .intersected(QRect(maskRect.left, maskRect.top, static_cast<int>(maskW),
                                               static_cast<int>(maskH)));
    if (!mask.isNull() && !shown.isEmpty()) {
        const QImage part =
            plainStretch(mask, maskW, maskH, shown.translated(-maskRect.left, -maskRect.top));
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                auto* px = reinterpret_cast<QRgb*>(field.scanLine(shown.top() + y)) + shown.left();
                px[x] &= part.pixel(x, y);
            }
    }
    const QRgb ink = toQRgb(colour);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(field.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] |= ink;
    }
    raster::stretchBlt(dst, clip, field, {0, 0, w, h}, raster::Rop::SrcAnd);
}

} // namespace morvi::testing_support
