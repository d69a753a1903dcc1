// Shapes, lines and single pixels: fillPolygon, fillEllipse, drawLine with its
// line walk, setPixel, pixel and floodFillSurface.
#include "platform/raster.h"

#include "platform/raster_access.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace morvi::raster {

using namespace detail;

namespace {

// Pixel i of a line, one per step along the longer axis: with the major offset
// i, the minor offset is i * minor / major rounded, halves toward the start (as
// the classic Bresenham decision does: (0,0)-(4,2) gives (0,0) (1,0) (2,1) (3,1)).
void lineValue(Access& a, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t v) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int64_t sMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t sMinor = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const int64_t m0 = xMajor ? x0 : y0; // major coordinate of the start
    const int64_t n0 = xMajor ? y0 : x0;
    const int64_t limit = xMajor ? a.width : a.height;
    const int64_t nLimit = xMajor ? a.height : a.width;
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
            a.write(static_cast<int32_t>(m), static_cast<int32_t>(n), v);
        else
            a.write(static_cast<int32_t>(n), static_cast<int32_t>(m), v);
    }
}

} // namespace

void fillPolygon(QImage& image, std::span<const QPoint> points, TColor colour) {
    if (image.isNull() || points.size() < 2) return;
    Access a(image, true);
    const uint32_t v = a.valueOf(colour);
    const size_t n = points.size();

    int64_t yMin = points[0].y(), yMax = points[0].y();
    for (const QPoint& p : points)
        yMin = std::min<int64_t>(yMin, p.y()), yMax = std::max<int64_t>(yMax, p.y());
    yMin = std::max<int64_t>(yMin, 0);
    yMax = std::min<int64_t>(yMax, a.height - 1);

    // Interior, row by row: an edge crosses row y when y lies in [its lower y,
    // its upper y), so shared vertices count once.
    std::array<double, 16> small{};
    std::vector<double> large;
    double* xs = small.data();
    if (n > small.size()) large.resize(n), xs = large.data();
    for (int64_t y = yMin; y <= yMax; ++y) {
        size_t count = 0;
        for (size_t i = 0; i < n; ++i) {
            const QPoint& p = points[i];
            const QPoint& q = points[(i + 1) % n];
            if (p.y() == q.y()) continue;
            const int64_t ya = std::min(p.y(), q.y()), yb = std::max(p.y(), q.y());
            if (y < ya || y >= yb) continue;
            xs[count++] = p.x() + static_cast<double>(y - p.y()) * (double(q.x()) - p.x()) /
                                      (double(q.y()) - p.y());
        }
        std::sort(xs, xs + count);
        for (size_t k = 0; k + 1 < count; k += 2) {
            const double from = std::max(std::ceil(xs[k]), 0.0);
            const double to = std::min(std::floor(xs[k + 1]), double(a.width - 1));
            if (from <= to)
                a.fillSpan(static_cast<int32_t>(y), static_cast<int32_t>(from),
                           static_cast<int32_t>(to), v);
        }
    }
    // The outline: each edge leaves out its end, which is the next edge's start.
    for (size_t i = 0; i < n; ++i) {
        const QPoint& p = points[i];
        const QPoint& q = points[(i + 1) % n];
        lineValue(a, p.x(), p.y(), q.x(), q.y(), v);
    }
    // A polygon whose points all coincide has no edge of any length; GDI still
    // sets its one pixel.
    if (std::all_of(points.begin(), points.end(),
                    [&](const QPoint& p) { return p == points[0]; }) &&
        a.inside(points[0].x(), points[0].y()))
        a.write(points[0].x(), points[0].y(), v);
}

void fillEllipse(QImage& image, const RectPx& box, TColor colour) {
    if (image.isNull()) return;
    int64_t l = box.left, r = box.right, t = box.top, b = box.bottom;
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (r == l || b == t) return;
    Access a(image, true);
    const uint32_t v = a.valueOf(colour);
    const double cx = (double(l) + double(r) - 1) / 2, cy = (double(t) + double(b) - 1) / 2;
    const double ax = (double(r) - double(l)) / 2, ay = (double(b) - double(t)) / 2;
    const int64_t yFrom = std::max<int64_t>(t, 0), yTo = std::min<int64_t>(b - 1, a.height - 1);
    const int64_t xMin = std::max<int64_t>(l, 0), xMax = std::min<int64_t>(r - 1, a.width - 1);
    for (int64_t y = yFrom; y <= yTo; ++y) {
        const double u = (double(y) - cy) / ay;
        const double half = ax * std::sqrt(std::max(0.0, 1 - u * u));
        const int64_t from = std::max<int64_t>(static_cast<int64_t>(std::ceil(cx - half)), xMin);
        const int64_t to = std::min<int64_t>(static_cast<int64_t>(std::floor(cx + half)), xMax);
        if (from <= to)
            a.fillSpan(static_cast<int32_t>(y), static_cast<int32_t>(from),
                       static_cast<int32_t>(to), v);
    }
}

void drawLine(QImage& image, QPoint from, QPoint to, TColor colour) {
    if (image.isNull()) return;
    Access a(image, true);
    lineValue(a, from.x(), from.y(), to.x(), to.y(), a.valueOf(colour));
}

void setPixel(QImage& image, int32_t x, int32_t y, TColor colour) {
    if (image.isNull() || !image.rect().contains(x, y)) return;
    Access a(image, true);
    a.write(x, y, a.valueOf(colour));
}

std::optional<TColor> pixel(const QImage& image, int32_t x, int32_t y) {
    if (image.isNull() || !image.rect().contains(x, y)) return std::nullopt;
    const Access a(image);
    return a.colourOf(a.read(x, y));
}

bool floodFillSurface(QImage& image, int32_t x, int32_t y, TColor surface, TColor fill) {
    if (image.isNull() || !image.rect().contains(x, y)) return false;
    Access a(image, true);
    const uint32_t from = a.valueOf(surface), to = a.valueOf(fill);
    if (a.read(x, y) != from) return false;
    if (from == to) return true; // already the fill colour: nothing would change

    // Span filling: each seed fills its whole run of the row, then pushes one
    // seed per run of surface pixels in the rows above and below that run.
    // The format is chosen once for the whole fill, not once a pixel.
    std::vector<std::pair<int32_t, int32_t>> seeds;
    seeds.emplace_back(x, y);
    withKind(a.kind, [&](auto kind) {
        constexpr Kind K = decltype(kind)::value;
        while (!seeds.empty()) {
            const auto [sx, sy] = seeds.back();
            seeds.pop_back();
            if (a.readAs<K>(sx, sy) != from) continue;
            int32_t left = sx, right = sx;
            while (left > 0 && a.readAs<K>(left - 1, sy) == from) --left;
            while (right + 1 < a.width && a.readAs<K>(right + 1, sy) == from) ++right;
            a.fillSpanAs<K>(sy, left, right, to);
            for (const int32_t ny : {sy - 1, sy + 1}) {
                if (ny < 0 || ny >= a.height) continue;
                bool inRun = false;
                for (int32_t nx = left; nx <= right; ++nx) {
                    const bool match = a.readAs<K>(nx, ny) == from;
                    if (match && !inRun) seeds.emplace_back(nx, ny);
                    inRun = match;
                }
            }
        }
    });
    return true;
}

} // namespace morvi::raster
