// The picture band around an ellipse or a circle.
#include "platform/rounding.h"
#include "render/band_cells.h"
#include "render/band_ink.h"
#include "render/band_mask.h"
#include "render/bands.h"
#include "render/ray_fan.h"
#include "render/renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace morvi {

namespace {

// Steps of the ellipse parameter walk. A legible band needs at most ~150 steps
// per pixel of path (0.01 mm steps, at least 0.7 px per mm); the cap only ends
// walks around ellipses thousands of times larger than the target.
constexpr int64_t kMaxEllipseSteps = int64_t{200} * (kMaxPathIndex + 1);

// Whether a band around a circle of `radius` pixels centred at `centre`,
// `rows` pixels deep, misses `box` whatever the points of its path, so that
// the path need not be walked: around a circle far larger than the bitmap
// that walk takes millions of steps. Every cell lies within its rows (and a
// few pixels) of its two edge points, one path point apart on the circle,
// except the cell that closes a path cut short: it spans the chord from the
// last point back to angle 0. The last point's angle is bounded by the arc
// its points take: each point a pixel of arc (`pointMm`) after the one
// before, and less than one parameter step (`step`, of `radiusMm`) more.
bool circleBandMisses(double radiusMm, int32_t radius, double step, double pointMm, int64_t rows,
                      QPointF centre, const bands::PixelBox& box) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    if (!(radiusMm > 0) || radius <= 0 || !(step > 0) || !(pointMm > 0)) return false;
    double farthest = 0; // of the box from the centre
    for (const double x : {double(box.left) - 1, double(box.right) + 1})
        for (const double y : {double(box.top) - 1, double(box.bottom) + 1})
            farthest = std::max(farthest, std::hypot(x - centre.x(), y - centre.y()));
    const double pointPx = 1.5 + radius * step; // a path point's arc, at most
    const double reach = double(rows) + 2 * pointPx + 4;
    if (!(farthest + reach < radius)) return false;

    // Where the walk ends: at the path table's last point, at the step cap,
    // or past a full turn; only when one of them surely comes first.
    const double points = kMaxPathIndex - 2;
    const double slack = 1e-9;
    const double tableLow = points * pointMm / radiusMm * (1 - slack) - 1e-6;
    const double tableHigh = points * (pointMm + radiusMm * step) / radiusMm * (1 + slack) + 1e-6;
    const double otherEnd = std::min(double(kMaxEllipseSteps) * step, kTwoPi + step);
    double lastLow = 0, lastHigh = 0; // the last point's angle
    if (tableHigh < otherEnd * (1 - slack)) {
        lastLow = tableLow, lastHigh = tableHigh;
    } else if (tableLow > otherEnd * (1 + slack) + 2 * step) {
        lastHigh = otherEnd * (1 + slack) + 2 * step;
        lastLow = lastHigh - (pointMm + radiusMm * step) / radiusMm * (1 + slack) - 3 * step - 1e-6;
    } else {
        return false;
    }
    // The chord from angle t to angle 0 passes radius |cos(t / 2)| from the
    // centre; its least over the range, none where the range holds a right
    // angle for t / 2.
    const double u0 = lastLow / 2, u1 = lastHigh / 2;
    const double firstRight =
        std::ceil((u0 - std::numbers::pi / 2) / std::numbers::pi) * std::numbers::pi +
        std::numbers::pi / 2;
    if (!(u0 <= u1) || firstRight <= u1) return false;
    const double least = std::min(std::abs(std::cos(u0)), std::abs(std::cos(u1)));
    return radius * least - reach > farthest;
}

// The cosine and sine of one angle.
struct Trig {
    double cos = 1, sin = 0;
};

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

// A strip between two rays, from P(u) to Q(u), both moving linearly from
// (p0, q0) at u = 0 to (p1, q1) at u = 1. Returns a range of u that contains
// every u whose cross segment comes within `margin` pixels of the target;
// outside it nothing drawn between neighbouring segments can be seen.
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

// Around an ellipse flattened to a line on the bitmap (a semi-axis of no
// pixels), the normals turn back at its ends: neighbouring rays point in
// opposite directions, along a pixel axis, and the strip between them crosses
// the bitmap at every row, however far the band goes. Past the row this
// returns, each cell of that strip fills the same pixels of the bitmap as the
// one before: its long edges have turned so near to their limit that neither
// the lines along them nor the pixel centres between them change any more.
// Far enough beyond the box on either side, cell r's corners are (xa, ya - r),
// (xa, ya - r - 1), (xb, yb + r + 1), (xb, yb + r) (or the same turned a
// quarter). In a row y of the box, a long edge's pixel is xa plus
// floor((m + 1) / 2 + (2 t m - 1) / (2 M)) (Bresenham's rounding), and it
// crosses the row at (xa + xb) / 2 + t (xb - xa) / M, with m = |xb - xa|,
// t = y - (ya + yb) / 2 and M = yb - ya + 2 r + 2 or so, the edge's length:
// once M > 2 |t| m + 1 the fractions are too small to change a pixel, and
// their signs do not change with r. None when the strip is not such a pair.
std::optional<int64_t> settledRow(const bands::RayFan& fan, int64_t j, int64_t rows,
                                  const bands::PixelBox& box) {
    const QPointF n0 = fan.inward(j), n1 = fan.inward(j + 1);
    const QPointF e0 = fan.edge(j), e1 = fan.edge(j + 1);
    for (const bool vertical : {true, false}) {
        const auto along = [&](QPointF p) { return vertical ? p.y() : p.x(); };
        // Opposite unit steps along the axis, from whole pixels.
        if (!(std::abs(along(n0)) == 1 && along(n1) == -along(n0))) continue;
        if (along(e0) != std::round(along(e0)) || along(e1) != std::round(along(e1))) continue;
        // Across the axis the rays stay in one pixel column (or row) all along:
        // they move monotonically, and start and end in the same one.
        const auto pixelAcross = [&](int64_t k, int64_t r) {
            const QPoint p = fan.point(k, r);
            return vertical ? p.x() : p.y();
        };
        if (pixelAcross(j, 0) != pixelAcross(j, rows) ||
            pixelAcross(j + 1, 0) != pixelAcross(j + 1, rows))
            continue;
        // Past this row both rays' corners lie beyond opposite sides of the
        // box, and every row of the box lies within `reach` of the middle of
        // the two rays' starts, t in the comment above.
        const double low = vertical ? double(box.top) : double(box.left);
        const double high = vertical ? double(box.bottom) : double(box.right);
        const double a = along(e0), b = along(e1), middle = (a + b) / 2;
        const double passed = std::max(
            {std::abs(a - low), std::abs(a - high), std::abs(b - low), std::abs(b - high)});
        const double reach = std::max(std::abs(low - middle), std::abs(high - middle));
        const double m = std::abs(double(pixelAcross(j + 1, 0)) - pixelAcross(j, 0));
        const double settled = std::max(passed, reach * m + std::abs(b - a)) + 4;
        return settled >= double(rows) ? rows : static_cast<int64_t>(settled);
    }
    return std::nullopt;
}

// The parts of [0, rows] where the segment between the two rays of strip j,
// from e(j) + u n(j) to e(j + 1) + u n(j + 1), comes within reach of the box:
// where neither axis of the box nor the segment's own line separates them.
// Each separation holds or fails between the roots of a linear or quadratic
// function of u, so the answer changes only at those roots; each piece is
// decided at its middle. The box is taken two pixels wider than the cells
// need, so that a root found a little off cannot hide a cell on the bitmap.
std::vector<std::pair<double, double>> stripReach(const bands::RayFan& fan, int64_t j, double rows,
                                                  const bands::PixelBox& box) {
    const double left = double(box.left) - 2, right = double(box.right) + 2;
    const double top = double(box.top) - 2, bottom = double(box.bottom) + 2;
    const QPointF e0 = fan.edge(j), n0 = fan.inward(j);
    const QPointF d0 = fan.edge(j + 1) - e0, d1 = fan.inward(j + 1) - n0;
    const auto cross = [](QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); };
    const QPointF corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};

    std::vector<double> cuts{0, rows};
    const auto root = [&](double v) {
        if (v > 0 && v < rows) cuts.push_back(v);
    };
    const auto linear = [&](double start, double slope, double bound) {
        if (slope != 0) root((bound - start) / slope);
    };
    for (const QPointF& e : {e0, fan.edge(j + 1)}) {
        const QPointF n = e == e0 ? n0 : fan.inward(j + 1);
        for (const double bound : {left, right}) linear(e.x(), n.x(), bound);
        for (const double bound : {top, bottom}) linear(e.y(), n.y(), bound);
    }
    for (const QPointF& c : corners) {
        // cross(d0 + u d1, c - e0 - u n0) = a u^2 + b u + k
        const QPointF w0 = c - e0;
        const double a = -cross(d1, n0), b = cross(d1, w0) - cross(d0, n0), k = cross(d0, w0);
        if (a == 0) {
            if (b != 0) root(-k / b);
            continue;
        }
        const double disc = b * b - 4 * a * k;
        if (!(disc >= 0)) continue;
        const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        root(q / a);
        if (q != 0) root(k / q);
    }
    std::sort(cuts.begin(), cuts.end());

    const auto reaches = [&](double u) {
        const QPointF p = e0 + u * n0, q = fan.edge(j + 1) + u * fan.inward(j + 1);
        if (std::max(p.x(), q.x()) < left || std::min(p.x(), q.x()) > right) return false;
        if (std::max(p.y(), q.y()) < top || std::min(p.y(), q.y()) > bottom) return false;
        const QPointF d = q - p;
        int above = 0, below = 0;
        for (const QPointF& c : corners) {
            const double side = cross(d, c - p);
            above += side > 0, below += side < 0;
        }
        return !(above == 4 || below == 4);
    };
    std::vector<std::pair<double, double>> parts;
    const auto take = [&](double lo, double hi) {
        if (!parts.empty() && parts.back().second >= lo)
            parts.back().second = std::max(parts.back().second, hi);
        else
            parts.push_back({lo, hi});
    };
    // Each root on its own (where the segment may just touch the box), and
    // each piece between by its middle.
    for (size_t i = 0; i < cuts.size(); ++i) {
        if (reaches(cuts[i])) take(cuts[i], cuts[i]);
        if (i + 1 < cuts.size() && reaches(cuts[i] + (cuts[i + 1] - cuts[i]) / 2))
            take(cuts[i], cuts[i + 1]);
    }
    return parts;
}

// A strip whose cells fill the same pixels of the bitmap from row `row` on.
struct SettledStrip {
    int64_t column = 0, row = 0;
};

// The rows of the band on which some cell may reach the bitmap and fill a
// pixel no other cell of its column fills: for each column, the rows its strip
// may reach, joined into ranges in increasing order. The strips that settle
// before the band's last row go into `settledStrips`.
std::vector<std::pair<int64_t, int64_t>> rowsOnBitmap(const bands::RayFan& fan, int64_t rows,
                                                      const bands::PixelBox& box, double width,
                                                      double height,
                                                      std::vector<SettledStrip>& settledStrips) {
    std::vector<std::pair<int64_t, int64_t>> ranges;
    const auto innerEnd = [&](int64_t k) { return fan.edge(k) + double(rows) * fan.inward(k); };
    for (int64_t j = 0; j + 1 < fan.size(); ++j) {
        // Rows within the bounds of the box on both axes, and where the strip's
        // cross segment reaches it, give or take rounding.
        const auto bounds = visibleSteps(visibleRange(fan.edge(j), innerEnd(j), fan.edge(j + 1),
                                                      innerEnd(j + 1), width, height, 2),
                                         rows);
        int64_t end = bounds.second;
        const auto settled = settledRow(fan, j, rows, box);
        if (settled && *settled + 1 < end) {
            end = std::max(bounds.first, *settled + 1);
            settledStrips.push_back({j, *settled});
        }
        for (const auto& [lo, hi] : stripReach(fan, j, double(rows), box)) {
            const double slack = 4 + 1e-6 * hi;
            const int64_t first = std::max<int64_t>(
                bounds.first, static_cast<int64_t>(std::max(0.0, std::floor(lo - slack))));
            const int64_t last = std::min<int64_t>(
                end, static_cast<int64_t>(std::min(double(rows), std::ceil(hi + slack))));
            if (first < last) ranges.push_back({first, last});
        }
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int64_t, int64_t>> joined;
    for (const auto& range : ranges) {
        if (!joined.empty() && range.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, range.second);
        else
            joined.push_back(range);
    }
    return joined;
}

// A look for set pixels takes a few thousand of them at most: a box mostly
// set would otherwise be read again and again as a stretch of cells grows.
constexpr double kMostPixelsLookedAt = 4096;

// Whether the pixels of the cell with these corners (its box) are all set in
// `mask`, or lie beyond it.
bool cellSet(const bands::BandMask& mask, std::initializer_list<QPoint> corners) {
    int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (const QPoint p : corners) {
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    return mask.boxSet(left, right, top, bottom, kMostPixelsLookedAt);
}

// One row of the ellipse band, walked along its columns: cell (j, r) has the
// corners of rays j and j + 1 at rows r and r + 1. Where neighbouring rays keep
// their points in one pixel, or beyond one side of the bitmap, a whole stretch
// of them is taken at once: the fan's variation proves that no ray between two
// looked at leaves that pixel, or crosses to the bitmap.
class RowWalk {
  public:
    // The corners of the rays at the row before, kept from one row to the
    // next: most rays' corners at a row were found as the inner ones of the
    // row before.
    struct Kept {
        explicit Kept(int64_t rays)
            : inner(static_cast<size_t>(rays)), row(inner.size(), INT64_MIN) {}
        std::vector<QPoint> inner;
        std::vector<int64_t> row; // the row whose inner corner inner[k] is
    };

    RowWalk(const bands::RayFan& fan, const bands::PixelBox& box, int64_t row, Kept& kept)
        : fan_(fan), box_(box), row_(row), kept_(kept) {}

    // The corners of ray k at this row and the next.
    struct Corners {
        QPoint outer, inner;
        bool operator==(const Corners&) const = default;
    };
    Corners corners(int64_t k) const {
        const size_t i = static_cast<size_t>(k);
        const QPoint outer = kept_.row[i] == row_ - 1 ? kept_.inner[i] : fan_.point(k, row_);
        const QPoint inner = fan_.point(k, row_ + 1);
        kept_.inner[i] = inner, kept_.row[i] = row_;
        return {outer, inner};
    }

    // The side of the box beyond which both corners lie: 0 left, 1 right, 2
    // above, 3 below; -1 for none.
    int sideBeyond(const Corners& c) const {
        if (c.outer.x() < box_.left && c.inner.x() < box_.left) return 0;
        if (c.outer.x() > box_.right && c.inner.x() > box_.right) return 1;
        if (c.outer.y() < box_.top && c.inner.y() < box_.top) return 2;
        if (c.outer.y() > box_.bottom && c.inner.y() > box_.bottom) return 3;
        return -1;
    }

    // The rays after k, up to `limit`, whose corners are those of ray k: how
    // many of them follow k.
    int64_t sameCorners(int64_t k, const Corners& at, int64_t limit) const {
        return stretch(
            k, limit, [&](int64_t j) { return corners(j) == at; },
            [&](int64_t a, int64_t b) { return staysInPixel(a, b); });
    }
    // The rays after k, up to `limit`, whose corners all lie beyond `side` of
    // the box, as ray k's do: how many of them follow k.
    int64_t beyondBox(int64_t k, int side, int64_t limit) const {
        return stretch(
            k, limit, [&](int64_t j) { return sideBeyond(corners(j)) == side; },
            [&](int64_t a, int64_t b) { return staysBeyond(a, b, side); });
    }

    // The cells from k on, up to `limit`, whose pixels are all set in `mask`
    // (or lie beyond it): how many of them there are.
    int64_t cellsSet(int64_t k, int64_t limit, const bands::BandMask& mask) const {
        return stretch(
            k, limit, [](int64_t) { return true; },
            [&](int64_t a, int64_t b) { return cellsBetweenSet(a, b, mask); });
    }

  private:
    // Whether the cells between rays a and b lie on set pixels of `mask`: the
    // box of their corners does. Between rays a step apart the corners are
    // those of the two rays; further apart, every ray's lie within the
    // variation of those of ray a.
    bool cellsBetweenSet(int64_t a, int64_t b, const bands::BandMask& mask) const {
        if (b - a == 1) {
            const Corners at = corners(a), next = corners(b);
            return cellSet(mask, {at.outer, at.inner, next.inner, next.outer});
        }
        double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
        const bands::RayFan::Steps steps = fan_.steps(a, b);
        for (const int64_t r : {row_, row_ + 1}) {
            const QPointF p = fan_.exact(a, r);
            const QPointF travel = bands::RayFan::variation(steps, b - a, r);
            // Rounded to pixels: half a pixel either way, and a pixel more for
            // the rounding of the arithmetic.
            left = std::min(left, std::floor(p.x() - travel.x() - 1.5));
            right = std::max(right, std::ceil(p.x() + travel.x() + 1.5));
            top = std::min(top, std::floor(p.y() - travel.y() - 1.5));
            bottom = std::max(bottom, std::ceil(p.y() + travel.y() + 1.5));
        }
        return mask.boxSet(left, right, top, bottom, kMostPixelsLookedAt);
    }

    // The largest n with `holds` true at k + 1 .. k + n and the rays between
    // two looked at proven alike by `between`, galloping, then halving back.
    template <typename Holds, typename Between>
    int64_t stretch(int64_t k, int64_t limit, Holds&& holds, Between&& between) const {
        int64_t good = k, step = 1;
        while (good < limit) {
            const int64_t next = std::min(good + step, limit);
            if (holds(next) && between(good, next)) {
                good = next;
                step *= 2;
                continue;
            }
            int64_t bad = next;
            while (bad - good > 1) {
                const int64_t mid = good + (bad - good) / 2;
                if (holds(mid) && between(good, mid))
                    good = mid;
                else
                    bad = mid;
            }
            break;
        }
        return good - k;
    }

    // A point's distance from the edges of its pixel, less a margin for the
    // rounding of its arithmetic; the pixel of a point that moves less keeps it.
    static double roomIn(double v, double edge) {
        const double margin = 1e-7 + std::abs(v) * 1e-13;
        return std::abs(v - edge) - margin;
    }

    // Whether the rays a..b (whose ends share their corners) keep them all: a
    // point that leaves its pixel and comes back travels at least from each end
    // to one edge of the pixel.
    bool staysInPixel(int64_t a, int64_t b) const {
        if (b - a <= 1) return true;
        const bands::RayFan::Steps steps = fan_.steps(a, b);
        for (const int64_t r : {row_, row_ + 1}) {
            const QPointF pa = fan_.exact(a, r), pb = fan_.exact(b, r);
            const QPointF travel = bands::RayFan::variation(steps, b - a, r);
            const QPoint at = bands::RayFan::pixel(pa);
            const auto fits = [](double va, double vb, double centre, double move) {
                const double low = roomIn(va, centre - 0.5) + roomIn(vb, centre - 0.5);
                const double high = roomIn(va, centre + 0.5) + roomIn(vb, centre + 0.5);
                return move < std::min(low, high);
            };
            if (!fits(pa.x(), pb.x(), at.x(), travel.x()) ||
                !fits(pa.y(), pb.y(), at.y(), travel.y()))
                return false;
        }
        return true;
    }

    // Whether the rays a..b (whose ends lie beyond `side`) all do.
    bool staysBeyond(int64_t a, int64_t b, int side) const {
        if (b - a <= 1) return true;
        const bands::RayFan::Steps steps = fan_.steps(a, b);
        for (const int64_t r : {row_, row_ + 1}) {
            const QPointF pa = fan_.exact(a, r), pb = fan_.exact(b, r);
            const QPointF travel = bands::RayFan::variation(steps, b - a, r);
            // A point rounds beyond the side while it stays half a pixel short of it.
            double room = 0, move = 0;
            switch (side) {
            case 0:
                room = roomIn(pa.x(), box_.left - 0.5) + roomIn(pb.x(), box_.left - 0.5);
                move = travel.x();
                break;
            case 1:
                room = roomIn(pa.x(), box_.right + 0.5) + roomIn(pb.x(), box_.right + 0.5);
                move = travel.x();
                break;
            case 2:
                room = roomIn(pa.y(), box_.top - 0.5) + roomIn(pb.y(), box_.top - 0.5);
                move = travel.y();
                break;
            default:
                room = roomIn(pa.y(), box_.bottom + 0.5) + roomIn(pb.y(), box_.bottom + 0.5);
                move = travel.y();
                break;
            }
            if (!(move < room)) return false;
        }
        return true;
    }

    const bands::RayFan& fan_;
    const bands::PixelBox& box_;
    int64_t row_;
    Kept& kept_;
};

} // namespace

// A band of pattern pictures around an ellipse of semi-axes a, b (mm), its
// outer edge; the columns follow a path of one point per pixel of arc, at most
// the path table's length. Each column is a ray inwards from its edge point
// along the normal there, cut into rows a pixel long.
//
// The band is drawn row by row: in each row, a stretch of rays that keep their
// points in one pixel gives cells that are all alike, filled once when any of
// them shows ink; a stretch beyond the bitmap is skipped. So a band whose rays
// meet (around a small ellipse, or one far larger than the bitmap) costs what
// it shows, however many rays it has.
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

    const int32_t rows = design_.mmtop(span, outer);
    const bands::PatternRef patternRef = bands_.pattern(pattern);
    const bands::PatternInk& patternBits = *patternRef.ink;
    const int64_t picW = patternBits.width(), picH = patternBits.height();
    if (picW == 0 || picH == 0 || rows <= 0) return;
    const int64_t srcSpan = picW * count - 1;
    // The path, and so every pixel of the band, follows from the semi-axes, the
    // bitmap's size and the field's: a band drawn before alike (the same
    // underline under ring after ring) is painted again without walking its
    // path, which around a far edge takes millions of steps.
    const int32_t fieldMm = design_.effectiveSealSizeMm();
    bands::BandKey key{2,
                       target.width(),
                       target.height(),
                       rows,
                       patternRef.id,
                       srcSpan,
                       fieldMm,
                       std::bit_cast<int64_t>(a),
                       std::bit_cast<int64_t>(b)};
    startProgress(1);
    if (paintDrawnBand(key, 1, target, colour)) return;

    // One path point per pixel of arc, about 0.01 mm of arc per parameter step.
    const double step = kTwoPi / total / 100;
    if (a == b && design_.mmtop(span, a) == design_.mmtop(span, b) &&
        circleBandMisses(a, design_.mmtop(span, a), step, double(fieldMm) / span, rows,
                         QPointF(halfW, halfH),
                         bands::grownTarget(target.width(), target.height(), bands::kCellMargin))) {
        skipProgress(1);
        return;
    }
    working_.path(0).angle = 0;
    working_.pathLast = 0;
    // The cosine and sine of each path point's angle, kept from the walk for the
    // columns: pathTrig[k + 1] for path(k), k from -1 to pathLast + 1.
    std::vector<Trig> pathTrig{{1, 0}, {1, 0}};
    {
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
                if (working_.pathLast >= kMaxPathIndex - 2) break;
                ++working_.pathLast;
                working_.path(working_.pathLast).angle = t;
                pathTrig.push_back(trig);
            }
        }
    }
    ++working_.pathLast;
    working_.path(working_.pathLast).angle = 0;
    pathTrig.push_back({1, 0});
    working_.path(-1) = working_.path(working_.pathLast - 1);
    working_.path(working_.pathLast + 1) = working_.path(1);
    pathTrig.front() = pathTrig[static_cast<size_t>(working_.pathLast)];
    pathTrig.push_back(pathTrig[2]);

    const int32_t ax = design_.mmtop(span, a), by = design_.mmtop(span, b);
    const int32_t last = working_.pathLast;
    startProgress(saturateInt32(int64_t{last} * rows));

    const auto trigAt = [&](int32_t k) -> const Trig& {
        return pathTrig[static_cast<size_t>(k + 1)];
    };
    // Ray k starts at the edge point of path(k), its unit normal taken from the
    // chord between its two neighbours path(k - 1) and path(k + 1).
    std::vector<QPointF> edges(static_cast<size_t>(last) + 1), inward(edges.size());
    for (int32_t k = 0; k <= last; ++k) {
        edges[static_cast<size_t>(k)] =
            QPointF(ax * trigAt(k).cos + halfW, by * trigAt(k).sin + halfH);
        const double nu =
            std::numbers::pi / 2 - geta(ax * trigAt(k - 1).cos, by * trigAt(k - 1).sin,
                                        ax * trigAt(k + 1).cos, by * trigAt(k + 1).sin);
        inward[static_cast<size_t>(k)] = QPointF(std::cos(nu), std::sin(nu));
    }
    const bands::RayFan fan(std::move(edges), std::move(inward));

    const bands::PixelBox box =
        bands::grownTarget(target.width(), target.height(), bands::kCellMargin);
    const bands::BandInk ink(patternBits);
    bands::BandMask mask(target.width(), target.height());
    // Where the bitmap holds the band's colour already (an underline over the
    // one before, under ring after ring), cells on those pixels add nothing:
    // a band of more cells than the bitmap has pixels looks for them first.
    // Such a mask holds more than the band, and is not kept to be painted
    // again; a band walked lately is walked without, to be kept.
    const bool marked = int64_t{last} * rows > int64_t{target.width()} * target.height() &&
                        !bands_.walkedLately(key) && mask.markAlready(target, colour);
    const auto columnRun = [&](int64_t from, int64_t to) {
        return bands::ColumnRun{srcSpan, from, to, last};
    };

    // Cells that cross every row of the bitmap from one ray beyond its top to
    // the next beyond its bottom (rays turned back, or scattered by the last
    // bits of a far edge's normals) are kept for each column as a run of rows,
    // and filled as a sweep (BandMask::fillSweep): a run may hold thousands
    // of such cells, each as long as the bitmap is high.
    struct Sweep {
        int64_t first = 0, end = 0; // rows first..end - 1
    };
    std::vector<Sweep> sweeps(static_cast<size_t>(last));
    std::vector<std::array<QPoint, 4>> sweepCells;
    const auto fillSweep = [&](int64_t j) {
        Sweep& sweep = sweeps[static_cast<size_t>(j)];
        sweepCells.clear();
        int32_t left = INT32_MAX, right = INT32_MIN;
        for (int64_t r = sweep.first; r < sweep.end; ++r) {
            sweepCells.push_back({fan.point(j, r), fan.point(j, r + 1), fan.point(j + 1, r + 1),
                                  fan.point(j + 1, r)});
            for (const QPoint& p : sweepCells.back())
                left = std::min(left, p.x()), right = std::max(right, p.x());
        }
        // Within its cells' columns, every row of the bitmap set already
        // (neighbouring columns swept alike): nothing to add.
        left = std::max(left, 0), right = std::min(right, target.width() - 1);
        if (left > right || mask.allSet(left, right, 0, target.height() - 1)) {
            sweep = {};
            return;
        }
        if (sweepCells.size() < 16) {
            for (const auto& cell : sweepCells) mask.fillQuad(cell[0], cell[1], cell[2], cell[3]);
        } else {
            mask.fillSweep(sweepCells);
        }
        sweep = {};
    };
    const int64_t height = target.height();
    const auto acrossRows = [height](QPoint a, QPoint b, QPoint c, QPoint d) {
        const auto above = [](QPoint p) { return p.y() < 0; };
        const auto below = [height](QPoint p) { return p.y() >= height; };
        return (above(a) && above(b) && below(c) && below(d)) ||
               (below(a) && below(b) && above(c) && above(d));
    };

    int64_t nextRow = 0;
    RowWalk::Kept kept(int64_t{last} + 1);
    std::vector<SettledStrip> settledStrips;
    const auto rowRanges =
        rowsOnBitmap(fan, rows, box, target.width(), target.height(), settledStrips);
    // A band of few rows reports its progress a sixteenth of a row at a time.
    const int64_t progressStep = std::max<int64_t>(1, last / 16);
    for (const auto& [firstRow, endRow] : rowRanges) {
        skipProgress((firstRow - nextRow) * int64_t{last});
        for (int64_t r = firstRow; r < endRow; ++r) {
            const RowWalk walk(fan, box, r, kept);
            const bands::RowRun row{r, r + 1, rows, false};
            RowWalk::Corners at = walk.corners(0);
            int64_t reported = 0;
            for (int64_t j = 0; j < last;) {
                if (j - reported >= progressStep) {
                    skipProgress(j - reported);
                    reported = j;
                }
                const RowWalk::Corners next = walk.corners(j + 1);
                // Cells beyond one side of the bitmap are skipped, a stretch
                // of them at once; cells of rays in one pixel are all alike.
                if (const int side = walk.sideBeyond(at);
                    side >= 0 && walk.sideBeyond(next) == side) {
                    j += 1 + walk.beyondBox(j + 1, side, last);
                    at = walk.corners(j);
                    continue;
                }
                if (next == at) {
                    const int64_t end = j + 1 + walk.sameCorners(j + 1, at, last);
                    if (ink.any(columnRun(j, end), row))
                        mask.fillQuad(at.outer, at.inner, at.inner, at.outer);
                    j = end;
                    continue;
                }
                if (ink.ink(columnRun(j, j + 1), j, row, r)) {
                    // An ink cell on pixels set already: it and the cells after it
                    // that are too are passed at once.
                    if (marked && cellSet(mask, {at.outer, at.inner, next.inner, next.outer})) {
                        j += std::max<int64_t>(1, walk.cellsSet(j, last, mask));
                        at = walk.corners(j);
                        continue;
                    }
                    if (acrossRows(at.outer, at.inner, next.inner, next.outer)) {
                        Sweep& sweep = sweeps[static_cast<size_t>(j)];
                        if (sweep.end != r) {
                            if (sweep.end > sweep.first) fillSweep(j);
                            sweep.first = r;
                        }
                        sweep.end = r + 1;
                    } else {
                        mask.fillQuad(at.outer, at.inner, next.inner, next.outer);
                    }
                }
                at = next;
                ++j;
            }
            skipProgress(last - reported);
        }
        nextRow = endRow;
    }
    skipProgress((rows - nextRow) * int64_t{last});
    for (int64_t j = 0; j < last; ++j)
        if (sweeps[static_cast<size_t>(j)].end > sweeps[static_cast<size_t>(j)].first) fillSweep(j);
    // The cells of a settled strip past the rows walked fill the pixels of its
    // last cell walked, when any of them shows ink.
    for (const SettledStrip& strip : settledStrips) {
        const int64_t j = strip.column, r = strip.row;
        if (!ink.any(columnRun(j, j + 1), {r + 1, rows, rows, false})) continue;
        mask.fillQuad(fan.point(j, r), fan.point(j, r + 1), fan.point(j + 1, r + 1),
                      fan.point(j + 1, r));
    }
    mask.paint(target, colour);
    // A mask that holds what the bitmap held before is no band to paint again.
    if (!marked) bands_.keep(std::move(key), std::move(mask));
}

} // namespace morvi
