// The picture band along the sides of a polygonal outline.
#include "platform/rounding.h"
#include "render/band_cells.h"
#include "render/band_ink.h"
#include "render/band_mask.h"
#include "render/bands.h"
#include "render/renderer.h"
#include "render/side_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace morvi {

namespace {

// A band side's length by hypot, unlike the ring paths: the picture count of
// each side and its column count follow these lengths to the last bit.
double bandSideLength(const TSide& side) {
    return std::hypot(side.x2 - side.x1, side.y2 - side.y1);
}

// Pixels a point moves, the larger of its two coordinates, plus one.
int64_t extent(QPoint a, QPoint b) {
    return std::max(std::abs(int64_t{b.x()} - a.x()), std::abs(int64_t{b.y()} - a.y())) + 1;
}

} // namespace

// A band of pattern pictures along the sides of a polygonal outline: on each
// side, columns from the inner edge to the outer one, each cut into rows.
//
// Only cells that can reach the bitmap are walked (band_cells.h). A thick band
// on a small outline (or a side whose inset passes the centre) maps many
// columns or rows onto the same pixels: such a run of cells with the same four
// corners is filled once when any of its pattern pixels is ink, and counted as
// the cells it stands for; so is a run of columns whose pattern shows no ink.
//
// A side is taken in blocks of columns and rows. Where its columns lie
// further apart than half a pixel, a block is walked column by column; where
// they crowd (a side's columns meeting towards a short inner edge, or fanning
// out from one to a far outer edge) it is cut, rows first, until a block is
// one pixel, or one row whose two lines each stay in one pixel: then all its
// cells are alike, and filled once.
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

    const bands::PatternRef patternRef = bands_.pattern(pattern);
    const bands::PatternInk& patternBits = *patternRef.ink;
    const int64_t picW = patternBits.width(), picH = patternBits.height();
    if (picW == 0 || picH == 0 || rows <= 0 || !(total > 0)) return;

    // Each side's columns, from the inner edge to the outer one, and how its
    // pattern columns repeat.
    struct Side {
        bands::CellFamily columns;
        int64_t srcSpan;
    };
    std::vector<Side> sides;
    // What the band's pixels follow from, to paint a band drawn before alike.
    bands::BandKey key{1, target.width(), target.height(), rows, patternRef.id};
    int64_t units = 0;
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
        key.insert(key.end(), {cols, picW * repeats - 1, i1.x(), i1.y(), i2.x(), i2.y(), o1.x(),
                               o1.y(), o2.x(), o2.y()});
        // Sides of 2^31 columns and rows: the count saturates.
        units = std::min(units, INT64_MAX - int64_t{cols} * rows) + int64_t{cols} * rows;
    }
    if (paintDrawnBand(key, units, target, colour)) return;

    const bands::BandInk ink(patternBits);
    const bands::PixelBox box =
        bands::grownTarget(target.width(), target.height(), bands::kCellMargin);
    bands::BandMask mask(target.width(), target.height());
    // Rows run from the inner edge (the pattern's bottom row) outwards.
    const bands::RowRun allRows{0, rows, rows, true};
    // The pattern row of each band row, looked up rather than divided for
    // every cell, for bands of up to a million rows (any band on a bitmap).
    std::vector<int32_t> patternRows;
    if (rows <= (1 << 20)) {
        patternRows.resize(static_cast<size_t>(rows));
        for (int32_t r = 0; r < rows; ++r)
            patternRows[static_cast<size_t>(r)] = static_cast<int32_t>(ink.patternRow(allRows, r));
    }
    const auto patternRow = [&](int64_t r) {
        return patternRows.empty() ? ink.patternRow(allRows, r)
                                   : int64_t{patternRows[static_cast<size_t>(r)]};
    };
    // Cells filled lately, by row: neighbouring columns of a band that meets
    // itself give the same cell again and again.
    struct Filled {
        int64_t row = -1;
        QPoint a, b, c, d;
    };
    std::vector<Filled> filled(4096);
    // Cells of one column strip, rows r0..r1 - 1.
    // The band's work, in cells looked at (or the like), is bounded: 64 times
    // the bitmap's pixels and sixteen million more, which every band that a
    // seal can hold stays well within (the most seen, a 40 mm underline on a
    // square whose inner edge closes to a point, some 29), and so does every
    // band whose offsets stay finite.
    // Only an outline moved out by some 1e308 mm, whose mitred corners then
    // overflow and whose sides cross over on the bitmap, may come to it; what
    // is left of that band is then not drawn.
    const int64_t workLimit = 64 * int64_t{target.width()} * target.height() + (int64_t{1} << 24);
    int64_t work = 0;
    const auto spent = [&] { return work > workLimit; };
    const auto walkStrip = [&](const Side& side, const bands::CellRun& strip, int64_t r0,
                               int64_t r1) {
        // Progress goes by the cells walked, so that it moves along while a
        // few wide strips take the whole band.
        const int64_t width = strip.to - strip.from;
        const auto passed = [&](int64_t from, int64_t to) { skipProgress((to - from) * width); };
        if (spent()) return;
        work += 64; // halving its rows down to those on the bitmap
        const int64_t cols = side.columns.size();
        const bands::ColumnRun shown{side.srcSpan, strip.from, strip.to, cols};
        if (!ink.any(shown, {r0, r1, rows, true})) return passed(r0, r1);
        const bands::CellFamily cells(strip.a0, strip.b0, strip.a1, strip.b1, rows);
        const bool oneColumn = strip.to - strip.from == 1;
        const int64_t srcX =
            oneColumn ? bands::patternColumn(side.srcSpan, strip.from, cols, picW) : -1;
        bands::walkCells(cells, r0, r1, box, passed, [&](const bands::CellRun& cell) {
            passed(cell.from, cell.to);
            ++work;
            const bool inked = oneColumn && cell.to - cell.from == 1
                                   ? patternBits.ink(srcX, patternRow(cell.from))
                                   : ink.any(shown, {cell.from, cell.to, rows, true});
            if (!inked) return;
            Filled& last = filled[static_cast<size_t>(cell.from & 4095)];
            if (last.row == cell.from && last.a == cell.a0 && last.b == cell.b0 &&
                last.c == cell.b1 && last.d == cell.a1)
                return;
            last = {cell.from, cell.a0, cell.b0, cell.b1, cell.a1};
            mask.fillQuad(cell.a0, cell.b0, cell.b1, cell.a1);
        });
    };
    // A block's cells, like cells of a bilinear grid, lie within two pixels of
    // the hull of its corners.
    const bands::PixelBox blockBox =
        bands::grownTarget(target.width(), target.height(), bands::kCellMargin + 2);
    struct Block {
        int64_t c0, c1, r0, r1;
    };
    std::vector<Block> pending;
    for (const Side& side : sides) {
        const bands::CellFamily& columns = side.columns;
        const int64_t cols = columns.size();
        const bands::SideGrid grid(columns, rows);
        const auto columnRun = [&](int64_t c0, int64_t c1) {
            return bands::ColumnRun{side.srcSpan, c0, c1, cols};
        };
        // One row of crowded columns, cell by cell, but stretches of columns
        // whose corners stay in one pixel, or beyond one side of the bitmap,
        // at once.
        const auto walkRow = [&](int64_t c0, int64_t c1, int64_t r) {
            const bands::RowRun row{r, r + 1, rows, true};
            struct Corners {
                QPoint outer, inner; // on row lines r and r + 1
                bool operator==(const Corners&) const = default;
            };
            const auto corners = [&](int64_t c) -> Corners {
                const auto [outer, inner] = grid.corners(c, r);
                return {outer, inner};
            };
            // Beyond a side by five pixels at two columns: within two pixels of
            // a straight line, every column between lies beyond the box.
            const auto beyond = [&](const Corners& k) {
                const auto side = [&](QPoint p) {
                    if (p.x() < blockBox.left - 3) return 0;
                    if (p.x() > blockBox.right + 3) return 1;
                    if (p.y() < blockBox.top - 3) return 2;
                    if (p.y() > blockBox.bottom + 3) return 3;
                    return -1;
                };
                const int s0 = side(k.outer);
                return s0 == side(k.inner) ? s0 : -1;
            };
            Corners at = corners(c0);
            for (int64_t c = c0; c < c1 && !spent(); work += 20) { // a step, some twenty cells
                if (const int side = beyond(at); side >= 0) {
                    // Galloping over the columns beyond the same side.
                    int64_t good = c, step = 1;
                    while (good < c1) {
                        const int64_t next = std::min(good + step, c1);
                        if (beyond(corners(next)) == side) {
                            good = next, step *= 2;
                            continue;
                        }
                        int64_t bad = next;
                        while (bad - good > 1) {
                            const int64_t mid = good + (bad - good) / 2;
                            (beyond(corners(mid)) == side ? good : bad) = mid;
                        }
                        break;
                    }
                    if (good > c) {
                        c = good;
                        at = corners(c);
                        continue;
                    }
                }
                // Columns whose corners stay those of column c: their cells
                // are all alike.
                if (const int64_t same = grid.sameUntil(c, r, c1); same > c) {
                    if (ink.any(columnRun(c, same), row))
                        mask.fillQuad(at.outer, at.outer, at.inner, at.inner);
                    c = same;
                    continue;
                }
                const Corners next = corners(c + 1);
                if (ink.ink(columnRun(c, c + 1), c, row, r))
                    mask.fillQuad(at.outer, next.outer, next.inner, at.inner);
                at = next;
                ++c;
            }
        };
        pending.assign(1, {0, cols, 0, rows});
        while (!pending.empty() && !spent()) {
            const Block b = pending.back();
            pending.pop_back();
            work += 10; // a block costs some ten cells
            const int64_t nc = b.c1 - b.c0, nr = b.r1 - b.r0;
            const QPoint p00 = grid.point(b.c0, b.r0), p10 = grid.point(b.c1, b.r0);
            const QPoint p01 = grid.point(b.c0, b.r1), p11 = grid.point(b.c1, b.r1);
            if (bands::reach({p00, p10, p11, p01}, blockBox) == bands::Reach::None) {
                skipProgress(nc * nr);
                continue;
            }
            // Columns crowd where more than four cross a pixel. Crowded columns
            // that cross each other (their points going both ways along a row)
            // are walked column by column too, as long as they are not many
            // more than the bitmap has pixels around: there the column walk,
            // which steps from line to line without dividing, costs less.
            const int64_t across0 = extent(p00, p10), across1 = extent(p01, p11);
            const int64_t around = 64 * (int64_t{target.width()} + target.height());
            if (nc <= 4 * std::min(across0, across1) ||
                (!grid.monotoneAlongRows() && nc <= around)) {
                work += 64; // halving its columns down to those on the bitmap
                bands::walkCells(
                    columns, b.c0, b.c1, box,
                    [&](int64_t from, int64_t to) { skipProgress((to - from) * nr); },
                    [&](const bands::CellRun& strip) { walkStrip(side, strip, b.r0, b.r1); });
                continue;
            }
            if (nr == 1) {
                skipProgress(nc);
                walkRow(b.c0, b.c1, b.r0);
                continue;
            }
            if (p00 == p10 && p00 == p01 && p00 == p11 &&
                (grid.monotone(b.c0, b.c1) || grid.constant(b.c0, b.c1, b.r0, b.r1))) {
                // Every point of the block in one pixel.
                skipProgress(nc * nr);
                if (ink.any(columnRun(b.c0, b.c1), {b.r0, b.r1, rows, true}))
                    mask.fillQuad(p00, p00, p00, p00);
                continue;
            }
            // Halved: the columns apart where rows crowd along some columns
            // only (short ones, their rows less than a pixel apart), the rows
            // apart where columns crowd at one end only; where both crowd
            // evenly, the way the block reaches further; otherwise rows, down
            // to single rows walked along.
            const int64_t cm = b.c0 + nc / 2, rm = b.r0 + nr / 2;
            const int64_t downs[] = {extent(p00, p01),
                                     extent(grid.point(cm, b.r0), grid.point(cm, b.r1)),
                                     extent(p10, p11)};
            const int64_t acrosses[] = {across0, extent(grid.point(b.c0, rm), grid.point(b.c1, rm)),
                                        across1};
            const int64_t downLeast = *std::min_element(std::begin(downs), std::end(downs));
            const int64_t downMost = *std::max_element(std::begin(downs), std::end(downs));
            const int64_t acrossLeast = *std::min_element(std::begin(acrosses), std::end(acrosses));
            const int64_t acrossMost = *std::max_element(std::begin(acrosses), std::end(acrosses));
            bool rowsFirst = true;
            if (nr > 4 * downLeast && downMost > 2 * downLeast)
                rowsFirst = false;
            else if (acrossMost > 2 * acrossLeast)
                rowsFirst = true;
            else if (nr > 4 * downMost)
                // Crowded both ways: towards blocks of one pixel each way, by
                // halving the way the block reaches further.
                rowsFirst = downMost >= acrossMost;
            if (rowsFirst) {
                const int64_t mid = b.r0 + nr / 2;
                pending.push_back({b.c0, b.c1, mid, b.r1});
                pending.push_back({b.c0, b.c1, b.r0, mid});
            } else {
                const int64_t mid = b.c0 + nc / 2;
                pending.push_back({mid, b.c1, b.r0, b.r1});
                pending.push_back({b.c0, mid, b.r0, b.r1});
            }
        }
    }
    // Blocks left when the work ran out count as drawn.
    for (const Block& b : pending) skipProgress((b.c1 - b.c0) * (b.r1 - b.r0));
    mask.paint(target, colour);
    bands_.keep(std::move(key), std::move(mask));
}

} // namespace morvi
