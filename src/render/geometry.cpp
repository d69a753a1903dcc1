#include "render/geometry.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace morvi {
namespace {

// Neighbouring sides are joined when the end of one and the start of the next
// are closer than this in |dx| + |dy|, mm.
constexpr double kJoinToleranceMm = 1e-4;

// Below this sine of the angle between two moved sides their intersection is
// ill-conditioned (exactly parallel sides divide by zero, nearly parallel ones
// amplify rounding errors into points anywhere along the line). A true mitre
// at this angle lies within d * 5e-10 of the moved end, so taking the moved
// end instead changes nothing measurable.
constexpr double kParallelSine = 1e-9;

// Sides longer than this are measured exactly instead of sampled. The field is
// at most 200 mm, so only hand-typed or corrupt coordinates get here; sampling
// them every 0.01 mm could take hours.
constexpr double kMaxSampledSideMm = 1000.0;

bool isFinite(const TSide& s) {
    return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2);
}

bool joined(const TSide& a, const TSide& b) {
    return std::abs(a.x2 - b.x1) + std::abs(a.y2 - b.y1) < kJoinToleranceMm;
}

// The corner where moved side (a1, a2) meets moved side (b1, b2).
PointMm mitre(PointMm a1, PointMm a2, PointMm b1, PointMm b2) {
    const double ax = a2.x - a1.x, ay = a2.y - a1.y;
    const double bx = b2.x - b1.x, by = b2.y - b1.y;
    const double lenA = std::sqrt(ax * ax + ay * ay);
    const double lenB = std::sqrt(bx * bx + by * by);
    const double cross = ax * by - ay * bx;
    if (std::abs(cross) > kParallelSine * lenA * lenB) {
        const PointMm x = getsec(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
        if (std::isfinite(x.x) && std::isfinite(x.y)) return x;
    }
    // Straight continuation or doubling back: the first side's moved end. A side
    // of length 0 is not moved at all, so the second side's moved start is the
    // point that keeps the inset outline inset (it then bevels the corner).
    return lenA > 0 ? a2 : b1;
}

// Squared distance from the seal centre to the nearest point of the segment from
// (x1, y1) to (x2, y2) with parameter t (mm from the start) in [tFrom, len].
double nearestSquared(const TSide& s, double len, double tFrom) {
    const double ux = (s.x2 - s.x1) / len, uy = (s.y2 - s.y1) / len;
    const double t = std::clamp(-(s.x1 * ux + s.y1 * uy), std::min(tFrom, len), len);
    const double px = s.x1 + ux * t, py = s.y1 + uy * t;
    return px * px + py * py;
}

} // namespace

PointMm getp(double x1, double y1, double x2, double y2, double d) {
    const double dx = x2 - x1, dy = y2 - y1;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) len = 1;
    const double ux = dx / len, uy = dy / len;
    const PointMm a{x1 - d * uy, y1 + d * ux};
    const PointMm b{x1 + d * uy, y1 - d * ux};
    const double sA = a.x * a.x + a.y * a.y;
    const double sB = b.x * b.x + b.y * b.y;
    // Offsets some 1e15 times the point's distance and more swallow the
    // difference the point makes (or overflow): the two sides then only look
    // alike. The sign of that difference, 4 d (p . n) with n the normal
    // towards a, still tells them apart, and keeps both ends of a side on the
    // same side of it.
    const bool swallowed = sA == sB && std::abs(d) > 1e15 * (std::abs(x1) + std::abs(y1) + 1);
    if ((swallowed || std::isinf(sA) || std::isinf(sB)) && std::isfinite(d)) {
        const double along = -x1 * uy + y1 * ux; // (x1, y1) . n
        if (along != 0) {
            const bool aNearer = (d > 0) == (along < 0);
            return (d > 0) == aNearer ? a : b;
        }
    }
    if (sA == sB) return b;
    if (d > 0) return sA < sB ? a : b;
    return sA > sB ? a : b;
}

PointMm getsec(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
               double y4) {
    const double a = x2 - x1, b = y2 - y1, c = x4 - x3, e = y4 - y3;
    const double p = y1 * a - x1 * b;
    const double q = y3 * c - x3 * e;
    // Parallel lines (or a first line of no length) leave a zero divisor; the
    // answer is then no point at all, which callers test with isfinite.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    PointMm r;
    if (std::abs(a) > 1e-6) {
        const double divisor = b * c / a - e;
        if (divisor == 0) return {kNone, kNone};
        r.x = (q - c * p / a) / divisor;
        r.y = (p + b * r.x) / a;
    } else {
        if (b == 0) return {kNone, kNone};
        const double divisor = c - a * e / b;
        if (divisor == 0) return {kNone, kNone};
        r.y = (q - e * p / b) / divisor;
        r.x = (a * r.y - p) / b;
    }
    return r;
}

void getline(const SideArray& source, int32_t sideCount, bool noJoin, double d, SideArray& dest) {
    if (sideCount < 0 || sideCount > kMaxDrawnSides) return;
    // A copy, so that source and dest may be one array; wrapped so that side 0 is
    // the last side and side sideCount + 1 the first.
    SideArray l = source;
    l[0] = l[sideCount];
    l[sideCount + 1] = l[1];
    for (int32_t i = 0; i <= sideCount; ++i) {
        const TSide& s = l[i];
        const TSide& t = l[i + 1];
        const PointMm a1 = getp(s.x1, s.y1, s.x2, s.y2, d);
        const PointMm a2 = getp(s.x2, s.y2, s.x1, s.y1, d);
        const PointMm b1 = getp(t.x1, t.y1, t.x2, t.y2, d);
        const PointMm b2 = getp(t.x2, t.y2, t.x1, t.y1, d);
        PointMm end = a2, start = b1;
        if (!noJoin && joined(s, t)) end = start = mitre(a1, a2, b1, b2);
        dest[i].x2 = end.x;
        dest[i].y2 = end.y;
        dest[i + 1].x1 = start.x;
        dest[i + 1].y1 = start.y;
    }
}

double geta(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2, dy = y1 - y2;
    double f = std::abs(dx) < 1e-6 ? std::numbers::pi / 2 : std::atan(std::abs(dy / dx));
    if (std::abs(dy) < 1e-6) f = 0;
    if (dx < 0) f = std::numbers::pi - f;
    if (dy < 0) f = 2 * std::numbers::pi - f;
    return -f - std::numbers::pi;
}

std::optional<double> getradius(const SealState& s, int32_t sideCount) {
    switch (s.shapeKind) {
    case kShapeEllipse:
        return s.radiusX < s.radiusY ? s.radiusX : s.radiusY;
    case kShapeCircle:
        return s.radius;
    case kShapePolyline:
    case kShapeRegularPolygon:
    case kShapeRectangle:
        break;
    default:
        return std::nullopt;
    }
    constexpr double kStepMm = 0.01;
    double m = -1; // squared distance, -1 while unset
    const auto take = [&m](double sq) {
        if (std::isfinite(sq) && (m == -1 || sq < m)) m = sq;
    };
    const int32_t count = std::min<int32_t>(sideCount, kMaxSides);
    for (int32_t i = 1; i <= count; ++i) {
        const TSide& side = s.outlineSides[i];
        if (!isFinite(side)) continue;
        const double len = sideLength(side);
        if (len == 0) {
            take(side.x1 * side.x1 + side.y1 * side.y1);
            continue;
        }
        if (!(len <= kMaxSampledSideMm)) {
            take(nearestSquared(side, len, kStepMm));
            continue;
        }
        // Samples at 0.01, 0.02, ... mm from the start (never the start itself), the
        // step accumulated, up to the last one below the length; a side shorter than
        // the step still gets its first sample, just past its end.
        double t = 0;
        do {
            t += kStepMm;
            const double px = side.x1 + (side.x2 - side.x1) * t / len;
            const double py = side.y1 + (side.y2 - side.y1) * t / len;
            take(px * px + py * py);
        } while (t + kStepMm < len);
    }
    if (m == -1) return std::nullopt;
    return std::sqrt(m);
}

double getlimit(const SealState& s, int32_t sideCount) {
    const bool polyline = s.shapeKind == kShapePolyline;
    double limit = polyline ? std::numeric_limits<double>::infinity()
                            : (s.radiusX < s.radiusY ? s.radiusX : s.radiusY);
    if (s.shapeKind != kShapePolyline && s.shapeKind != kShapeRegularPolygon &&
        s.shapeKind != kShapeRectangle)
        return limit;

    if (sideCount >= 0 && sideCount <= kMaxDrawnSides) {
        // The outline moved by 0: joined corners become the intersection of the two
        // side lines.
        SideArray corners;
        getline(s.outlineSides, sideCount, false, 0, corners);
        const auto take = [&limit](double dist) {
            if (dist < limit) limit = dist; // false for NaN
        };
        const auto takePoint = [&take](double px, double py) {
            take(std::sqrt(px * px + py * py));
        };
        for (int32_t i = 1; i <= sideCount; ++i) {
            const TSide& side = corners[i];
            if (!isFinite(side)) continue;
            const double len = sideLength(side);
            if (!(len <= kMaxSampledSideMm)) {
                take(std::sqrt(nearestSquared(side, len, 0)));
                continue;
            }
            const int32_t n = roundHalfEven(len);
            if (n == 0) {
                takePoint(side.x1, side.y1);
                continue;
            }
            // About every millimetre, both ends included.
            for (int32_t k = 0; k <= n; ++k)
                takePoint(side.x1 + (side.x2 - side.x1) * k / n,
                          side.y1 + (side.y2 - side.y1) * k / n);
        }
    }
    // A polyline without a usable side has nothing inside it.
    if (polyline && std::isinf(limit)) limit = 0;
    return limit;
}

} // namespace morvi
