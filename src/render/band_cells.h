#pragma once
// The cells of a picture band and how many of them are walked.
//
// A band is drawn as families of cells: the columns of a side, the rows of a
// column. Cell k of a family lies between line k and line k + 1, line k
// running from a(k) to b(k) in pixels. Whatever the model asks for (a
// thickness of 1e308 mm, an outline thousands of times larger than the
// bitmap), the work of a band is bounded by the bitmap it draws on:
// - ranges of cells that cannot reach the bitmap are skipped whole, each in
//   one look, however many cells they hold;
// - runs of cells with the same four corners are drawn once;
// - what is left is drawn cell by cell while the band's work stays within a
//   budget of a cell a pixel and some eight million more (see BandWork). A band
//   that needs more has most of its cells far smaller than a pixel or stacked
//   over each other; it is drawn coarse: neighbouring lines that stay within
//   a pixel of each other wherever they cross the bitmap are drawn as one
//   cell, and no family gives more cells than the bitmap can show.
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

// The work of filling a quadrilateral, in the units of a cell walked: a look
// at each row of the bitmap it spans, a walk along its edges, a write of each
// pixel, all only as far as the box reaches. A band thousands of times the
// seal stacks cells that each cover much of the bitmap.
int64_t fillWork(const std::array<QPoint, 4>& q, const PixelBox& box);

// Whether the segments p0-q0 and p1-q1 both cross the box and lie within
// `tolerance` pixels of each other there: each point of either that lies in
// the box is that close to the other segment.
bool closeInBox(QPointF p0, QPointF q0, QPointF p1, QPointF q1, const PixelBox& box,
                double tolerance);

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

// The work of one band, in looks at ranges of cells and cells drawn.
class BandWork {
  public:
    // Cell by cell up to `exactBudget` units of work, coarse for as many again
    // as `coarseBudget`.
    BandWork(int64_t exactBudget, int64_t coarseBudget)
        : exactBudget_(exactBudget), coarseBudget_(coarseBudget) {}
    // For a band on a width x height bitmap: cell by cell up to a cell a pixel
    // and eight million more, some half a second (at the preview's size) to a
    // second (at the largest bitmap) of work, which every band of an ordinary
    // seal, and bands many times the seal, stay well within. Coarse, as much
    // again as a cell a pixel and two million more.
    static BandWork forBand(int32_t width, int32_t height);

    int64_t exactBudget() const { return exactBudget_; }
    // Whether `units` more fit the budget of cell-by-cell drawing.
    bool affords(int64_t units) const { return units <= exactBudget_ - used_; }
    void spend(int64_t units) { used_ += units; }
    // Past the budget of cell-by-cell drawing: what is left is drawn coarse.
    bool exactSpent() const { return used_ > exactBudget_; }
    // Past both budgets: every range left is drawn as one cell.
    bool allSpent() const { return used_ > exactBudget_ + coarseBudget_; }

  private:
    int64_t exactBudget_, coarseBudget_;
    int64_t used_ = 0;
};

// How a range of cells is drawn.
enum class CellRange {
    Same,  // every cell has the same corners (or there is one cell): drawn exactly
    Merged // cells drawn coarse as one: alike in the pattern, or within a pixel on the bitmap
};

// A range of cells to draw, from..to - 1, with the ends of its first and
// after its last line: the quadrilateral a0, b0, b1, a1.
struct CellSpan {
    int64_t from = 0, to = 0;
    CellRange how = CellRange::Same;
    QPoint a0, b0, a1, b1;
};

// The most cells a coarse family gives for a width x height bitmap: no line
// of cells crosses the bitmap more often.
int64_t coarseFamilyCap(int32_t width, int32_t height);

// Walks the cells 0..n - 1 of `family` (a(k), b(k), runEnd(k, limit)) in
// increasing order: skip(from, to) for ranges that cannot reach `box`,
// draw(span) for the others, covering every cell once. Drawn cell by cell
// (runs of cells in one place taken whole) unless `coarse`, or until the
// exact budget of `work` is spent. Coarse, a range is taken whole when its
// cells show the same pattern pixels (alike(from, to)) or its end lines lie
// within a pixel of each other on the box; after `cap` ranges (or the whole
// budget) the rest is taken in the ranges reached.
template <typename Family, typename Alike, typename Skip, typename Draw>
void walkCells(const Family& family, int64_t n, const PixelBox& box, BandWork& work, bool coarse,
               int64_t cap, Alike&& alike, Skip&& skip, Draw&& draw) {
    constexpr double kTolerance = 1;
    // Halving from the top gives at most one pending range per level.
    std::array<std::pair<int64_t, int64_t>, 70> pending;
    size_t top = 0;
    if (n > 0) pending[top++] = {0, n};
    int64_t drawn = 0;
    const auto drawSpan = [&](const CellSpan& span) {
        ++drawn;
        work.spend(fillWork({span.a0, span.b0, span.b1, span.a1}, box));
        draw(span);
    };
    while (top > 0) {
        const auto [from, to] = pending[--top];
        work.spend(1);
        const QPoint af = family.a(from), at = family.a(to), bf = family.b(from), bt = family.b(to);
        const Reach r = reach({af, at, bt, bf}, box);
        if (r == Reach::None) {
            skip(from, to);
            continue;
        }
        coarse = coarse || work.exactSpent();
        if (r == Reach::All && !coarse) {
            // Every cell may show: cell by cell, each line's ends found once,
            // until the budget says otherwise.
            int64_t k = from;
            QPoint ak = af, bk = bf;
            auto line = family.steps(k);
            while (k < to && !work.exactSpent()) {
                int64_t end = k + 1;
                line.next();
                QPoint aEnd = line.a(), bEnd = line.b();
                if (aEnd == ak && bEnd == bk && end < to) {
                    // Cells in one place: finding the run's end and starting
                    // again after it cost some four cells.
                    end = family.runEndOfSame(k, to);
                    line = family.steps(end);
                    work.spend(4);
                    aEnd = line.a(), bEnd = line.b();
                }
                work.spend(1);
                drawSpan(CellSpan{k, end, CellRange::Same, ak, bk, aEnd, bEnd});
                k = end, ak = aEnd, bk = bEnd;
            }
            if (k < to) pending[top++] = {k, to};
            continue;
        }
        const int64_t firstRunEnd = family.runEnd(from, to);
        if (firstRunEnd == to) {
            drawSpan(CellSpan{from, to, CellRange::Same, af, bf, at, bt});
            continue;
        }
        if (coarse &&
            (drawn >= cap || work.allSpent() || alike(from, to) ||
             closeInBox(QPointF(af), QPointF(bf), QPointF(at), QPointF(bt), box, kTolerance))) {
            drawSpan(CellSpan{from, to, CellRange::Merged, af, bf, at, bt});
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

} // namespace morvi::bands
