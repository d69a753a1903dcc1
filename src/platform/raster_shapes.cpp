// Shapes, lines and single pixels: fillPolygon and drawLine (their pixels from
// polygon_scan.h), fillEllipse, setPixel, pixel and floodFillSurface.
#include "platform/raster.h"

#include "platform/polygon_scan.h"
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

// Hands the pixels of a shape (platform/polygon_scan.h) to the bitmap, all in
// one stored value.
struct Writer {
    Access& a;
    uint32_t v;
    void span(int32_t y, int32_t x0, int32_t x1) { a.fillSpan(y, x0, x1, v); }
    void pixel(int32_t x, int32_t y) { a.write(x, y, v); }
};

} // namespace

void fillPolygon(QImage& image, std::span<const QPoint> points, TColor colour) {
    if (image.isNull()) return;
    Access a(image, true);
    Writer writer{a, a.valueOf(colour)};
    scanPolygon(points, a.width, a.height, writer);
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
    Writer writer{a, a.valueOf(colour)};
    scanLine(from.x(), from.y(), to.x(), to.y(), a.width, a.height, writer);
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
