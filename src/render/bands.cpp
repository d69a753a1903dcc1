#include "render/bands.h"

#include "platform/raster.h"
#include "platform/rounding.h"
#include "render/renderer.h"

#include <algorithm>
#include <array>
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
    const int64_t done = int64_t{working_.progressDone} + units - 1;
    working_.progressDone = saturateInt32(std::min<int64_t>(done, INT32_MAX - 1));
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

// The first k > from (0 <= from <= n) where span * k div n differs from its
// value at from; INT64_MAX when it never does. Truncation makes the quotient of
// a negative span the negated quotient of its magnitude, so both signs change at
// the same k.
int64_t nextQuotientChange(int64_t span, int64_t from, int64_t n) {
    const auto next = [&](auto d) { // the least k with d k >= (q + 1) n
        const auto q = d * from / n;
        return ((q + 1) * n + d - 1) / d;
    };
    if (span == 0) return INT64_MAX;
    constexpr int64_t kSafe = int64_t{1} << 31; // below it both, the products fit 64 bits
    if (span > -kSafe && span < kSafe && n < kSafe) return next(span < 0 ? -span : span);
    const __int128 k = next(span < 0 ? -__int128{span} : __int128{span});
    return k > INT64_MAX ? INT64_MAX : static_cast<int64_t>(k);
}

// The sum of (a i + b) div m for i = 0..count - 1 (m > 0), modulo 2^128,
// reduced as Euclid's algorithm reduces a pair. For counts below 2^32 and a, b,
// m below 2^63 no product leaves 128 bits.
unsigned __int128 floorSum(unsigned __int128 count, unsigned __int128 m, unsigned __int128 a,
                           unsigned __int128 b) {
    unsigned __int128 sum = 0;
    while (true) {
        if (a >= m) sum += count * (count - 1) / 2 * (a / m), a %= m;
        if (b >= m) sum += count * (b / m), b %= m;
        const unsigned __int128 top = a * count + b;
        if (top < m) return sum;
        count = top / m, b = top % m;
        std::swap(m, a);
    }
}

// Whether (d k div n) mod w = r for some k in [from, to) (d >= 0, 0 <= from
// <= to <= n < 2^31, w < 2^31), in time that does not grow with the range: that
// is, (d k - r n) mod n w < n, counted as the difference of two floor sums.
bool quotientMeets(int64_t d, int64_t from, int64_t to, int64_t n, int64_t w, int64_t r) {
    using U = unsigned __int128;
    const U m = U(n) * U(w);
    const U b = (U(d) * U(from) % m + m - U(r) * U(n)) % m + m; // b - n stays >= 0
    const U count = U(to - from), a = U(d) % m;
    return floorSum(count, m, a, b) != floorSum(count, m, a, b - U(n));
}

// How much of the target a convex figure may cover.
enum class Reach { None, Part, All };

// Whether the convex hull of four pixel points comes within `margin` pixels of
// a target of width x height. Separating axes: the target's two and the
// normals of the lines through any two of the points; in 128 bits, exactly.
Reach reach(const std::array<QPoint, 4>& q, int32_t width, int32_t height, int64_t margin) {
    const int64_t left = -margin, top = -margin;
    const int64_t right = int64_t{width} - 1 + margin, bottom = int64_t{height} - 1 + margin;
    const auto inside = [&](QPoint p) {
        return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    };
    if (std::all_of(q.begin(), q.end(), inside)) return Reach::All;
    const std::array<std::pair<int64_t, int64_t>, 4> box{
        {{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    const auto separated = [&](__int128 nx, __int128 ny) {
        __int128 qMin = 0, qMax = 0, bMin = 0, bMax = 0;
        for (size_t i = 0; i < 4; ++i) {
            const __int128 v = nx * q[i].x() + ny * q[i].y();
            const __int128 u = nx * box[i].first + ny * box[i].second;
            qMin = i == 0 ? v : std::min(qMin, v), qMax = i == 0 ? v : std::max(qMax, v);
            bMin = i == 0 ? u : std::min(bMin, u), bMax = i == 0 ? u : std::max(bMax, u);
        }
        return qMax < bMin || qMin > bMax;
    };
    if (separated(1, 0) || separated(0, 1)) return Reach::None;
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) {
            const __int128 nx = -(__int128{q[j].y()} - q[i].y()),
                           ny = __int128{q[j].x()} - q[i].x();
            if ((nx != 0 || ny != 0) && separated(nx, ny)) return Reach::None;
        }
    return Reach::Part;
}

// Cells k = 0..n - 1 between two lines of pixel points: cell k has the corners
// A(k), A(k + 1), B(k + 1), B(k), with A(k) = lerpDiv(a0, a1, k, n) for each
// coordinate and B(k) likewise. The columns of a band side, and the rows of a
// column, are such families.
class CellFamily {
  public:
    CellFamily(QPoint a0, QPoint a1, QPoint b0, QPoint b1, int64_t n)
        : a0_(a0), a1_(a1), b0_(b0), b1_(b1), n_(n) {}

    QPoint a(int64_t k) const { return at(a0_, a1_, k); }
    QPoint b(int64_t k) const { return at(b0_, b1_, k); }

    // The end (exclusive, at most limit) of the run of cells from k with the
    // same four corners as cell k: cells of no size, where a thick band on a
    // small outline maps many cells onto one place.
    int64_t runEnd(int64_t k, int64_t limit) const {
        if (k + 1 >= limit || a(k) != a(k + 1) || b(k) != b(k + 1)) return k + 1;
        const int64_t next = std::min(nextMove(a0_, a1_, k), nextMove(b0_, b1_, k));
        return std::clamp(next == INT64_MAX ? limit : next - 1, k + 1, limit);
    }

    // Calls visit(from, to), in increasing order, for the runs of cells that may
    // draw on a target of width x height; the others cannot. Each cell lies in
    // the hull of the end points of any range of cells around it, give or take
    // the truncation of the points (under two pixels), so ranges whose hull
    // stays clear of the target are left whole and the others halved, down to
    // runs of cells in one place.
    template <typename Visit> void forVisible(int32_t width, int32_t height, Visit&& visit) const {
        constexpr int64_t kMargin = 4;
        int64_t runFrom = 0, runTo = 0;
        const auto take = [&](int64_t from, int64_t to) {
            if (from != runTo) {
                if (runTo > runFrom) visit(runFrom, runTo);
                runFrom = from;
            }
            runTo = to;
        };
        std::vector<std::pair<int64_t, int64_t>> ranges{{0, n_}};
        while (!ranges.empty()) {
            const auto [from, to] = ranges.back();
            ranges.pop_back();
            const Reach r = reach({a(from), a(to), b(to), b(from)}, width, height, kMargin);
            if (r == Reach::None) continue;
            // A range of cells all in one place cannot be told apart by halving.
            if (r == Reach::All || runEnd(from, to) == to) {
                take(from, to);
                continue;
            }
            const int64_t mid = from + (to - from) / 2;
            ranges.push_back({mid, to});
            ranges.push_back({from, mid});
        }
        if (runTo > runFrom) visit(runFrom, runTo);
    }

  private:
    QPoint at(QPoint from, QPoint to, int64_t k) const {
        return QPoint(lerpDiv(from.x(), to.x(), k, n_), lerpDiv(from.y(), to.y(), k, n_));
    }
    int64_t nextMove(QPoint from, QPoint to, int64_t k) const {
        return std::min(nextQuotientChange(int64_t{to.x()} - from.x(), k, n_),
                        nextQuotientChange(int64_t{to.y()} - from.y(), k, n_));
    }

    QPoint a0_, a1_, b0_, b1_;
    int64_t n_;
};

// Fills the cells of the ellipse band. Where it lies over itself (a thick band
// whose normals cross) most cells land on pixels that hold the band's
// colour already: a cell whose corners' box holds nothing else is left out, as
// filling it would change nothing. Only small boxes are looked at, and only on
// targets of whole bytes per pixel, whose stored value of the colour is known.
class CellPainter {
  public:
    CellPainter(QImage& target, TColor colour) : target_(target), colour_(colour) {
        const int depth = target.depth();
        if (depth % 8 != 0 || depth > 32) return;
        // The stored value: a one-pixel cell filled on a pixel of the same format.
        QImage probe(1, 1, target.format());
        probe.setColorTable(target.colorTable());
        fillQuadPx(0, 0, 0, 0, 0, 0, 0, 0, probe, colour);
        bytes_ = depth / 8;
        std::copy_n(probe.constScanLine(0), bytes_, value_.begin());
    }

    void fill(QPoint a, QPoint b, QPoint c, QPoint d) {
        if (!changes(a, b, c, d)) return;
        fillQuadPx(a.x(), a.y(), b.x(), b.y(), c.x(), c.y(), d.x(), d.y(), target_, colour_);
    }

  private:
    static constexpr int64_t kLookedAtPixels = 64;

    // Whether filling the cell may change a pixel: every pixel it draws lies in
    // the box of its corners.
    bool changes(QPoint a, QPoint b, QPoint c, QPoint d) const {
        if (bytes_ == 0) return true;
        const int64_t left = std::max<int64_t>(std::min({a.x(), b.x(), c.x(), d.x()}), 0);
        const int64_t top = std::max<int64_t>(std::min({a.y(), b.y(), c.y(), d.y()}), 0);
        const int64_t right =
            std::min<int64_t>(std::max({a.x(), b.x(), c.x(), d.x()}), target_.width() - 1);
        const int64_t bottom =
            std::min<int64_t>(std::max({a.y(), b.y(), c.y(), d.y()}), target_.height() - 1);
        if (left > right || top > bottom) return false; // nothing of it on the target
        if ((right - left + 1) * (bottom - top + 1) > kLookedAtPixels) return true;
        for (int64_t y = top; y <= bottom; ++y) {
            const uchar* row = target_.constScanLine(static_cast<int>(y));
            for (int64_t x = left; x <= right; ++x)
                if (!std::equal(value_.begin(), value_.begin() + bytes_, row + x * bytes_))
                    return true;
        }
        return false;
    }

    QImage& target_;
    TColor colour_;
    int bytes_ = 0; // 0: no pixel is looked at
    std::array<uchar, 4> value_{};
};

// The rows of the pattern that have ink in any of a set of its columns, with a
// running count so that a range of rows is asked about at once.
class InkRows {
  public:
    explicit InkRows(PatternInk& ink)
        : ink_(ink), inked_(static_cast<size_t>(ink.height())),
          any_(static_cast<size_t>(ink.height()) + 1) {}

    // The columns srcX(k) = (srcSpan * k div n) mod picW for k in [from, to).
    void takeColumns(int64_t srcSpan, int64_t from, int64_t to, int64_t n) {
        const int64_t picW = ink_.width();
        std::fill(inked_.begin(), inked_.end(), uint8_t{0});
        if ((srcSpan > -n && srcSpan < n) || to - from <= picW) {
            // Each change moves the quotient by one, so picW changes show every
            // column; or the run has no more than picW cells and is walked whole.
            int64_t taken = 0;
            for (int64_t k = from; k < to && taken < picW;
                 k = nextQuotientChange(srcSpan, k, n), ++taken)
                take(patternColumn(srcSpan, k, n, picW));
        } else {
            // The quotient skips values along a run that may be long: each
            // column is looked for by counting.
            const int64_t d = srcSpan < 0 ? -srcSpan : srcSpan;
            for (int64_t r = 0; r < picW; ++r)
                if (quotientMeets(d, from, to, n, picW, r)) take(srcSpan < 0 ? -r : r);
        }
        for (size_t y = 0; y < inked_.size(); ++y) any_[y + 1] = any_[y] + inked_[y];
    }
    bool ink(int64_t y) const { return any(y, y); }
    // Whether any pattern row from lo to hi has ink.
    bool any(int64_t lo, int64_t hi) const {
        return any_[static_cast<size_t>(hi) + 1] > any_[static_cast<size_t>(lo)];
    }

  private:
    void take(int64_t x) {
        for (size_t y = 0; y < inked_.size(); ++y)
            if (!inked_[y] && ink_.ink(x, static_cast<int64_t>(y))) inked_[y] = 1;
    }

    PatternInk& ink_;
    std::vector<uint8_t> inked_; // inked_[y]: row y has ink in a column taken
    std::vector<int64_t> any_;   // any_[y]: rows below y with ink
};

} // namespace

// A band of pattern pictures along the sides of a polygonal outline.
//
// A thick band on a small outline (or a side whose inset passes the centre)
// maps many columns or rows onto the same pixels: such a run of cells with the
// same four corners is drawn once when any of its pattern pixels is ink, and
// counted as the cells it stands for.
void Renderer::pictureSidesBand(const QImage& pattern, int32_t count, double outer, double depthMm,
                                QImage& target, TColor colour, const TBandStyle& style) {
    const int32_t n = drawnSideCount(design_);
    const int32_t halfW = target.width() / 2;
    const int32_t halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    SideArray& in = working_.scratchSides;
    SideArray& out = working_.insetSides;
    getline(design_.outlineSides, n, false, depthMm + outer, in);
    getline(in, n, !style.even, -outer, out);

    const int32_t rows = design_.mmtop(span, outer);
    double total = 0;
    for (int32_t i = 1; i <= n; ++i) total += bandSideLength(out[i]);
    startProgress(saturateInt32(int64_t{design_.mmtop(span, 1.5 * total)} * rows));

    PatternInk ink(pattern);
    const int64_t picW = ink.width(), picH = ink.height();
    if (picW == 0 || picH == 0 || rows <= 0 || !(total > 0)) return;

    InkRows inkRows(ink);
    for (int32_t i = 1; i <= n; ++i) {
        const double length = bandSideLength(out[i]);
        const int32_t cols = design_.mmtop(span, 1.5 * length);
        if (cols <= 0) continue;
        const QPoint i1 = bandPixel(design_, {in[i].x1, in[i].y1}, halfW, halfH);
        const QPoint i2 = bandPixel(design_, {in[i].x2, in[i].y2}, halfW, halfH);
        const QPoint o1 = bandPixel(design_, {out[i].x1, out[i].y1}, halfW, halfH);
        const QPoint o2 = bandPixel(design_, {out[i].x2, out[i].y2}, halfW, halfH);
        const int64_t repeats =
            style.perSide ? count : roundHalfEvenClamped(length / total * count);
        const int64_t srcSpan = picW * repeats - 1;

        // Columns run along the side, rows from the inner edge (the pattern's
        // bottom row) outwards; cells that cannot reach the target are counted
        // without being walked.
        const auto srcY = [&](int64_t row) { return picH * (rows - row - 1) / rows; };
        const CellFamily columns(i1, i2, o1, o2, cols);
        int64_t nextColumn = 0;
        columns.forVisible(target.width(), target.height(), [&](int64_t c0, int64_t c1) {
            skipProgress((c0 - nextColumn) * int64_t{rows});
            nextColumn = c1;
            for (int64_t c = c0, cEnd = c0; c < c1; c = cEnd) {
                cEnd = columns.runEnd(c, c1);
                const int64_t alike = cEnd - c; // columns in one place
                inkRows.takeColumns(srcSpan, c, cEnd, cols);
                const CellFamily cells(columns.a(c), columns.b(c), columns.a(c + 1),
                                       columns.b(c + 1), rows);
                int64_t nextRow = 0;
                cells.forVisible(target.width(), target.height(), [&](int64_t r0, int64_t r1) {
                    skipProgress((r0 - nextRow) * alike);
                    nextRow = r1;
                    for (int64_t row = r0, rowEnd = r0; row < r1; row = rowEnd) {
                        rowEnd = cells.runEnd(row, r1);
                        skipProgress((rowEnd - row) * alike);
                        // Pattern rows fall as the rows rise, one at a time at
                        // most when there are as many rows as pattern rows.
                        bool anyInk = false;
                        if (rowEnd - row == 1 || rows >= picH)
                            anyInk = inkRows.any(srcY(rowEnd - 1), srcY(row));
                        else
                            for (int64_t r = row; r < rowEnd && !anyInk; ++r)
                                anyInk = inkRows.ink(srcY(r));
                        if (!anyInk) continue;
                        // Filled without a CellPainter's look at the target
                        // first: on folded sides the look cost more than it saved.
                        const QPoint a = cells.a(row), b = cells.b(row);
                        const QPoint c2 = cells.b(row + 1), d = cells.a(row + 1);
                        fillQuadPx(a.x(), a.y(), b.x(), b.y(), c2.x(), c2.y(), d.x(), d.y(), target,
                                   colour);
                    }
                });
                skipProgress((rows - nextRow) * alike);
            }
        });
        skipProgress((cols - nextColumn) * int64_t{rows});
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
    working_.path(0).angle = 0;
    working_.pathLast = 0;
    // The cosine and sine of each path point's angle, kept from the walk for the
    // columns: pathTrig[k + 1] for path(k), k from -1 to pathLast + 1.
    std::vector<Trig> pathTrig{{1, 0}, {1, 0}};
    {
        const int32_t fieldMm = design_.effectiveSealSizeMm();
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

    const int32_t rows = design_.mmtop(span, outer);
    const int32_t ax = design_.mmtop(span, a), by = design_.mmtop(span, b);
    const int32_t last = working_.pathLast;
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
    CellPainter painter(target, colour);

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
            if (ink.ink(srcX, srcY)) painter.fill(q, qn, qn1, q1);
            q = qn, q1 = qn1;
        }
        skipProgress(rows - row1);
    }
}

void Renderer::lineit(const QImage& pattern, int32_t count, double outer, double inner,
                      double depthMm, double gap, QImage& target, TColor colour, bool fromPictures,
                      const TBandStyle& style, bool keepDepth) {
    if (depthMm != 0 && depthMm + gap + outer + inner > working_.depthLimit) return;
    if (colour == 0) colour = design_.inkColour;
    if (fromPictures && outer == 0) return;
    if (!fromPictures && outer == 0 && inner == 0 && gap == 0) return;

    const int32_t halfW = target.width() / 2;
    const int32_t halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    const bool round = isRound(design_.shapeKind);
    const bool polygonal = isPolygonal(design_.shapeKind);
    const int32_t sides = drawnSideCount(design_);
    const bool sidesUsable = sides >= 1 && sides <= kMaxDrawnSides;
    const double radiusX = design_.shapeKind == kShapeEllipse ? design_.radiusX : design_.radius;
    const double radiusY = design_.shapeKind == kShapeEllipse ? design_.radiusY : design_.radius;
    // An edge that has passed the centre gives a box the wrong way round, which
    // the filled ellipse puts right, as the platform's does.
    const auto ellipse = [&](double a, double b, TColor c) {
        const int32_t ra = design_.mmtop(span, a), rb = design_.mmtop(span, b);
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
        SideArray& e0 = working_.scratchSides;
        SideArray& e1 = working_.insetSides;
        getline(design_.outlineSides, n, false, depthMm, e0);
        getline(e0, n, noJoin, outer, e1);
        const auto fill = [&](const SideArray& in, const SideArray& out) {
            for (int32_t i = 1; i <= n; ++i)
                fillQuadMm(target, colour, design_, {in[i].x1, in[i].y1}, {in[i].x2, in[i].y2},
                           {out[i].x2, out[i].y2}, {out[i].x1, out[i].y1}, halfW, halfH);
        };
        if (outer > 0) fill(e1, e0);
        // E2 (after the gap) into scratchSides, E3 (after the inner line) into insetSides.
        getline(e1, n, noJoin, gap, e0);
        getline(e0, n, noJoin, inner, e1);
        if (inner > 0) fill(e1, e0);
    }

    if (!keepDepth) working_.depth += fromPictures ? outer : outer + inner + gap;
}

} // namespace morvi
