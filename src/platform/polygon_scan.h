#pragma once
// The pixels of a filled polygon and of a line, as raster::fillPolygon and
// raster::drawLine set them, handed to a sink instead of written: the raster
// layer writes them into a bitmap, the picture bands into a mask of their own.
// One definition, so the two can never disagree by a pixel; in a header, so
// that the per-pixel code is compiled into each caller's loop.
//
// A sink has `void span(int32_t y, int32_t x0, int32_t x1)` (pixels x0..x1 of
// row y) and `void pixel(int32_t x, int32_t y)`; everything handed to it lies
// inside width x height. A pixel may be handed over more than once.
#include <QPoint>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace morvi::raster {

// Pixel i of a line, one per step along the longer axis: with the major offset
// i, the minor offset is i * minor / major rounded, halves toward the start (as
// the classic Bresenham decision does: (0,0)-(4,2) gives (0,0) (1,0) (2,1) (3,1)).
// The end point itself is left out.
template <typename Sink>
inline void scanLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width, int32_t height,
                     Sink& sink) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int64_t sMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t sMinor = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const int64_t m0 = xMajor ? x0 : y0; // major coordinate of the start
    const int64_t n0 = xMajor ? y0 : x0;
    const int64_t limit = xMajor ? width : height;
    const int64_t nLimit = xMajor ? height : width;
    // Steps i = 0..major - 1 whose major coordinate lies inside the bitmap.
    int64_t lo = 0, hi = major - 1;
    if (sMajor > 0)
        lo = std::max(lo, -m0), hi = std::min(hi, limit - 1 - m0);
    else
        lo = std::max(lo, m0 - (limit - 1)), hi = std::min(hi, m0);
    if (lo > hi) return;
    // The minor offset of step i is (2 i minor + major - 1) div (2 major). The
    // numerator grows by 2 minor a step, at most one divisor, so quotient and
    // remainder are carried from step to step; only the first step divides. i
    // and minor each fit 33 bits: their product needs 128 bits unless both are
    // below 2^30, as they are for any line that starts near the bitmap.
    const int64_t divisor = 2 * major;
    int64_t quotient = 0, remainder = 0;
    constexpr int64_t kProductSafe = int64_t{1} << 30;
    if (lo < kProductSafe && minor < kProductSafe) {
        const int64_t first = 2 * lo * minor + major - 1;
        quotient = first / divisor;
        remainder = first % divisor;
    } else {
        const auto first = static_cast<__int128>(2) * lo * minor + major - 1;
        quotient = static_cast<int64_t>(first / divisor);
        remainder = static_cast<int64_t>(first % divisor);
    }
    for (int64_t i = lo; i <= hi; ++i) {
        if (i > lo) {
            remainder += 2 * minor;
            if (remainder >= divisor) ++quotient, remainder -= divisor;
        }
        const int64_t n = n0 + sMinor * quotient;
        if (n < 0 || n >= nLimit) continue;
        const int64_t m = m0 + sMajor * i;
        if (xMajor)
            sink.pixel(static_cast<int32_t>(m), static_cast<int32_t>(n));
        else
            sink.pixel(static_cast<int32_t>(n), static_cast<int32_t>(m));
    }
}

// The interior of a polygon in row y, pixels left..right: the pixels whose
// centres lie between an odd and the next even crossing of its edges (an edge
// crosses row y when y lies in [its lower y, its upper y), so shared vertices
// count once). `xs` holds room for a crossing per point.
template <typename Sink>
inline void scanInteriorRow(std::span<const QPoint> points, int64_t y, int64_t left, int64_t right,
                            double* xs, Sink& sink) {
    const size_t n = points.size();
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        const QPoint& p = points[i];
        const QPoint& q = points[i + 1 == n ? 0 : i + 1];
        if (p.y() == q.y()) continue;
        const int64_t ya = std::min(p.y(), q.y()), yb = std::max(p.y(), q.y());
        if (y < ya || y >= yb) continue;
        xs[count++] = p.x() + static_cast<double>(y - p.y()) * (double(q.x()) - p.x()) /
                                  (double(q.y()) - p.y());
    }
    if (count == 2) {
        if (xs[1] < xs[0]) std::swap(xs[0], xs[1]);
    } else {
        std::sort(xs, xs + count);
    }
    for (size_t k = 0; k + 1 < count; k += 2) {
        const double from = std::max(std::ceil(xs[k]), double(left));
        const double to = std::min(std::floor(xs[k + 1]), double(right));
        if (from <= to)
            sink.span(static_cast<int32_t>(y), static_cast<int32_t>(from),
                      static_cast<int32_t>(to));
    }
}

// Room for one crossing per point of a polygon: on the stack for the few
// points of a cell, on the heap beyond.
class Crossings {
  public:
    explicit Crossings(size_t points) {
        if (points > small_.size()) large_.resize(points);
    }
    double* data() { return large_.empty() ? small_.data() : large_.data(); }

  private:
    std::array<double, 16> small_{};
    std::vector<double> large_;
};

// A polygon with a one-pixel pen and a brush of one colour: the interior
// (alternate fill: pixels whose centres lie inside) plus the outline, every
// edge a line that leaves out its end, the last edge closing the figure. Fewer
// than two points give nothing; a polygon of no area is just its outline, and
// one whose points all coincide is that one pixel.
template <typename Sink>
inline void scanPolygon(std::span<const QPoint> points, int32_t width, int32_t height, Sink& sink) {
    if (points.size() < 2 || width <= 0 || height <= 0) return;
    const size_t n = points.size();

    int64_t yMin = points[0].y(), yMax = points[0].y();
    for (const QPoint& p : points)
        yMin = std::min<int64_t>(yMin, p.y()), yMax = std::max<int64_t>(yMax, p.y());
    yMin = std::max<int64_t>(yMin, 0);
    yMax = std::min<int64_t>(yMax, height - 1);

    // Interior, row by row.
    Crossings xs(n);
    for (int64_t y = yMin; y <= yMax; ++y)
        scanInteriorRow(points, y, 0, width - 1, xs.data(), sink);
    // The outline: each edge leaves out its end, which is the next edge's start.
    for (size_t i = 0; i < n; ++i) {
        const QPoint& p = points[i];
        const QPoint& q = points[i + 1 == n ? 0 : i + 1];
        scanLine(p.x(), p.y(), q.x(), q.y(), width, height, sink);
    }
    // A polygon whose points all coincide has no edge of any length; GDI still
    // sets its one pixel.
    if (std::all_of(points.begin(), points.end(),
                    [&](const QPoint& p) { return p == points[0]; }) &&
        points[0].x() >= 0 && points[0].y() >= 0 && points[0].x() < width && points[0].y() < height)
        sink.pixel(points[0].x(), points[0].y());
}

// The pixels scanLine hands over in row y alone, of columns left..right (the
// line itself clipped to no bitmap but those bounds and row y).
template <typename Sink>
inline void scanLineRow(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t y, int64_t left,
                        int64_t right, Sink& sink) {
    using I128 = __int128;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int64_t sMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t sMinor = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const auto offset = [&](int64_t i) { // the minor offset of step i, as scanLine finds it
        return static_cast<int64_t>((I128(2) * i * minor + major - 1) / (I128(2) * major));
    };
    if (!xMajor) {
        // One step a row: the step whose major coordinate is y.
        const int64_t i = (y - y0) * sMajor;
        if (i < 0 || i >= major) return;
        const int64_t x = x0 + sMinor * offset(i);
        if (x >= left && x <= right) sink.pixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
        return;
    }
    // The steps whose minor offset puts them in row y: a run of them.
    const int64_t q = (y - y0) * sMinor;
    if (q < 0) return;
    I128 first = 0, last = major - 1;
    if (minor == 0) {
        if (q != 0) return;
    } else {
        // offset(i) >= q  <=>  2 i minor >= 2 q major - major + 1, and
        // offset(i) <= q  <=>  2 i minor < 2 (q + 1) major - major + 1.
        const auto ceilDiv = [](I128 a, I128 b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
        first = std::max<I128>(first, ceilDiv(I128(2) * q * major - major + 1, I128(2) * minor));
        last = std::min<I128>(last,
                              ceilDiv(I128(2) * (q + 1) * major - major + 1, I128(2) * minor) - 1);
    }
    // Steps whose column lies within left..right.
    const I128 toLeft = I128(left) - x0, toRight = I128(right) - x0;
    if (sMajor > 0)
        first = std::max(first, toLeft), last = std::min(last, toRight);
    else
        first = std::max(first, -toRight), last = std::min(last, -toLeft);
    if (first > last) return;
    const int64_t xa = x0 + sMajor * static_cast<int64_t>(first);
    const int64_t xb = x0 + sMajor * static_cast<int64_t>(last);
    sink.span(static_cast<int32_t>(y), static_cast<int32_t>(std::min(xa, xb)),
              static_cast<int32_t>(std::max(xa, xb)));
}

// The pixels scanPolygon hands over in row y alone, of columns left..right:
// the same spans and pixels, for a bitmap as wide as those bounds.
template <typename Sink>
inline void scanPolygonRow(std::span<const QPoint> points, int64_t y, int64_t left, int64_t right,
                           Sink& sink) {
    if (points.size() < 2 || left > right) return;
    const size_t n = points.size();
    Crossings xs(n);
    scanInteriorRow(points, y, left, right, xs.data(), sink);
    for (size_t i = 0; i < n; ++i) {
        const QPoint& p = points[i];
        const QPoint& q = points[i + 1 == n ? 0 : i + 1];
        scanLineRow(p.x(), p.y(), q.x(), q.y(), y, left, right, sink);
    }
    if (std::all_of(points.begin(), points.end(),
                    [&](const QPoint& p) { return p == points[0]; }) &&
        points[0].y() == y && points[0].x() >= left && points[0].x() <= right)
        sink.pixel(points[0].x(), static_cast<int32_t>(y));
}

} // namespace morvi::raster
