// The picture band along the sides of a polygonal outline.
#include "platform/rounding.h"
#include "render/band_cells.h"
#include "render/band_ink.h"
#include "render/band_mask.h"
#include "render/bands.h"
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace morvi {

namespace {

// A band side's length by hypot, unlike the ring paths: the picture count of
// each side and its column count follow these lengths to the last bit.
double bandSideLength(const TSide& side) {
    return std::hypot(side.x2 - side.x1, side.y2 - side.y1);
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
        units += int64_t{cols} * rows;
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
    for (const Side& side : sides) {
        const bands::CellFamily& columns = side.columns;
        const int64_t cols = columns.size();
        const auto columnRun = [&](int64_t c0, int64_t c1) {
            return bands::ColumnRun{side.srcSpan, c0, c1, cols};
        };
        bands::walkCells(
            columns, cols, box,
            [&](int64_t c0, int64_t c1) { skipProgress((c1 - c0) * int64_t{rows}); },
            [&](const bands::CellRun& strip) {
                const int64_t alike = strip.to - strip.from; // columns in one place
                const bands::ColumnRun shown = columnRun(strip.from, strip.to);
                skipProgress(alike * int64_t{rows});
                if (!ink.any(shown, allRows)) return;
                const bands::CellFamily cells(strip.a0, strip.b0, strip.a1, strip.b1, rows);
                const int64_t srcX =
                    alike == 1 ? bands::patternColumn(side.srcSpan, strip.from, cols, picW) : -1;
                bands::walkCells(
                    cells, rows, box, [](int64_t, int64_t) {},
                    [&](const bands::CellRun& cell) {
                        const bool inked =
                            alike == 1 && cell.to - cell.from == 1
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
            });
    }
    mask.paint(target, colour);
    bands_.keep(std::move(key), std::move(mask));
}

} // namespace morvi
