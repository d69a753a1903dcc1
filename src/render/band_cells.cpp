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

int64_t fillWork(const std::array<QPoint, 4>& q, const PixelBox& box) {
    int64_t left = q[0].x(), right = left, top = q[0].y(), bottom = top;
    for (const QPoint& p : q) {
        left = std::min<int64_t>(left, p.x()), right = std::max<int64_t>(right, p.x());
        top = std::min<int64_t>(top, p.y()), bottom = std::max<int64_t>(bottom, p.y());
    }
    const int64_t w = std::min(right, box.right) - std::max(left, box.left) + 1;
    const int64_t h = std::min(bottom, box.bottom) - std::max(top, box.top) + 1;
    if (w <= 0 || h <= 0) return 0;
    // A cell walked costs some 60 ns; a row of a fill some 8, a pixel under one.
    return (w + h) / 8 + w * h / 256;
}

namespace {

// The distance from p to the segment from a to b.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a, ap = p - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / length2, 0.0, 1.0) : 0;
    const QPointF gap = ap - ab * t;
    return std::hypot(gap.x(), gap.y());
}

} // namespace

bool closeInBox(QPointF p0, QPointF q0, QPointF p1, QPointF q1, const PixelBox& box,
                double tolerance) {
    const auto [from0, to0] = clipToBox(p0, q0, box);
    const auto [from1, to1] = clipToBox(p1, q1, box);
    const bool in0 = from0 <= to0, in1 = from1 <= to1;
    if (!in0 || !in1) return false;
    // The distance from a point of one segment to the other is largest at an
    // end of the part looked at, as it grows no faster than linearly.
    const auto at = [](QPointF p, QPointF q, double t) { return p + (q - p) * t; };
    for (const double t : {from0, to0})
        if (!(distanceToSegment(at(p0, q0, t), p1, q1) <= tolerance)) return false;
    for (const double t : {from1, to1})
        if (!(distanceToSegment(at(p1, q1, t), p0, q0) <= tolerance)) return false;
    return true;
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

BandWork BandWork::forBand(int32_t width, int32_t height) {
    constexpr int64_t kFloor = int64_t{1} << 21;
    const int64_t pixels = int64_t{std::max(width, 0)} * std::max(height, 0);
    return BandWork(pixels + 4 * kFloor, pixels + kFloor);
}

int64_t coarseFamilyCap(int32_t width, int32_t height) {
    return 4 * (int64_t{std::max(width, 0)} + std::max(height, 0)) + 64;
}

} // namespace morvi::bands
