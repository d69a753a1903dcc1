// One text ring: its height, the band behind an inverse ring, the layout path
// along the outline at the ring's depth, and the two texts on it.
#include "render/ring_path.h"
#include "render/renderer.h"
#include "render/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace morvi {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSampleStepRad = 0.0001; // 62,832 samples around an ellipse

// The cosine and sine of pi/2 + t at every sample t of the walk around an
// ellipse. They depend on neither the radii nor the depth, so every ring of
// every rendering shares one table, computed once from the very same t.
struct UnitSamples {
    std::vector<double> cos, sin;
    UnitSamples() {
        for (double t = 0; t < 2 * kPi; t += kSampleStepRad) {
            cos.push_back(std::cos(kPi / 2 + t));
            sin.push_back(std::sin(kPi / 2 + t));
        }
    }
};

const UnitSamples& unitSamples() {
    static const UnitSamples samples;
    return samples;
}

// The ellipse walk takes its samples in blocks of this many: their chord
// lengths are worked out together, then summed one by one in walk order.
constexpr size_t kWalkBlock = 512;

// out[i] = the chord from (xs[i], ys[i]) to (xs[i + 1], ys[i + 1]), i < n, as
// distanceMm gives it. The vector instructions do the very same subtractions,
// products, sum and correctly rounded square root on several lanes at once, so
// every length is bit for bit the one-at-a-time value. (No fused multiply-add:
// it would round dx * dx + dy * dy differently.)
void chordLengthsScalar(const double* xs, const double* ys, size_t n, double* out) {
    for (size_t i = 0; i < n; ++i) out[i] = distanceMm(xs[i], ys[i], xs[i + 1], ys[i + 1]);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void chordLengthsAvx2(const double* xs, const double* ys, size_t n,
                                                      double* out) {
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(xs + i + 1), _mm256_loadu_pd(xs + i));
        const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(ys + i + 1), _mm256_loadu_pd(ys + i));
        const __m256d sum = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
        _mm256_storeu_pd(out + i, _mm256_sqrt_pd(sum));
    }
    chordLengthsScalar(xs + i, ys + i, n - i, out + i);
}

void chordLengthsSse2(const double* xs, const double* ys, size_t n, double* out) {
    size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(xs + i + 1), _mm_loadu_pd(xs + i));
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(ys + i + 1), _mm_loadu_pd(ys + i));
        const __m128d sum = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        _mm_storeu_pd(out + i, _mm_sqrt_pd(sum));
    }
    chordLengthsScalar(xs + i, ys + i, n - i, out + i);
}
#endif

void chordLengths(const double* xs, const double* ys, size_t n, double* out) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        chordLengthsAvx2(xs, ys, n, out);
    else
        chordLengthsSse2(xs, ys, n, out);
#else
    chordLengthsScalar(xs, ys, n, out);
#endif
}

} // namespace

SidePath sidePath(const TSide& side, bool fromEnd, int32_t room) {
    SidePath path;
    const double len = sideLength(side);
    // A side of no length has no direction and no points.
    if (!(len > 0) || !std::isfinite(len)) return path;
    const PointMm inward = getp(side.x1, side.y1, side.x2, side.y2, 1.0);
    // Glyphs stand perpendicular to the side, their tops away from the centre.
    const double angle = geta(side.x1, side.y1, inward.x, inward.y) + kPi / 2;
    double pos = 0;
    do {
        if (static_cast<int32_t>(path.points.size()) >= room) {
            // No room left: the path stops here, its length measured to here.
            path.length = pos;
            path.complete = false;
            return path;
        }
        pos += kSideStepMm;
        // (x2 - x1) x pos / len in this order: a last-bit difference in a point
        // can move the pixel it rounds to.
        const double along = fromEnd ? len - pos : pos;
        path.points.push_back({angle, side.x1 + (side.x2 - side.x1) * along / len,
                               side.y1 + (side.y2 - side.y1) * along / len});
    } while (!(pos + kSideStepMm >= len));
    path.length = len;
    return path;
}

EllipsePath ellipsePath(double radiusX, double radiusY, double depth) {
    EllipsePath path;
    const double a = radiusX - depth;
    const double b = radiusY - depth;
    const double step = kPi * radiusX * radiusY / 20000;
    double acc = 0;
    double pendingX = 0, pendingY = b;
    const UnitSamples& unit = unitSamples();
    const size_t samples = unit.cos.size();
    // xs[i + 1], ys[i + 1]: sample i of the block; xs[0], ys[0]: the one before
    // it, the bottom point before the first sample.
    std::array<double, kWalkBlock + 1> xs, ys;
    std::array<double, kWalkBlock> chords;
    xs[0] = 0;
    ys[0] = b;
    for (size_t first = 0; first < samples; first += kWalkBlock) {
        const size_t n = std::min(kWalkBlock, samples - first);
        for (size_t i = 0; i < n; ++i) {
            xs[i + 1] = unit.cos[first + i] * a;
            ys[i + 1] = unit.sin[first + i] * b;
        }
        chordLengths(xs.data(), ys.data(), n, chords.data());
        for (size_t i = 0; i < n; ++i) {
            acc += chords[i];
            if (acc >= step) {
                path.length += acc;
                acc = 0;
                path.points.push_back({0, pendingX, pendingY});
                pendingX = xs[i];
                pendingY = ys[i];
            }
        }
        xs[0] = xs[n];
        ys[0] = ys[n];
    }
    path.length += acc;
    const size_t n = path.points.size();
    for (size_t i = 0; i < n; ++i) {
        const TPathPoint& before = path.points[i == 0 ? n - 1 : i - 1];
        const TPathPoint& after = path.points[i + 1 == n ? 0 : i + 1];
        path.points[i].angle = geta(before.x, before.y, after.x, after.y);
    }
    return path;
}

void Renderer::loadWorkChars(const std::array<TSealChar, kMaxChars + 1>& from, int32_t count) {
    // Only characters 1..workCount are ever read, so only they are copied.
    const auto n = static_cast<size_t>(std::clamp<int32_t>(count, 0, kMaxChars));
    std::copy(from.begin() + 1, from.begin() + 1 + static_cast<ptrdiff_t>(n),
              working_.workChars.begin() + 1);
    working_.workCount = count;
}

bool Renderer::appendSidePath(const TSide& side, bool fromEnd) {
    const SidePath path = sidePath(side, fromEnd, kMaxPathIndex - working_.pathLast);
    for (const TPathPoint& p : path.points) working_.path(++working_.pathLast) = p;
    working_.pathLength += path.length;
    return path.complete;
}

void Renderer::circleit(uint8_t placement, bool inverse, int32_t widthPct, int32_t heightPct,
                        QImage& target) {
    const bool polygonal = isPolygonal(design_.shapeKind);
    const int32_t sides = drawnSideCount(design_);
    if (polygonal && (sides <= 0 || sides > kMaxDrawnSides)) return;

    const bool minimal = design_.minimalMargin;
    double h = -1;
    const auto consider = [&](double size) {
        if (h == -1 || (!minimal && h < size) || (minimal && h > size)) h = size;
    };
    for (int32_t i = 1; i <= working_.upperCount; ++i)
        consider(working_.upperChars[static_cast<size_t>(i)].sizeMm);
    for (int32_t i = 1; i <= working_.lowerCount; ++i)
        consider(working_.lowerChars[static_cast<size_t>(i)].sizeMm);
    h = h * heightPct / 100;

    working_.inverseBandColour =
        working_.upperCount > 0 ? working_.upperChars[1].colour : working_.lowerChars[1].colour;
    // The ring table ends at ring 50 whatever layoutRing holds.
    const TTextRing& ring = design_.textRings[std::min<size_t>(working_.layoutRing, kRingCount)];
    if (inverse)
        lineit(design_.controls.framePattern, 0, h + ring.marginTop + ring.marginBottom, 0,
               working_.depth - ring.marginTop, 0, target, working_.inverseBandColour, false,
               design_.frameStyle, true);

    if (placement == kPlaceBottom)
        working_.depth += h;
    else if (placement == kPlaceMiddle)
        working_.depth += h / 2;
    if (working_.depth > working_.depthLimit) return;

    const bool hasUpper = working_.upperCount > 0;
    const bool hasLower = working_.lowerCount > 0;
    double wt = 0;
    double wb = 0;
    for (int32_t i = 1; i <= working_.upperCount; ++i)
        wt += getcharl(working_.upperChars[static_cast<size_t>(i)], widthPct);
    for (int32_t i = 1; i <= working_.lowerCount; ++i)
        wb += getcharl(working_.lowerChars[static_cast<size_t>(i)], widthPct);

    const auto placeUpper = [&](bool edgeStart, int32_t from, int32_t to) {
        loadWorkChars(working_.upperChars, working_.upperCount);
        working_.lowerTextPass = false;
        putline(working_.canvasPx, edgeStart, placement, inverse, widthPct, heightPct, from, to,
                target);
    };
    const auto placeLower = [&](bool edgeStart, int32_t from, int32_t to) {
        loadWorkChars(working_.lowerChars, working_.lowerCount);
        working_.lowerTextPass = true;
        putline(working_.canvasPx, edgeStart, placement, inverse, widthPct, heightPct, from, to,
                target);
    };
    const auto placeBoth = [&](const RingRuns& runs) {
        placeLower(runs.edgeStart, runs.lowerFrom, runs.lowerTo);
        placeUpper(runs.edgeStart, runs.upperFrom, runs.upperTo);
    };

    if (isRound(design_.shapeKind)) {
        const EllipsePath path = ellipsePath(design_.radiusX, design_.radiusY, working_.depth);
        int32_t i = 0;
        for (const TPathPoint& p : path.points) working_.path(i++) = p;
        working_.pathLast = i - 1;
        working_.pathLength = path.length;
        const int32_t last = working_.pathLast;
        placeBoth(ellipseRuns(last, working_.pathLength, wt, wb, hasUpper, hasLower,
                              design_.autoDistribute));
    } else if (polygonal && !design_.splitBySides) {
        getline(design_.outlineSides, sides, false, working_.depth, working_.insetSides);
        working_.pathLast = -1;
        working_.pathLength = 0;
        for (int32_t i = 1; i <= sides; ++i)
            if (!appendSidePath(working_.insetSides[static_cast<size_t>(i)], false)) break;
        placeBoth(polygonRuns(working_.pathLast, wt, wb, hasUpper, hasLower));
    } else if (polygonal) {
        getline(design_.outlineSides, sides, false, working_.depth, working_.insetSides);
        std::vector<double> lengths(static_cast<size_t>(sides));
        for (int32_t i = 1; i <= sides; ++i)
            lengths[static_cast<size_t>(i - 1)] =
                sideLength(working_.insetSides[static_cast<size_t>(i)]);
        const int32_t k = upperSideCount(lengths, wt, wb, hasUpper, hasLower);

        const RingRun run{placement, inverse, widthPct, heightPct, &target};
        loadWorkChars(working_.upperChars, working_.upperCount);
        working_.lowerTextPass = false;
        if (hasUpper) putupper(1, static_cast<uint16_t>(k), run);
        loadWorkChars(working_.lowerChars, working_.lowerCount);
        working_.lowerTextPass = true;
        if (hasLower) putlower(static_cast<uint16_t>(sides), static_cast<uint16_t>(k + 1), run);
    }

    if (placement == kPlaceTop)
        working_.depth += h;
    else if (placement == kPlaceMiddle)
        working_.depth += h / 2;
}

} // namespace morvi
