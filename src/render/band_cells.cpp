#include "render/band_cells.h"

#include "platform/rounding.h"

#include <cmath>
#include <limits>

namespace morvi::bands {

int32_t lerpDivWide(int32_t a, int32_t b, int64_t k, int64_t n) {
    const int64_t delta = int64_t{b} - a;
    const __int128 d = static_cast<__int128>(delta) * k / n;
    return static_cast<int32_t>(std::clamp<__int128>(a + d, INT32_MIN, INT32_MAX));
}

int64_t nextQuotientChange(int64_t span, int64_t from, int64_t n) {
    // Truncation makes the quotient of a negative span the negated quotient of
    // its magnitude, so both signs change at the same k.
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

PixelBox grownTarget(int32_t width, int32_t height, int64_t margin) {
    return {-margin, -margin, int64_t{width} - 1 + margin, int64_t{height} - 1 + margin};
}

Reach reach(const std::array<QPoint, 4>& q, const PixelBox& box) {
    const auto inside = [&](QPoint p) {
        return p.x() >= box.left && p.x() <= box.right && p.y() >= box.top && p.y() <= box.bottom;
    };
    if (std::all_of(q.begin(), q.end(), inside)) return Reach::All;
    // Separating axes: the box's two and the normals of the lines through any
    // two of the points.
    const std::array<std::pair<int64_t, int64_t>, 4> corners{{{box.left, box.top},
                                                              {box.right, box.top},
                                                              {box.right, box.bottom},
                                                              {box.left, box.bottom}}};
    const auto separated = [&](__int128 nx, __int128 ny) {
        __int128 qMin = 0, qMax = 0, bMin = 0, bMax = 0;
        for (size_t i = 0; i < 4; ++i) {
            const __int128 v = nx * q[i].x() + ny * q[i].y();
            const __int128 u = nx * corners[i].first + ny * corners[i].second;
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

std::pair<double, double> clipToBox(QPointF p, QPointF q, const PixelBox& box) {
    double from = 0, to = 1;
    // Liang-Barsky: each side of the box cuts the fractions to one side of a root.
    const auto cut = [&](double start, double delta, double low, double high) {
        if (delta == 0) {
            if (start < low || start > high) from = 1, to = 0;
            return;
        }
        double t0 = (low - start) / delta, t1 = (high - start) / delta;
        if (t0 > t1) std::swap(t0, t1);
        from = std::max(from, t0);
        to = std::min(to, t1);
    };
    cut(p.x(), q.x() - p.x(), double(box.left), double(box.right));
    cut(p.y(), q.y() - p.y(), double(box.top), double(box.bottom));
    return {from, to};
}

int64_t CellFamily::runEnd(int64_t k, int64_t limit) const {
    if (k + 1 >= limit || a(k) != a(k + 1) || b(k) != b(k + 1)) return k + 1;
    return runEndOfSame(k, limit);
}

CellFamily::Steps::Steps(const CellFamily& family, int64_t k) {
    coordinates_[0].start(family.a0_.x(), family.a1_.x(), k, family.n_);
    coordinates_[1].start(family.a0_.y(), family.a1_.y(), k, family.n_);
    coordinates_[2].start(family.b0_.x(), family.b1_.x(), k, family.n_);
    coordinates_[3].start(family.b0_.y(), family.b1_.y(), k, family.n_);
}

void CellFamily::Steps::Coordinate::start(int32_t a, int32_t b, int64_t k, int64_t cells) {
    const int64_t delta = int64_t{b} - a;
    from = a, n = cells, negative = delta < 0;
    if (k >= 0 && k < (int64_t{1} << 31)) { // |delta| < 2^32: the product fits 64 bits
        quotient = delta * k / n, remainder = delta * k % n;
    } else {
        const __int128 product = static_cast<__int128>(delta) * k;
        quotient = static_cast<int64_t>(product / n), remainder = static_cast<int64_t>(product % n);
    }
    stepQuotient = delta / n, stepRemainder = delta % n;
}

int64_t CellFamily::runEndOfSame(int64_t k, int64_t limit) const {
    const int64_t next = std::min(nextMove(a0_, a1_, k), nextMove(b0_, b1_, k));
    return std::clamp(next == INT64_MAX ? limit : next - 1, k + 1, limit);
}

int64_t CellFamily::nextMove(QPoint from, QPoint to, int64_t k) const {
    return std::min(nextQuotientChange(int64_t{to.x()} - from.x(), k, n_),
                    nextQuotientChange(int64_t{to.y()} - from.y(), k, n_));
}

} // namespace morvi::bands
