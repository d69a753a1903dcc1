#include "render/side_grid.h"

#include <algorithm>

namespace morvi::bands {

namespace {

using I128 = __int128;

bool sameWay(int64_t a, int64_t b) {
    return (a >= 0 && b >= 0) || (a <= 0 && b <= 0);
}

I128 ceilDiv(I128 a, I128 b) { // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// The first k > c at which from + (to - from) k div n (truncating) leaves
// [low, high]; INT64_MAX when it never does.
int64_t leaves(int64_t from, int64_t to, int64_t n, int64_t c, I128 low, I128 high) {
    const I128 delta = I128(to) - from;
    if (delta == 0) return INT64_MAX;
    // Truncation makes the share of a negative length minus that of its
    // magnitude: the value moves away from `from` one way, monotonically.
    const I128 magnitude = delta < 0 ? -delta : delta;
    // The share must reach `need` (>= 1): the least k with magnitude k / n >= need.
    const I128 need = delta > 0 ? high + 1 - from : from - (low - 1);
    if (need <= 0) return c + 1; // already outside (not the case for a value inside)
    const I128 k = ceilDiv(need * n, magnitude);
    return k > INT64_MAX ? INT64_MAX : std::max<int64_t>(static_cast<int64_t>(k), c + 1);
}

} // namespace

SideGrid::SideGrid(const CellFamily& columns, int64_t rows)
    : columns_(columns), rows_(rows), i1_(columns.a(0)), i2_(columns.a(columns.size())),
      o1_(columns.b(0)), o2_(columns.b(columns.size())) {
    // Along a row, P moves one way in a coordinate when I and O do.
    alongRows_ = sameWay(int64_t{i2_.x()} - i1_.x(), int64_t{o2_.x()} - o1_.x()) &&
                 sameWay(int64_t{i2_.y()} - i1_.y(), int64_t{o2_.y()} - o1_.y());
    // Where the inner and outer edges coincide in a coordinate, P keeps it.
    flatX_ = i1_.x() == o1_.x() && i2_.x() == o2_.x();
    flatY_ = i1_.y() == o1_.y() && i2_.y() == o2_.y();
}

bool SideGrid::monotone(int64_t c0, int64_t c1) const {
    if (!alongRows_) return false;
    // O(c) - I(c) is within two pixels of a straight line in c, so four at
    // both ends keeps its sign between.
    const QPoint a0 = columns_.a(c0), b0 = columns_.b(c0);
    const QPoint a1 = columns_.a(c1), b1 = columns_.b(c1);
    const auto down = [](int64_t a, int64_t b, bool flat) {
        return flat || (a >= 4 && b >= 4) || (a <= -4 && b <= -4);
    };
    return down(int64_t{b0.x()} - a0.x(), int64_t{b1.x()} - a1.x(), flatX_) &&
           down(int64_t{b0.y()} - a0.y(), int64_t{b1.y()} - a1.y(), flatY_);
}

int64_t SideGrid::sameUntil(int axis, int64_t c, std::initializer_list<int64_t> rows,
                            int64_t limit) const {
    const auto coordinate = [axis](QPoint p) { return int64_t{axis == 0 ? p.x() : p.y()}; };
    const int64_t n = columns_.size();
    const int64_t i1 = coordinate(i1_), i2 = coordinate(i2_);
    const int64_t o1 = coordinate(o1_), o2 = coordinate(o2_);
    const int64_t inner = coordinate(columns_.a(c)), outer = coordinate(columns_.b(c));
    // The inner point stays until its next step.
    int64_t until = leaves(i1, i2, n, c, inner, inner);
    // With the inner point fixed, P on row line r stays while the length
    // D = O - I keeps the truncated share D r div rows: D in [low, high] (for
    // every row asked, the meet of theirs).
    const I128 d = I128(outer) - inner;
    I128 low = INT64_MIN, high = INT64_MAX;
    bool bounded = false;
    for (const int64_t r : rows) {
        if (r == 0) continue; // the share of row line 0 is 0 whatever D
        const I128 share = d * r / rows_;
        const auto start = [&](I128 q) {
            return ceilDiv(q * rows_, r);
        }; // least D >= 0 with share q
        I128 lo = 0, hi = 0;
        if (share > 0) {
            lo = start(share), hi = start(share + 1) - 1;
        } else if (share < 0) {
            lo = -(start(-share + 1) - 1), hi = -start(-share);
        } else {
            hi = start(1) - 1, lo = -hi;
        }
        low = std::max(low, lo), high = std::min(high, hi), bounded = true;
    }
    if (bounded) until = std::min(until, leaves(o1, o2, n, c, low + inner, high + inner));
    return until == INT64_MAX ? limit : std::min(limit, until - 1);
}

int64_t SideGrid::sameUntil(int64_t c, int64_t r, int64_t limit) const {
    int64_t until = limit;
    for (const int axis : {0, 1})
        for (const int64_t row : {r, r + 1})
            until = std::min(until, sameUntil(axis, c, {row}, until));
    return std::max(until, c);
}

bool SideGrid::constant(int64_t c, int64_t limit, int64_t r0, int64_t r1) const {
    // Down column c, P moves one way: constant there when its ends agree. Then
    // each row's share is the same, and holds along the columns while D stays
    // where the shares of both end rows do (between them, the share lies
    // between theirs).
    if (point(c, r0) != point(c, r1)) return false;
    for (const int axis : {0, 1})
        if (sameUntil(axis, c, {r0, r1}, limit) < limit) return false;
    return true;
}

} // namespace morvi::bands
