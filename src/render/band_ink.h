#pragma once
// Which cells of a picture band show ink: cell (k, r) of a band shows the
// pattern pixel (srcX(k), srcY(r)), with srcX(k) = (srcSpan * k div n) mod
// picW along the band and srcY(r) a pattern row that falls or rises with r.
// A run of cells in one place shows ink when any of its cells does; a run of
// columns, or of rows, may stand for millions of pattern pixels, and is
// answered without looking at each.
#include "render/pattern_ink.h"

#include <cstdint>

namespace morvi::bands {

// The pattern column of cell k of n: (srcSpan * k div n) mod picW, in 128 bits
// since a huge repeat count makes the product overflow 64. Negative for a
// negative repeat count: no pattern column.
inline int64_t patternColumn(int64_t srcSpan, int64_t k, int64_t n, int64_t picW) {
    constexpr int64_t kSafe = int64_t{1} << 31; // below it each, the product fits 64 bits
    if (srcSpan > -kSafe && srcSpan < kSafe && k > -kSafe && k < kSafe)
        return srcSpan * k / n % picW;
    return static_cast<int64_t>(static_cast<__int128>(srcSpan) * k / n % picW);
}

// The pattern columns of cells from..to - 1 of a band's n columns.
struct ColumnRun {
    int64_t srcSpan = 0, from = 0, to = 0, n = 1;
};

// The pattern rows of cells from..to - 1 of a band's `rows` rows: row r shows
// pattern row picH * (rows - r - 1) div rows (falling, the polygon bands) or
// picH * r div rows (rising, the ellipse bands).
struct RowRun {
    int64_t from = 0, to = 0, rows = 1;
    bool falling = true;
};

class BandInk {
  public:
    explicit BandInk(const PatternInk& pattern) : pattern_(pattern) {}

    const PatternInk& pattern() const { return pattern_; }

    // The pattern row of band row r.
    int64_t patternRow(const RowRun& rows, int64_t r) const {
        const int64_t k = rows.falling ? rows.rows - r - 1 : r;
        return pattern_.height() * k / rows.rows;
    }
    // Whether cell (k, r) shows ink.
    bool ink(const ColumnRun& columns, int64_t k, const RowRun& rows, int64_t r) const {
        return pattern_.ink(patternColumn(columns.srcSpan, k, columns.n, pattern_.width()),
                            patternRow(rows, r));
    }
    // Whether any cell of the runs shows ink.
    bool any(const ColumnRun& columns, const RowRun& rows) const;
    // Whether any column of the run shows ink in some pattern row y0..y1.
    bool anyInRows(const ColumnRun& columns, int64_t y0, int64_t y1) const;

  private:
    // Whether srcX(k) = x for some k of the run (0 <= x < picW).
    bool shows(const ColumnRun& columns, int64_t x) const;

    const PatternInk& pattern_;
};

} // namespace morvi::bands
