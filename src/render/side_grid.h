#pragma once
// The points of one side of a polygon picture band. Column c runs from I(c)
// to O(c), the columns' lines of `columns` (a(c) and b(c)), and row line r
// crosses it at P(c, r) = I(c) + (O(c) - I(c)) r div rows, each coordinate
// truncated, as the band's cells take their corners.
#include "render/band_cells.h"

#include <QPoint>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace morvi::bands {

class SideGrid {
  public:
    SideGrid(const CellFamily& columns, int64_t rows);

    int64_t columns() const { return columns_.size(); }
    QPoint point(int64_t c, int64_t r) const { return at(columns_.a(c), columns_.b(c), r); }
    // P(c, r) and P(c, r + 1), the corners of column c on a row of cells.
    std::pair<QPoint, QPoint> corners(int64_t c, int64_t r) const {
        const QPoint a = columns_.a(c), b = columns_.b(c);
        return {at(a, b, r), at(a, b, r + 1)};
    }

    // The last column from c on, up to `limit`, up to which P on row lines r
    // and r + 1 is proven to stay P(c, r) and P(c, r + 1): no inner point or
    // truncated share of a column's length changes before. It may stop short
    // of where they change; never beyond.
    int64_t sameUntil(int64_t c, int64_t r, int64_t limit) const;

    // Whether P over columns c..limit and rows r0..r1 is proven to be P(c, r0)
    // throughout: on those rows the inner point stays, and so does each
    // column's truncated share of its length. It may answer no for a block
    // that is; never yes for one that is not.
    bool constant(int64_t c, int64_t limit, int64_t r0, int64_t r1) const;

    // Whether P, over columns c0..c1 and any rows, moves one way in each
    // coordinate along each row and one way down each column: then its values
    // over a block lie between those at the block's corners.
    bool monotone(int64_t c0, int64_t c1) const;
    // Whether P moves one way in each coordinate along each row.
    bool monotoneAlongRows() const { return alongRows_; }

  private:
    QPoint at(QPoint a, QPoint b, int64_t r) const {
        return {lerpDiv(a.x(), b.x(), r, rows_), lerpDiv(a.y(), b.y(), r, rows_)};
    }
    // The last column from c up to limit with the inner point and every
    // share D r div rows (r in `rows`, each at c's value) of column c, in one
    // coordinate (0 x, 1 y).
    int64_t sameUntil(int axis, int64_t c, std::initializer_list<int64_t> rows,
                      int64_t limit) const;

    const CellFamily& columns_;
    int64_t rows_;
    QPoint i1_, i2_, o1_, o2_;
    bool alongRows_ = false, flatX_ = false, flatY_ = false;
};

} // namespace morvi::bands
