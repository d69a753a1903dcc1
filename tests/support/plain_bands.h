#pragma once
// Picture bands drawn the plain way: every cell of the band, one by one,
// filled when its pattern pixel is ink. The oracle that the renderer's bands,
// which skip and merge cells, are held to pixel for pixel. Each cell is filled
// into a band mask, whose fills the mask's own test holds to fillQuadPx's
// pixel for pixel, and the mask painted at the end. It walks every cell, so a
// band of more cells than `maxCells` is not drawn: the functions then return
// false.
#include "model/seal_state.h"
#include "platform/raster.h"
#include "platform/rounding.h"
#include "render/band_mask.h"
#include "render/bands.h"
#include "render/geometry.h"
#include "render/render_state.h"

#include <QImage>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace morvi::testing_support {

// Whether a pattern pixel is ink: not pure white as the raster layer reads
// it, outside the pattern never. A small pattern's pixels are each read once.
class PlainInk {
  public:
    explicit PlainInk(const QImage& pattern) : pattern_(pattern) {
        if (int64_t{pattern.width()} * pattern.height() <= (int64_t{1} << 20))
            known_.assign(
                static_cast<size_t>(pattern.width()) * static_cast<size_t>(pattern.height()), -1);
    }
    bool operator()(int64_t x, int64_t y) {
        if (x < 0 || y < 0 || x >= pattern_.width() || y >= pattern_.height()) return false;
        if (known_.empty()) return read(x, y);
        int8_t& k = known_[static_cast<size_t>(y * pattern_.width() + x)];
        if (k < 0) k = read(x, y) ? 1 : 0;
        return k == 1;
    }

  private:
    bool read(int64_t x, int64_t y) const {
        const auto c = raster::pixel(pattern_, static_cast<int32_t>(x), static_cast<int32_t>(y));
        return c.has_value() && *c != kWhite;
    }
    const QImage& pattern_;
    std::vector<int8_t> known_;
};

// a + (b - a) k div n, truncating, in 128 bits.
inline int32_t plainLerp(int32_t a, int32_t b, int64_t k, int64_t n) {
    return saturateInt32(static_cast<int64_t>(a + (static_cast<__int128>(b) - a) * k / n));
}

inline QPoint plainLerp(QPoint a, QPoint b, int64_t k, int64_t n) {
    return {plainLerp(a.x(), b.x(), k, n), plainLerp(a.y(), b.y(), k, n)};
}

// (span k div n) mod w, in 128 bits.
inline int64_t plainColumn(int64_t span, int64_t k, int64_t n, int64_t w) {
    return static_cast<int64_t>(static_cast<__int128>(span) * k / n % w);
}

// The band along the sides of a polygonal outline at `depth`, `outer` mm thick.
inline bool plainSidesBand(const SealState& s, const QImage& pattern, int32_t count, double outer,
                           double depth, const TBandStyle& style, const QImage& target,
                           bands::BandMask& mask, int64_t maxCells) {
    const int32_t n = drawnSideCount(s);
    const int32_t halfW = target.width() / 2, halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    auto in = std::make_unique<SideArray>(), out = std::make_unique<SideArray>();
    getline(s.outlineSides, n, false, depth + outer, *in);
    getline(*in, n, !style.even, -outer, *out);
    const int64_t rows = s.mmtop(span, outer);
    double total = 0;
    for (int32_t i = 1; i <= n; ++i)
        total += std::hypot((*out)[i].x2 - (*out)[i].x1, (*out)[i].y2 - (*out)[i].y1);
    if (pattern.isNull() || rows <= 0 || !(total > 0)) return true;
    const int64_t picW = pattern.width(), picH = pattern.height();
    PlainInk plainInk(pattern);
    int64_t cells = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const double length = std::hypot((*out)[i].x2 - (*out)[i].x1, (*out)[i].y2 - (*out)[i].y1);
        cells += int64_t{std::max(s.mmtop(span, 1.5 * length), 0)} * rows;
        if (cells > maxCells) return false;
    }
    for (int32_t i = 1; i <= n; ++i) {
        const TSide& inner = (*in)[i];
        const TSide& outerSide = (*out)[i];
        const double length = std::hypot(outerSide.x2 - outerSide.x1, outerSide.y2 - outerSide.y1);
        const int64_t cols = s.mmtop(span, 1.5 * length);
        if (cols <= 0) continue;
        const QPoint i1 = bandPixel(s, {inner.x1, inner.y1}, halfW, halfH);
        const QPoint i2 = bandPixel(s, {inner.x2, inner.y2}, halfW, halfH);
        const QPoint o1 = bandPixel(s, {outerSide.x1, outerSide.y1}, halfW, halfH);
        const QPoint o2 = bandPixel(s, {outerSide.x2, outerSide.y2}, halfW, halfH);
        const int64_t repeats =
            style.perSide ? count : roundHalfEvenClamped(length / total * count);
        for (int64_t c = 0; c < cols; ++c) {
            const int64_t srcX = plainColumn(picW * repeats - 1, c, cols, picW);
            const QPoint ic = plainLerp(i1, i2, c, cols), ic1 = plainLerp(i1, i2, c + 1, cols);
            const QPoint oc = plainLerp(o1, o2, c, cols), oc1 = plainLerp(o1, o2, c + 1, cols);
            for (int64_t r = 0; r < rows; ++r) {
                if (!plainInk(srcX, picH * (rows - r - 1) / rows)) continue;
                const QPoint a = plainLerp(ic, oc, r, rows), b = plainLerp(ic1, oc1, r, rows);
                const QPoint c2 = plainLerp(ic1, oc1, r + 1, rows),
                             d = plainLerp(ic, oc, r + 1, rows);
                mask.fillQuad(a, b, c2, d);
            }
        }
    }
    return true;
}

// The band around an ellipse whose outer edge has semi-axes a and b (mm).
inline bool plainEllipseBand(const SealState& s, const QImage& pattern, int32_t count, double outer,
                             double a, double b, const QImage& target, bands::BandMask& mask,
                             int64_t maxCells) {
    const int32_t halfW = target.width() / 2, halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    constexpr double kTwoPi = 2 * std::numbers::pi;
    double total = 0;
    {
        double px = a, py = 0;
        for (double t = 0; t < kTwoPi + 0.01; t += 0.01) {
            const double x = a * std::cos(t), y = b * std::sin(t);
            total += std::hypot(x - px, y - py);
            px = x, py = y;
        }
    }
    if (!(total > 0) || !std::isfinite(total)) return true;
    // The path: one point a pixel of arc, at most the path table's length,
    // then closed at angle 0; points -1 and last + 1 wrap around.
    const double step = kTwoPi / total / 100;
    struct Trig {
        double cos = 1, sin = 0;
    };
    std::vector<Trig> path{{1, 0}};
    {
        double acc = 0, px = a, py = 0;
        int64_t steps = 0;
        for (double t = 0; t < kTwoPi + step && steps < int64_t{200} * (kMaxPathIndex + 1);
             t += step, ++steps) {
            const Trig trig{std::cos(t), std::sin(t)};
            const double x = a * trig.cos, y = b * trig.sin;
            acc += std::hypot(x - px, y - py);
            px = x, py = y;
            if (span * acc / s.effectiveSealSizeMm() >= 1) {
                acc = 0;
                if (static_cast<int64_t>(path.size()) - 1 >= kMaxPathIndex - 2) break;
                path.push_back(trig);
            }
        }
    }
    path.push_back({1, 0});
    const int64_t last = static_cast<int64_t>(path.size()) - 1;
    const int64_t rows = s.mmtop(span, outer);
    if (pattern.isNull() || rows <= 0) return true;
    if (last * rows > maxCells) return false;
    const int32_t ax = s.mmtop(span, a), by = s.mmtop(span, b);
    const auto trigAt = [&](int64_t k) -> const Trig& {
        if (k < 0) return path[static_cast<size_t>(last - 1)];
        if (k > last) return path[1];
        return path[static_cast<size_t>(k)];
    };
    const auto edge = [&](int64_t k) {
        return QPointF(ax * trigAt(k).cos + halfW, by * trigAt(k).sin + halfH);
    };
    const auto normal = [&](int64_t k) {
        const double nu =
            std::numbers::pi / 2 - geta(ax * trigAt(k - 1).cos, by * trigAt(k - 1).sin,
                                        ax * trigAt(k + 1).cos, by * trigAt(k + 1).sin);
        return QPointF(std::cos(nu), std::sin(nu));
    };
    // Halves to even, saturated (std::nearbyint rounds as roundHalfEven does,
    // at a fraction of its cost in a test built without optimisation).
    const auto round = [](double v) {
        if (std::isnan(v)) return int32_t{0};
        if (!(v > -2147483648.0)) return int32_t{INT32_MIN};
        if (!(v < 2147483647.0)) return int32_t{INT32_MAX};
        return static_cast<int32_t>(std::nearbyint(v));
    };
    const auto rounded = [&](QPointF p) { return QPoint(round(p.x()), round(p.y())); };
    const int64_t picW = pattern.width(), picH = pattern.height();
    PlainInk plainInk(pattern);
    for (int64_t j = 0; j < last; ++j) {
        const int64_t srcX = plainColumn(picW * count - 1, j, last, picW);
        const QPointF e0 = edge(j), e1 = edge(j + 1), n0 = normal(j), n1 = normal(j + 1);
        for (int64_t r = 0; r < rows; ++r) {
            if (!plainInk(srcX, picH * r / rows)) continue;
            const QPoint q0 = rounded(e0 + double(r) * n0), q1 = rounded(e1 + double(r) * n1);
            const QPoint p0 = rounded(e0 + double(r + 1) * n0);
            const QPoint p1 = rounded(e1 + double(r + 1) * n1);
            mask.fillQuad(q0, p0, p1, q1);
        }
    }
    return true;
}

// The picture band of lineit: on the design's outline at `depth`, painted
// onto `target` in `colour`.
inline bool plainPictureBand(const SealState& s, const QImage& pattern, int32_t count, double outer,
                             double depth, const TBandStyle& style, QImage& target, TColor colour,
                             int64_t maxCells) {
    if (outer == 0) return true;
    bands::BandMask mask(target.width(), target.height());
    bool drawn = true;
    if (isPolygonal(s.shapeKind)) {
        const int32_t sides = drawnSideCount(s);
        if (sides < 1 || sides > kMaxDrawnSides) return true;
        drawn = plainSidesBand(s, pattern, count, outer, depth, style, target, mask, maxCells);
    } else if (isRound(s.shapeKind)) {
        const double rx = s.shapeKind == kShapeEllipse ? s.radiusX : s.radius;
        const double ry = s.shapeKind == kShapeEllipse ? s.radiusY : s.radius;
        drawn = plainEllipseBand(s, pattern, count, outer, rx - depth, ry - depth, target, mask,
                                 maxCells);
    }
    if (drawn) mask.paint(target, colour);
    return drawn;
}

} // namespace morvi::testing_support
