// The picture band along the sides of a polygonal outline.
#include "platform/rounding.h"
#include "render/band_cells.h"
#include "render/bands.h"
#include "render/pattern_ink.h"
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace morvi {

namespace {

// A band side's length by hypot, unlike the ring paths: the picture count of
// each side and its column count follow these lengths to the last bit.
double bandSideLength(const TSide& side) {
    return std::hypot(side.x2 - side.x1, side.y2 - side.y1);
}

// a * b and a + b, saturated at INT64_MAX (a, b >= 0).
int64_t timesSaturated(int64_t a, int64_t b) {
    const __int128 p = static_cast<__int128>(a) * b;
    return p > INT64_MAX ? INT64_MAX : static_cast<int64_t>(p);
}
int64_t plusSaturated(int64_t a, int64_t b) {
    return a > INT64_MAX - b ? INT64_MAX : a + b;
}

// The runs of cells in one place, out of n along a line of cells from `from`
// to `to`, that may lie on the box: the rows where the line crosses the box
// (widened by a row each way), no more than the pixels it moves there.
int64_t runsOnBox(QPoint from, QPoint to, int64_t n, const bands::PixelBox& box) {
    const auto [t0, t1] = bands::clipToBox(QPointF(from), QPointF(to), box);
    if (!(t0 <= t1)) return 0;
    const double moves = std::abs(double(to.x()) - from.x()) + std::abs(double(to.y()) - from.y());
    const double runs = std::min(static_cast<double>(n), moves + 1) * (t1 - t0);
    return std::min<int64_t>(n, static_cast<int64_t>(runs) + 2);
}

// The work of drawing one side's cells one by one, found by walking its
// columns as that drawing does, without the rows: for each run of columns
// that may reach the box, the runs of rows that may lie on it, and the
// halving to find them. A walk whose looks and rows pass `budget` stops
// there, and its estimate is then at least the budget (INT64_MAX when the
// walk went on coarse).
int64_t exactSideWork(const bands::CellFamily& columns, int64_t rows, const bands::PixelBox& box,
                      int32_t width, int32_t height, int64_t budget) {
    const int64_t cap = bands::coarseFamilyCap(width, height);
    bands::BandWork look(budget, 0);
    int64_t estimate = 0;
    bands::walkCells(
        columns, columns.size(), box, look, false, cap, [](int64_t, int64_t) { return false; },
        [](int64_t, int64_t) {},
        [&](const bands::CellSpan& span) {
            if (span.how == bands::CellRange::Merged) {
                estimate = INT64_MAX;
                return;
            }
            // A run of rows ends where a corner on either edge moves, and the
            // halving down to the rows on the box looks at some 2 log2(rows)
            // ranges more.
            const int64_t runs =
                runsOnBox(span.a0, span.b0, rows, box) + runsOnBox(span.a1, span.b1, rows, box);
            estimate = plusSaturated(estimate, runs + 2 * 64);
            look.spend(runs + 2 * 64);
        });
    return estimate;
}

} // namespace

// A band of pattern pictures along the sides of a polygonal outline.
//
// A thick band on a small outline (or a side whose inset passes the centre)
// maps many columns or rows onto the same pixels: such a run of cells with the
// same four corners is drawn once when any of its pattern pixels is ink, and
// counted as the cells it stands for. The sides share the band's work (see
// band_cells.h): a band whose cells on the bitmap would overrun it is drawn
// coarse from the start.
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

    bands::PatternInk ink(pattern);
    const int64_t picW = ink.width(), picH = ink.height();
    if (picW == 0 || picH == 0 || rows <= 0 || !(total > 0)) return;

    bands::InkRows inkRows(ink);
    bands::InkAreas inkAreas(ink);
    std::optional<bands::InkClasses> classes; // only drawing coarse needs them
    const bands::PixelBox box =
        bands::grownTarget(target.width(), target.height(), bands::kCellMargin);
    const int64_t cap = bands::coarseFamilyCap(target.width(), target.height());
    // Each side's columns, from the inner edge to the outer one, and how its
    // pattern columns repeat.
    struct Side {
        bands::CellFamily columns;
        int64_t srcSpan;
    };
    std::vector<Side> sides;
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
        sides.push_back({bands::CellFamily(i1, i2, o1, o2, cols), picW * repeats - 1});
    }
    const auto alikeIn = [&](const Side& side) {
        return [&](int64_t c0, int64_t c1) {
            if (!classes) classes.emplace(ink);
            return classes->alike(side.srcSpan, c0, c1, side.columns.size());
        };
    };
    bands::BandWork work = bands::BandWork::forBand(target.width(), target.height());
    // Cell by cell when the whole band fits the band's budget: three looks a
    // cell at most (the range halved to it, its own, its fill), or fewer as a
    // look at the columns on the bitmap finds.
    int64_t nominal = 0;
    for (const Side& side : sides)
        nominal =
            plusSaturated(nominal, timesSaturated(3, timesSaturated(side.columns.size(), rows)));
    bool coarse = false;
    if (!work.affords(nominal)) {
        int64_t estimate = 0;
        for (const Side& side : sides) {
            if (!work.affords(estimate)) break;
            estimate = plusSaturated(estimate,
                                     exactSideWork(side.columns, rows, box, target.width(),
                                                   target.height(), work.exactBudget() - estimate));
        }
        coarse = !work.affords(estimate);
    }

    // Rows run from the inner edge (the pattern's bottom row) outwards.
    const auto srcY = [&](int64_t row) { return picH * (rows - row - 1) / rows; };
    for (const Side& side : sides) {
        const bands::CellFamily& columns = side.columns;
        const int64_t cols = columns.size();
        const int64_t srcSpan = side.srcSpan;
        const auto alikeColumns = alikeIn(side);
        bands::walkCells(
            columns, cols, box, work, coarse, cap, alikeColumns,
            [&](int64_t c0, int64_t c1) { skipProgress((c1 - c0) * int64_t{rows}); },
            [&](const bands::CellSpan& columnSpan) {
                const int64_t c0 = columnSpan.from, c1 = columnSpan.to;
                const int64_t alike = c1 - c0; // columns drawn as one
                // The pattern columns the cells show: those of a run of columns
                // in one place, or one of columns alike; the columns of a strip
                // thinner than a pixel are asked about as a block.
                bool knownColumns = true;
                if (columnSpan.how == bands::CellRange::Same)
                    work.spend(inkRows.takeColumns(srcSpan, c0, c1, cols));
                else if (alikeColumns(c0, c1))
                    inkRows.takeColumn(bands::patternColumn(srcSpan, c0, cols, picW));
                else
                    knownColumns = false;
                const bands::CellFamily cells(columnSpan.a0, columnSpan.b0, columnSpan.a1,
                                              columnSpan.b1, rows);
                bands::walkCells(
                    cells, rows, box, work, coarse || !knownColumns, cap,
                    [&](int64_t r0, int64_t r1) {
                        // Rows alike: one pattern row, or pattern rows all
                        // ink or all not.
                        return srcY(r1 - 1) == srcY(r0) ||
                               (knownColumns && inkRows.uniform(srcY(r1 - 1), srcY(r0)));
                    },
                    [&](int64_t r0, int64_t r1) { skipProgress((r1 - r0) * alike); },
                    [&](const bands::CellSpan& cell) {
                        const int64_t r0 = cell.from, r1 = cell.to;
                        skipProgress((r1 - r0) * alike);
                        bool anyInk = false;
                        if (!knownColumns)
                            anyInk = inkAreas.any(srcSpan, c0, c1, cols, srcY(r1 - 1), srcY(r0));
                        else if (cell.how == bands::CellRange::Merged || r1 - r0 == 1 ||
                                 rows >= picH)
                            // Pattern rows fall as the rows rise, one at a time at
                            // most when there are as many rows as pattern rows.
                            anyInk = inkRows.any(srcY(r1 - 1), srcY(r0));
                        else
                            for (int64_t r = r0; r < r1 && !anyInk; ++r)
                                anyInk = inkRows.ink(srcY(r));
                        if (!anyInk) return;
                        // Filled without a CellPainter's look at the target
                        // first: on folded sides the look cost more than it saved.
                        fillQuadPx(cell.a0.x(), cell.a0.y(), cell.b0.x(), cell.b0.y(), cell.b1.x(),
                                   cell.b1.y(), cell.a1.x(), cell.a1.y(), target, colour);
                    });
            });
    }
}

} // namespace morvi
