#include "render/band_mask.h"

#include "platform/polygon_scan.h"
#include "platform/raster.h"

#include <algorithm>
#include <cmath>

namespace morvi::bands {

namespace {

// The pixels of a small cell, gathered in a 4 x 4 square.
struct SquareSink {
    uint16_t pixels = 0;
    void pixel(int32_t x, int32_t y) { pixels |= static_cast<uint16_t>(1u << (4 * y + x)); }
    void span(int32_t y, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x <= x1; ++x) pixel(x, y);
    }
};

} // namespace

BandMask::BandMask(int32_t width, int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), words_((width_ + 63) / 64),
      bits_(static_cast<size_t>(words_) * static_cast<size_t>(height_), 0) {}

const std::vector<uint16_t>& BandMask::smallCells() {
    // A cell's pixels do not change when it moves by whole pixels (its edges
    // cross a row at a multiple of a third of a pixel or less, far from any
    // rounding), so each placement is filled once, in a square of its own.
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> t(1u << 16);
        for (uint32_t key = 0; key < t.size(); ++key) {
            const auto corner = [&](int k) {
                const uint32_t bits = key >> (4 * k);
                return QPoint(static_cast<int>(bits & 3u), static_cast<int>((bits >> 2) & 3u));
            };
            const QPoint corners[] = {corner(0), corner(1), corner(2), corner(3)};
            SquareSink sink;
            raster::scanPolygon(corners, 4, 4, sink);
            t[key] = sink.pixels;
        }
        return t;
    }();
    return table;
}

void BandMask::span(int32_t y, int32_t x0, int32_t x1) {
    uint64_t* r = row(y);
    const int32_t w0 = x0 >> 6, w1 = x1 >> 6;
    const uint64_t first = ~uint64_t{0} << (x0 & 63);
    const uint64_t last = ~uint64_t{0} >> (63 - (x1 & 63));
    if (w0 == w1) {
        r[w0] |= first & last;
        return;
    }
    r[w0] |= first;
    for (int32_t w = w0 + 1; w < w1; ++w) r[w] = ~uint64_t{0};
    r[w1] |= last;
}

void BandMask::fillLarge(QPoint a, QPoint b, QPoint c, QPoint d) {
    // A cell lies in the box of its corners: where a band folds over itself,
    // most cells land on pixels set already, which a look at that box finds
    // for less than the fill costs.
    const int32_t left = std::min(std::min(a.x(), b.x()), std::min(c.x(), d.x()));
    const int32_t right = std::max(std::max(a.x(), b.x()), std::max(c.x(), d.x()));
    const int32_t top = std::min(std::min(a.y(), b.y()), std::min(c.y(), d.y()));
    const int32_t bottom = std::max(std::max(a.y(), b.y()), std::max(c.y(), d.y()));
    // (For a cell up to four words wide, the look costs less than the fill,
    // which divides for every row.)
    const int32_t x0 = std::max(left, 0), x1 = std::min(right, width_ - 1);
    const int32_t y0 = std::max(top, 0), y1 = std::min(bottom, height_ - 1);
    if (x0 > x1 || y0 > y1) return; // nothing of it on the mask
    if (x1 - x0 < 192 && allSet(x0, x1, y0, y1)) return;
    const QPoint corners[] = {a, b, c, d};
    raster::scanPolygon(corners, width_, height_, *this);
}

void BandMask::fillSweep(std::span<const std::array<QPoint, 4>> cells) {
    struct Extent {
        int64_t low, high;
        size_t cell;
    };
    std::vector<Extent> byLow, byHigh;
    for (size_t k = 0; k < cells.size(); ++k) {
        int64_t low = INT64_MAX, high = INT64_MIN;
        for (const QPoint& p : cells[k])
            low = std::min<int64_t>(low, p.x()), high = std::max<int64_t>(high, p.x());
        byLow.push_back({low, high, k});
    }
    byHigh = byLow;
    std::sort(byLow.begin(), byLow.end(),
              [](const Extent& a, const Extent& b) { return a.low < b.low; });
    std::sort(byHigh.begin(), byHigh.end(),
              [](const Extent& a, const Extent& b) { return a.high > b.high; });
    // A cell's run in a row, unclipped.
    struct Run {
        int64_t low = INT64_MAX, high = INT64_MIN;
        void span(int32_t, int32_t x0, int32_t x1) {
            low = std::min<int64_t>(low, x0), high = std::max<int64_t>(high, x1);
        }
        void pixel(int32_t x, int32_t) { span(0, x, x); }
    };
    const auto runOf = [&](size_t k, int32_t y) {
        Run run;
        raster::scanPolygonRow(cells[k], y, INT32_MIN, INT32_MAX, run);
        return run;
    };
    for (int32_t y = 0; y < height_; ++y) {
        // A cell's pixels lie within its corners' columns: the least run is
        // among the cells that reach furthest left, the greatest among those
        // that reach furthest right.
        int64_t low = INT64_MAX, high = INT64_MIN;
        for (const Extent& e : byLow) {
            if (e.low >= low) break;
            low = std::min(low, runOf(e.cell, y).low);
        }
        for (const Extent& e : byHigh) {
            if (e.high <= high) break;
            high = std::max(high, runOf(e.cell, y).high);
        }
        low = std::max<int64_t>(low, 0), high = std::min<int64_t>(high, width_ - 1);
        if (low <= high) span(y, static_cast<int32_t>(low), static_cast<int32_t>(high));
    }
}

bool BandMask::allSet(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
    const int32_t w0 = x0 >> 6, w1 = x1 >> 6;
    const uint64_t first = ~uint64_t{0} << (x0 & 63);
    const uint64_t last = ~uint64_t{0} >> (63 - (x1 & 63));
    for (int32_t y = y0; y <= y1; ++y) {
        const uint64_t* r = row(y);
        if (w0 == w1) {
            if ((r[w0] & (first & last)) != (first & last)) return false;
            continue;
        }
        if ((r[w0] & first) != first || (r[w1] & last) != last) return false;
        for (int32_t w = w0 + 1; w < w1; ++w)
            if (r[w] != ~uint64_t{0}) return false;
    }
    return true;
}

bool BandMask::boxSet(double left, double right, double top, double bottom,
                      double mostPixels) const {
    if (std::isnan(left) || std::isnan(right) || std::isnan(top) || std::isnan(bottom))
        return false;
    left = std::max(left, 0.0), top = std::max(top, 0.0);
    right = std::min(right, double(width_ - 1)), bottom = std::min(bottom, double(height_ - 1));
    if (left > right || top > bottom) return true;
    if ((right - left + 1) * (bottom - top + 1) > mostPixels) return false;
    return allSet(int32_t(left), int32_t(right), int32_t(top), int32_t(bottom));
}

bool BandMask::markAlready(const QImage& target, TColor colour) {
    return raster::markPixelsAlready(target, colour, bits_, words_);
}

void BandMask::paint(QImage& target, TColor colour) const {
    raster::paintBits(target, bits_, words_, colour);
}

} // namespace morvi::bands
