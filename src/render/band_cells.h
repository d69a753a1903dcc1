#pragma once
// The cells of a picture band, and the ranges of them that can reach the bitmap.
//
// A band is drawn as families of cells: the columns of a side, the rows of a
// column. Cell k of a family lies between line k and line k + 1, line k
// running from a(k) to b(k) in pixels. However many cells the model asks for
// (a thickness of 1e308 mm, an outline thousands of times larger than the
// bitmap), only those that can reach the bitmap are walked: ranges of cells
// whose hull stays clear of it are skipped whole, each in one look, and runs
// of cells with the same four corners are taken as one.
#include "platform/rounding.h"

#include <QPoint>
#include <QPointF>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace morvi::bands {

// a + (b - a) * k div n, truncating, without overflow for any int32 inputs
// (n > 0). The cells of a band are walked by it: the common case inline.
int32_t lerpDivWide(int32_t a, int32_t b, int64_t k, int64_t n);
inline int32_t lerpDiv(int32_t a, int32_t b, int64_t k, int64_t n) {
    // With k within 2^31 the product fits 64 bits, and so does a + d.
    if (k > -(int64_t{1} << 31) && k < (int64_t{1} << 31))
        return saturateInt32(a + (int64_t{b} - a) * k / n);
    return lerpDivWide(a, b, k, n);
}

// The first k > from (0 <= from <= n) where span * k div n differs from its
// value at from; INT64_MAX when it never does.
int64_t nextQuotientChange(int64_t span, int64_t from, int64_t n);

// The bitmap grown by a margin on every side: pixels (x, y) with
// left <= x <= right and top <= y <= bottom.
struct PixelBox {
    int64_t left = 0, top = 0, right = -1, bottom = -1;
};

// The box of a width x height bitmap grown by `margin` pixels.
PixelBox grownTarget(int32_t width, int32_t height, int64_t margin);

// Cells are looked for this many pixels around the target: a cell lies in the
// hull of the end lines of its range give or take the truncation of its
// corners, and draws nothing more than a pixel outside its corners.
constexpr int64_t kCellMargin = 4;

// How much of a box a convex figure may cover.
enum class Reach { None, Part, All };

// Whether the convex hull of four pixel points meets the box (exactly, in
// 128-bit arithmetic): None when it does not, All when the four points lie in it.
Reach reach(const std::array<QPoint, 4>& q, const PixelBox& box);

// The fractions t in [0, 1] at which p + (q - p) t lies in the box, as
// (from, to); from > to when there are none.
std::pair<double, double> clipToBox(QPointF p, QPointF q, const PixelBox& box);

// Cells k = 0..n - 1 between two lines of pixel points: cell k has the corners
// A(k), A(k + 1), B(k + 1), B(k), with A(k) = lerpDiv(a0, a1, k, n) for each
// coordinate and B(k) likewise. The columns of a band side, and the rows of a
// column, are such families. Each cell lies in the hull of the end lines of
// any range of cells around it, give or take the truncation of the points
// (under two pixels).
class CellFamily {
  public:
    CellFamily(QPoint a0, QPoint a1, QPoint b0, QPoint b1, int64_t n)
        : a0_(a0), a1_(a1), b0_(b0), b1_(b1), n_(n) {}

    int64_t size() const { return n_; }
    QPoint a(int64_t k) const { return at(a0_, a1_, k); }
    QPoint b(int64_t k) const { return at(b0_, b1_, k); }

    // The end (exclusive, at most limit) of the run of cells from k with the
    // same four corners as cell k: cells of no size, where a thick band on a
    // small outline maps many cells onto one place.
    int64_t runEnd(int64_t k, int64_t limit) const;
    // The same, for a cell k < limit - 1 known to have the corners of cell k + 1.
    int64_t runEndOfSame(int64_t k, int64_t limit) const;

    // The lines of cells from k on, one after another without dividing: each
    // coordinate's quotient and remainder are carried from line to line.
    class Steps {
      public:
        Steps(const CellFamily& family, int64_t k);
        void next() {
            for (Coordinate& c : coordinates_) c.next();
        }
        QPoint a() const { return {coordinates_[0].value(), coordinates_[1].value()}; }
        QPoint b() const { return {coordinates_[2].value(), coordinates_[3].value()}; }

      private:
        // from + delta * k div n, as quotient and remainder of delta * k by n;
        // both take the sign of delta, as truncation gives them.
        struct Coordinate {
            int64_t from = 0, n = 1, quotient = 0, remainder = 0, stepQuotient = 0,
                    stepRemainder = 0;
            bool negative = false;
            void start(int32_t a, int32_t b, int64_t k, int64_t cells);
            void next() {
                quotient += stepQuotient, remainder += stepRemainder;
                if (!negative && remainder >= n) ++quotient, remainder -= n;
                if (negative && remainder <= -n) --quotient, remainder += n;
            }
            int32_t value() const { return saturateInt32(from + quotient); }
        };
        std::array<Coordinate, 4> coordinates_;
    };
    Steps steps(int64_t k) const { return Steps(*this, k); }

  private:
    QPoint at(QPoint from, QPoint to, int64_t k) const {
        return QPoint(lerpDiv(from.x(), to.x(), k, n_), lerpDiv(from.y(), to.y(), k, n_));
    }
    int64_t nextMove(QPoint from, QPoint to, int64_t k) const;

    QPoint a0_, a1_, b0_, b1_;
    int64_t n_;
};

// A run of cells with the same four corners, from..to - 1, and the ends of its
// first and after its last line: the quadrilateral a0, b0, b1, a1.
struct CellRun {
    int64_t from = 0, to = 0;
    QPoint a0, b0, a1, b1;
};

// Walks cells first..last - 1 of `family` (a(k), b(k), runEnd, runEndOfSame,
// steps) in increasing order: skip(from, to) for ranges that cannot reach
// `box`, draw(run) for the runs of cells in one place that may, covering every
// cell once. A range is halved until it is clear of the box, lies wholly on
// it (then walked cell by cell, each line's ends found once), or is one run.
template <typename Family, typename Skip, typename Draw>
void walkCells(const Family& family, int64_t first, int64_t last, const PixelBox& box, Skip&& skip,
               Draw&& draw) {
    // Halving from the top gives at most one pending range per level.
    std::array<std::pair<int64_t, int64_t>, 70> pending;
    size_t top = 0;
    if (first < last) pending[top++] = {first, last};
    while (top > 0) {
        const auto [from, to] = pending[--top];
        const QPoint af = family.a(from), at = family.a(to), bf = family.b(from), bt = family.b(to);
        const Reach r = reach({af, at, bt, bf}, box);
        if (r == Reach::None) {
            skip(from, to);
            continue;
        }
        if (r == Reach::All) {
            int64_t k = from;
            QPoint ak = af, bk = bf;
            auto line = family.steps(k);
            while (k < to) {
                int64_t end = k + 1;
                line.next();
                QPoint aEnd = line.a(), bEnd = line.b();
                if (aEnd == ak && bEnd == bk && end < to) {
                    end = family.runEndOfSame(k, to);
                    line = family.steps(end);
                    aEnd = line.a(), bEnd = line.b();
                }
                draw(CellRun{k, end, ak, bk, aEnd, bEnd});
                k = end, ak = aEnd, bk = bEnd;
            }
            continue;
        }
        const int64_t firstRunEnd = family.runEnd(from, to);
        if (firstRunEnd == to) {
            draw(CellRun{from, to, af, bf, at, bt});
            continue;
        }
        // Two runs of cells in one place are taken one by one; otherwise the
        // range is halved, or cut after a first run that fills half of it or
        // more, so that long runs are not cut up.
        const int64_t cut = family.runEnd(firstRunEnd, to) == to
                                ? firstRunEnd
                                : std::max(from + (to - from) / 2, firstRunEnd);
        pending[top++] = {cut, to};
        pending[top++] = {from, cut};
    }
}

// The same for all cells 0..n - 1.
template <typename Family, typename Skip, typename Draw>
void walkCells(const Family& family, int64_t n, const PixelBox& box, Skip&& skip, Draw&& draw) {
    walkCells(family, 0, n, box, skip, draw);
}

} // namespace morvi::bands
