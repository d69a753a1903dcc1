#include "render/bands.h"

#include "platform/raster.h"
#include "platform/rounding.h"
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace morvi {

namespace {

// Steps of the ellipse parameter walk. A legible band needs at most ~150 steps
// per pixel of path (0.01 mm steps, at least 0.7 px per mm); the cap only ends
// walks around ellipses thousands of times larger than the target.
constexpr int64_t kMaxEllipseSteps = int64_t{200} * (kMaxPathIndex + 1);

// The cosine and sine of one angle.
struct Trig {
    double cos = 1, sin = 0;
};

// a + (b - a) * k div n, truncating, without overflow for any int32 inputs.
int32_t lerpDiv(int32_t a, int32_t b, int64_t k, int64_t n) {
    // With k within 2^31 the product fits 64 bits, and so does a + d.
    const int64_t delta = int64_t{b} - a;
    if (k > -(int64_t{1} << 31) && k < (int64_t{1} << 31)) return saturateInt32(a + delta * k / n);
    const __int128 d = static_cast<__int128>(delta) * k / n;
    return saturateInt32(static_cast<int64_t>(std::clamp<__int128>(a + d, INT64_MIN, INT64_MAX)));
}

// A band side's length by hypot, unlike the ring paths: the picture count of
// each side and its column count follow these lengths to the last bit.
double bandSideLength(const TSide& side) {
    return std::hypot(side.x2 - side.x1, side.y2 - side.y1);
}

// Part of [0, 1]; empty when lo > hi.
struct Interval {
    double lo = 0, hi = 1;
    bool empty() const { return !(lo <= hi); }
};

Interval hull(Interval a, Interval b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

Interval meet(Interval a, Interval b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// The u in [0, 1] where f0 + (f1 - f0) u >= bound (atLeast) or <= bound.
Interval where(double f0, double f1, double bound, bool atLeast) {
    const double slope = atLeast ? f1 - f0 : f0 - f1;
    const double start = atLeast ? f0 - bound : bound - f0; // >= 0 at u = 0 when inside
    if (slope == 0) return start >= 0 ? Interval{} : Interval{1, 0};
    const double root = -start / slope;
    return slope > 0 ? Interval{std::max(0.0, root), 1} : Interval{0, std::min(1.0, root)};
}

// A family of cross segments from P(u) to Q(u), both moving linearly from
// (p0, q0) at u = 0 to (p1, q1) at u = 1. Returns a range of u that contains
// every u whose segment comes within `margin` pixels of the target; outside
// it nothing drawn between neighbouring segments can be seen.
Interval visibleRange(QPointF p0, QPointF p1, QPointF q0, QPointF q1, double width, double height,
                      double margin) {
    Interval r;
    const auto axis = [&](double a0, double a1, double b0, double b1, double limit) {
        // Some end is at or past the near edge, and some end is at or before the far one.
        r = meet(r, hull(where(a0, a1, -margin, true), where(b0, b1, -margin, true)));
        r = meet(r,
                 hull(where(a0, a1, limit + margin, false), where(b0, b1, limit + margin, false)));
    };
    axis(p0.x(), p1.x(), q0.x(), q1.x(), width);
    axis(p0.y(), p1.y(), q0.y(), q1.y(), height);
    return r;
}

// Steps k = 0..n - 1 of a family whose step k lies between u = k / n and
// (k + 1) / n, that may be visible; one step of slack each side for rounding.
std::pair<int64_t, int64_t> visibleSteps(Interval u, int64_t n) {
    if (u.empty() || n <= 0) return {0, 0};
    const double from = std::floor(u.lo * static_cast<double>(n)) - 1;
    const double to = std::ceil(u.hi * static_cast<double>(n)) + 1;
    const int64_t first = from <= 0 ? 0 : static_cast<int64_t>(std::min<double>(from, n));
    const int64_t last = to >= static_cast<double>(n) ? n : static_cast<int64_t>(std::max(0.0, to));
    return {first, std::max(first, last)};
}

// Which pattern pixels are ink (not pure white), looked up once each.
class PatternInk {
  public:
    explicit PatternInk(const QImage& pattern)
        : pattern_(pattern), width_(pattern.width()), height_(pattern.height()),
          known_(static_cast<size_t>(width_) * static_cast<size_t>(height_), kUnknown) {}

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // A pixel outside the pattern is no ink.
    bool ink(int64_t x, int64_t y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        int8_t& k =
            known_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
        if (k == kUnknown) {
            const std::optional<TColor> c =
                raster::pixel(pattern_, static_cast<int32_t>(x), static_cast<int32_t>(y));
            k = (c.has_value() && *c != kWhite) ? 1 : 0;
        }
        return k == 1;
    }

  private:
    static constexpr int8_t kUnknown = -1;
    const QImage& pattern_;
    int32_t width_, height_;
    std::vector<int8_t> known_;
};

QPointF toF(QPoint p) {
    return QPointF(p.x(), p.y());
}

} // namespace

void fillQuadPx(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                int32_t y4, QImage& canvas, TColor colour) {
    const QPoint corners[] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    raster::fillPolygon(canvas, corners, colour);
}

QPoint bandPixel(const SealState& s, PointMm p, int32_t halfW, int32_t halfH) {
    const int32_t span = 2 * std::min(halfW, halfH);
    return QPoint(saturateInt32(int64_t{halfW} + s.mmtop(span, p.x)),
                  saturateInt32(int64_t{halfH} + s.mmtop(span, p.y)));
}

void fillQuadMm(QImage& canvas, TColor colour, const SealState& s, PointMm p1, PointMm p2,
                PointMm p3, PointMm p4, int32_t halfW, int32_t halfH) {
    const QPoint corners[] = {bandPixel(s, p1, halfW, halfH), bandPixel(s, p2, halfW, halfH),
                              bandPixel(s, p3, halfW, halfH), bandPixel(s, p4, halfW, halfH)};
    raster::fillPolygon(canvas, corners, colour);
}

void Renderer::skipProgress(int64_t units) {
    if (units <= 0) return;
    const int64_t done = int64_t{w.progressDone} + units - 1;
    w.progressDone = saturateInt32(std::min<int64_t>(done, INT32_MAX - 1));
    stepProgress();
}

namespace {

// The pattern column of cell k of n: (srcSpan * k div n) mod picW, in 128 bits
// since a huge repeat count makes the product overflow 64.
int64_t patternColumn(int64_t srcSpan, int64_t k, int64_t n, int64_t picW) {
    constexpr int64_t kSafe = int64_t{1} << 31; // below it each, the product fits 64 bits
    if (srcSpan > -kSafe && srcSpan < kSafe && k > -kSafe && k < kSafe)
        return srcSpan * k / n % picW;
    return static_cast<int64_t>(static_cast<__int128>(srcSpan) * k / n % picW);
}

} // namespace

// A band of pattern pictures along the sides of a polygonal outline.
void Renderer::pictureSidesBand(const QImage& pattern, int32_t count, double outer, double depthMm,
                                QImage& target, TColor colour, const TBandStyle& style) {
    const int32_t n = drawnSideCount(s);
    const int32_t halfW = target.width() / 2;
    const int32_t halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    SideArray& in = w.scratchSides;
    SideArray& out = w.insetSides;
    getline(s.outlineSides, n, false, depthMm + outer, in);
    getline(in, n, !style.even, -outer, out);

    const int32_t rows = s.mmtop(span, outer);
    double total = 0;
    for (int32_t i = 1; i <= n; ++i) total += bandSideLength(out[i]);
    startProgress(saturateInt32(int64_t{s.mmtop(span, 1.5 * total)} * rows));

    PatternInk ink(pattern);
    const int64_t picW = ink.width(), picH = ink.height();
    if (picW == 0 || picH == 0 || rows <= 0 || !(total > 0)) return;

    const double width = target.width(), height = target.height();
    for (int32_t i = 1; i <= n; ++i) {
        const double length = bandSideLength(out[i]);
        const int32_t cols = s.mmtop(span, 1.5 * length);
        if (cols <= 0) continue;
        const QPoint i1 = bandPixel(s, {in[i].x1, in[i].y1}, halfW, halfH);
        const QPoint i2 = bandPixel(s, {in[i].x2, in[i].y2}, halfW, halfH);
        const QPoint o1 = bandPixel(s, {out[i].x1, out[i].y1}, halfW, halfH);
        const QPoint o2 = bandPixel(s, {out[i].x2, out[i].y2}, halfW, halfH);
        const int64_t repeats =
            style.perSide ? count : roundHalfEvenClamped(length / total * count);
        const int64_t srcSpan = picW * repeats - 1;

        // Columns run along the side; those that cannot reach the target are
        // counted without being walked.
        const auto [c0, c1] =
            visibleSteps(visibleRange(toF(i1), toF(i2), toF(o1), toF(o2), width, height, 2), cols);
        skipProgress(c0 * int64_t{rows});
        for (int64_t c = c0; c < c1; ++c) {
            const int64_t srcX = patternColumn(srcSpan, c, cols, picW);
            const QPoint ic(lerpDiv(i1.x(), i2.x(), c, cols), lerpDiv(i1.y(), i2.y(), c, cols));
            const QPoint ic1(lerpDiv(i1.x(), i2.x(), c + 1, cols),
                             lerpDiv(i1.y(), i2.y(), c + 1, cols));
            const QPoint oc(lerpDiv(o1.x(), o2.x(), c, cols), lerpDiv(o1.y(), o2.y(), c, cols));
            const QPoint oc1(lerpDiv(o1.x(), o2.x(), c + 1, cols),
                             lerpDiv(o1.y(), o2.y(), c + 1, cols));
            const auto p = [&](const QPoint& a, const QPoint& b, int64_t r) {
                return QPoint(lerpDiv(a.x(), b.x(), r, rows), lerpDiv(a.y(), b.y(), r, rows));
            };
            // Rows run from the inner edge (the pattern's bottom row) outwards.
            const auto [row0, row1] = visibleSteps(
                visibleRange(toF(ic), toF(oc), toF(ic1), toF(oc1), width, height, 2), rows);
            skipProgress(row0);
            for (int64_t row = row0; row < row1; ++row) {
                stepProgress();
                const int64_t srcY = picH * (rows - row - 1) / rows;
                if (!ink.ink(srcX, srcY)) continue;
                const QPoint a = p(ic, oc, row), b = p(ic1, oc1, row);
                const QPoint c2 = p(ic1, oc1, row + 1), d = p(ic, oc, row + 1);
                fillQuadPx(a.x(), a.y(), b.x(), b.y(), c2.x(), c2.y(), d.x(), d.y(), target,
                           colour);
            }
            skipProgress(rows - row1);
        }
        skipProgress((cols - c1) * int64_t{rows});
    }
}

// A band of pattern pictures around an ellipse of semi-axes a, b (mm), its
// outer edge; the columns follow a path of one point per pixel of arc.
void Renderer::pictureEllipseBand(const QImage& pattern, int32_t count, double outer,
                                  QImage& target, TColor colour, double a, double b) {
    const int32_t halfW = target.width() / 2;
    const int32_t halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    constexpr double kTwoPi = 2 * std::numbers::pi;

    // Perimeter in mm, by chords 0.01 apart in the parameter.
    double total = 0;
    {
        double px = a, py = 0;
        for (double t = 0; t < kTwoPi + 0.01; t += 0.01) {
            const double x = a * std::cos(t), y = b * std::sin(t);
            total += std::hypot(x - px, y - py);
            px = x, py = y;
        }
    }
    // An edge of no size (or no finite size) has no path to walk.
    if (!(total > 0) || !std::isfinite(total)) return;

    // One path point per pixel of arc, about 0.01 mm of arc per parameter step.
    const double step = kTwoPi / total / 100;
    w.path(0).angle = 0;
    w.pathLast = 0;
    // The cosine and sine of each path point's angle, kept from the walk for the
    // columns: pathTrig[k + 1] for path(k), k from -1 to pathLast + 1.
    std::vector<Trig> pathTrig{{1, 0}, {1, 0}};
    {
        const int32_t fieldMm = s.effectiveSealSizeMm();
        double acc = 0, px = a, py = 0;
        int64_t steps = 0;
        for (double t = 0; t < kTwoPi + step && steps < kMaxEllipseSteps; t += step, ++steps) {
            const Trig trig{std::cos(t), std::sin(t)};
            const double x = a * trig.cos, y = b * trig.sin;
            acc += std::hypot(x - px, y - py);
            px = x, py = y;
            // One pixel of arc: span * acc / field, multiplied before dividing.
            if (span * acc / fieldMm >= 1) {
                acc = 0;
                // The table ends at kMaxPathIndex; keep room for the closing point
                // and the wrap guard after it.
                if (w.pathLast >= kMaxPathIndex - 2) break;
                ++w.pathLast;
                w.path(w.pathLast).angle = t;
                pathTrig.push_back(trig);
            }
        }
    }
    ++w.pathLast;
    w.path(w.pathLast).angle = 0;
    pathTrig.push_back({1, 0});
    w.path(-1) = w.path(w.pathLast - 1);
    w.path(w.pathLast + 1) = w.path(1);
    pathTrig.front() = pathTrig[static_cast<size_t>(w.pathLast)];
    pathTrig.push_back(pathTrig[2]);

    const int32_t rows = s.mmtop(span, outer);
    const int32_t ax = s.mmtop(span, a), by = s.mmtop(span, b);
    const int32_t last = w.pathLast;
    startProgress(saturateInt32(int64_t{last} * rows));

    PatternInk ink(pattern);
    const int64_t picW = ink.width(), picH = ink.height();
    if (picW == 0 || picH == 0 || rows <= 0) return;

    const auto trigAt = [&](int32_t k) -> const Trig& {
        return pathTrig[static_cast<size_t>(k + 1)];
    };
    // The edge point of path(k), and the unit normal at a point from the chord
    // between its two neighbours path(before) and path(after).
    const auto e = [&](int32_t k) {
        return QPointF(ax * trigAt(k).cos + halfW, by * trigAt(k).sin + halfH);
    };
    const auto normal = [&](int32_t before, int32_t after) {
        const double nu =
            std::numbers::pi / 2 - geta(ax * trigAt(before).cos, by * trigAt(before).sin,
                                        ax * trigAt(after).cos, by * trigAt(after).sin);
        return QPointF(std::cos(nu), std::sin(nu));
    };
    const auto rounded = [](QPointF p) {
        return QPoint(roundHalfEvenClamped(p.x()), roundHalfEvenClamped(p.y()));
    };
    const double width = target.width(), height = target.height();
    const int64_t srcSpan = picW * count - 1;

    // Column j runs from path(j) to path(j + 1); its second edge point and
    // normal are the next column's first.
    QPointF nj1 = normal(-1, 1), ej1 = e(0);
    for (int32_t j = 0; j < last; ++j) {
        const int64_t srcX = patternColumn(srcSpan, j, last, picW);
        const QPointF nj = nj1, ej = ej1;
        nj1 = normal(j, j + 2);
        ej1 = e(j + 1);
        // Row r lies between r and r + 1 pixels in from the outer edge.
        const auto [row0, row1] = visibleSteps(
            visibleRange(ej, ej + rows * nj, ej1, ej1 + rows * nj1, width, height, 2), rows);
        skipProgress(row0);
        QPoint q = rounded(ej + double(row0) * nj), q1 = rounded(ej1 + double(row0) * nj1);
        for (int64_t row = row0; row < row1; ++row) {
            stepProgress();
            const QPoint qn = rounded(ej + double(row + 1) * nj);
            const QPoint qn1 = rounded(ej1 + double(row + 1) * nj1);
            const int64_t srcY = picH * row / rows;
            if (ink.ink(srcX, srcY))
                fillQuadPx(q.x(), q.y(), qn.x(), qn.y(), qn1.x(), qn1.y(), q1.x(), q1.y(), target,
                           colour);
            q = qn, q1 = qn1;
        }
        skipProgress(rows - row1);
    }
}

void Renderer::lineit(const QImage& pattern, int32_t count, double outer, double inner,
                      double depthMm, double gap, QImage& target, TColor colour, bool fromPictures,
                      const TBandStyle& style, bool keepDepth) {
    if (depthMm != 0 && depthMm + gap + outer + inner > w.depthLimit) return;
    if (colour == 0) colour = s.inkColour;
    if (fromPictures && outer == 0) return;
    if (!fromPictures && outer == 0 && inner == 0 && gap == 0) return;

    const int32_t halfW = target.width() / 2;
    const int32_t halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    const bool round = isRound(s.shapeKind);
    const bool polygonal = isPolygonal(s.shapeKind);
    const int32_t sides = drawnSideCount(s);
    const bool sidesUsable = sides >= 1 && sides <= kMaxDrawnSides;
    const double radiusX = s.shapeKind == kShapeEllipse ? s.radiusX : s.radius;
    const double radiusY = s.shapeKind == kShapeEllipse ? s.radiusY : s.radius;
    // An edge that has passed the centre gives a box the wrong way round, which
    // the filled ellipse puts right, as the platform's does.
    const auto ellipse = [&](double a, double b, TColor c) {
        const int32_t ra = s.mmtop(span, a), rb = s.mmtop(span, b);
        raster::fillEllipse(target,
                            {saturateInt32(int64_t{halfW} - ra), saturateInt32(int64_t{halfH} - rb),
                             saturateInt32(int64_t{halfW} + ra),
                             saturateInt32(int64_t{halfH} + rb)},
                            c);
    };

    // A picture band on an outline of no known kind draws nothing; a solid one
    // takes it for a polygon.
    if (fromPictures) {
        if (polygonal && sidesUsable)
            pictureSidesBand(pattern, count, outer, depthMm, target, colour, style);
        else if (round)
            pictureEllipseBand(pattern, count, outer, target, colour, radiusX - depthMm,
                               radiusY - depthMm);
    } else if (round) {
        double a = radiusX - depthMm, b = radiusY - depthMm;
        if (outer > 0) ellipse(a, b, colour);
        a -= outer, b -= outer;
        ellipse(a, b, kWhite);
        a -= gap, b -= gap;
        if (inner > 0) ellipse(a, b, colour);
        a -= inner, b -= inner;
        ellipse(a, b, kWhite);
    } else if (sidesUsable) {
        const int32_t n = sides;
        const bool noJoin = !style.even;
        SideArray& e0 = w.scratchSides;
        SideArray& e1 = w.insetSides;
        getline(s.outlineSides, n, false, depthMm, e0);
        getline(e0, n, noJoin, outer, e1);
        const auto fill = [&](const SideArray& in, const SideArray& out) {
            for (int32_t i = 1; i <= n; ++i)
                fillQuadMm(target, colour, s, {in[i].x1, in[i].y1}, {in[i].x2, in[i].y2},
                           {out[i].x2, out[i].y2}, {out[i].x1, out[i].y1}, halfW, halfH);
        };
        if (outer > 0) fill(e1, e0);
        // E2 (after the gap) into scratchSides, E3 (after the inner line) into insetSides.
        getline(e1, n, noJoin, gap, e0);
        getline(e0, n, noJoin, inner, e1);
        if (inner > 0) fill(e1, e0);
    }

    if (!keepDepth) w.depth += fromPictures ? outer : outer + inner + gap;
}

} // namespace morvi
