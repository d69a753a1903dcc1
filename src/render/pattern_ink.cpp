#include "render/pattern_ink.h"

#include "platform/colour.h"
#include "platform/raster.h"
#include "render/band_cells.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace morvi::bands {

namespace {

// The sum of (a i + b) div m for i = 0..count - 1 (m > 0), modulo 2^128,
// reduced as Euclid's algorithm reduces a pair. For counts below 2^32 and a, b,
// m below 2^63 no product leaves 128 bits.
unsigned __int128 floorSum(unsigned __int128 count, unsigned __int128 m, unsigned __int128 a,
                           unsigned __int128 b) {
    unsigned __int128 sum = 0;
    while (true) {
        if (a >= m) sum += count * (count - 1) / 2 * (a / m), a %= m;
        if (b >= m) sum += count * (b / m), b %= m;
        const unsigned __int128 top = a * count + b;
        if (top < m) return sum;
        count = top / m, b = top % m;
        std::swap(m, a);
    }
}

// Whether (d k div n) mod w = r for some k in [from, to) (d >= 0, 0 <= from
// <= to <= n < 2^31, w < 2^31), in time that does not grow with the range: that
// is, (d k - r n) mod n w < n, counted as the difference of two floor sums.
bool quotientMeets(int64_t d, int64_t from, int64_t to, int64_t n, int64_t w, int64_t r) {
    using U = unsigned __int128;
    const U m = U(n) * U(w);
    const U b = (U(d) * U(from) % m + m - U(r) * U(n)) % m + m; // b - n stays >= 0
    const U count = U(to - from), a = U(d) % m;
    return floorSum(count, m, a, b) != floorSum(count, m, a, b - U(n));
}

// srcSpan * k div n, in 128 bits.
__int128 quotient(int64_t srcSpan, int64_t k, int64_t n) {
    return static_cast<__int128>(srcSpan) * k / n;
}

// Counted squares: a pattern picture is summed over squares of so many pixels
// that no more than this many squares are counted.
constexpr int64_t kMaxSquares = int64_t{1} << 22;

} // namespace

int64_t patternColumn(int64_t srcSpan, int64_t k, int64_t n, int64_t picW) {
    constexpr int64_t kSafe = int64_t{1} << 31; // below it each, the product fits 64 bits
    if (srcSpan > -kSafe && srcSpan < kSafe && k > -kSafe && k < kSafe)
        return srcSpan * k / n % picW;
    return static_cast<int64_t>(static_cast<__int128>(srcSpan) * k / n % picW);
}

PatternInk::PatternInk(const QImage& pattern)
    : pattern_(pattern), width_(pattern.width()), height_(pattern.height()),
      known_(static_cast<size_t>(width_) * static_cast<size_t>(height_), kUnknown) {}

bool PatternInk::ink(int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    int8_t& k =
        known_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    if (k == kUnknown) {
        const std::optional<TColor> c =
            raster::pixel(pattern_, static_cast<int32_t>(x), static_cast<int32_t>(y));
        k = (c.has_value() && *c != kWhite) ? 1 : 0;
    }
    return k == 1;
}

InkRows::InkRows(PatternInk& ink)
    : ink_(ink), inked_(static_cast<size_t>(ink.height())),
      any_(static_cast<size_t>(ink.height()) + 1) {}

int64_t InkRows::takeColumns(int64_t srcSpan, int64_t from, int64_t to, int64_t n) {
    const int64_t picW = ink_.width();
    std::fill(inked_.begin(), inked_.end(), uint8_t{0});
    int64_t looked = 0;
    if ((srcSpan > -n && srcSpan < n) || to - from <= picW) {
        // Each change moves the quotient by one, so picW changes show every
        // column; or the run has no more than picW cells and is walked whole.
        for (int64_t k = from; k < to && looked < picW; k = nextQuotientChange(srcSpan, k, n)) {
            ++looked;
            take(patternColumn(srcSpan, k, n, picW));
        }
    } else {
        // The quotient skips values along a run that may be long: each
        // column is looked for by counting.
        const int64_t d = srcSpan < 0 ? -srcSpan : srcSpan;
        for (int64_t r = 0; r < picW; ++r, ++looked)
            if (quotientMeets(d, from, to, n, picW, r)) take(srcSpan < 0 ? -r : r);
    }
    count();
    return looked;
}

void InkRows::takeColumn(int64_t x) {
    std::fill(inked_.begin(), inked_.end(), uint8_t{0});
    take(x);
    count();
}

void InkRows::count() {
    for (size_t y = 0; y < inked_.size(); ++y) any_[y + 1] = any_[y] + inked_[y];
}

void InkRows::take(int64_t x) {
    for (size_t y = 0; y < inked_.size(); ++y)
        if (!inked_[y] && ink_.ink(x, static_cast<int64_t>(y))) inked_[y] = 1;
}

InkClasses::InkClasses(PatternInk& ink)
    : width_(ink.width()), class_(static_cast<size_t>(ink.width())),
      runEnd_(static_cast<size_t>(ink.width())) {
    const int64_t h = ink.height();
    std::map<std::vector<bool>, int32_t> seen;
    for (int64_t x = 0; x < width_; ++x) {
        std::vector<bool> column(static_cast<size_t>(h));
        for (int64_t y = 0; y < h; ++y) column[static_cast<size_t>(y)] = ink.ink(x, y);
        class_[static_cast<size_t>(x)] = seen.emplace(std::move(column), int32_t(x)).first->second;
    }
    for (int64_t x = width_ - 1; x >= 0; --x)
        runEnd_[static_cast<size_t>(x)] =
            x + 1 < width_ && class_[static_cast<size_t>(x + 1)] == class_[static_cast<size_t>(x)]
                ? runEnd(x + 1)
                : x + 1;
}

bool InkClasses::alike(int64_t srcSpan, int64_t from, int64_t to, int64_t n) const {
    if (to - from <= 1 || width_ <= 0) return true;
    const __int128 q0 = quotient(srcSpan, from, n), q1 = quotient(srcSpan, to - 1, n);
    if (q0 == q1) return true;
    // A negative quotient reaches column 0 only at whole pattern widths, and
    // otherwise leaves the pattern; a range of them is not looked into.
    if (srcSpan < 0) return false;
    const bool allAlike = runEnd(0) == width_;
    if (q1 - q0 + 1 >= width_) return allAlike;
    // The quotients lie between q0 and q1: a stretch of columns that may wrap once.
    const int64_t start = static_cast<int64_t>(q0 % width_);
    const int64_t end = start + static_cast<int64_t>(q1 - q0); // inclusive
    if (end < width_) return runEnd(start) > end;
    return runEnd(start) == width_ && class_[0] == class_[static_cast<size_t>(start)] &&
           runEnd(0) > end - width_;
}

bool InkAreas::any(int64_t srcSpan, int64_t from, int64_t to, int64_t n, int64_t y0, int64_t y1) {
    const int64_t picW = ink_.width(), picH = ink_.height();
    if (from >= to || picW <= 0 || picH <= 0) return false;
    if (y0 > y1) std::swap(y0, y1);
    y0 = std::max<int64_t>(y0, 0), y1 = std::min(y1, picH - 1);
    if (y0 > y1) return false;
    if (!built_) build();
    // The quotients of the range run from q0 to q1, one step at a time or more.
    const __int128 q0 = quotient(srcSpan, from, n), q1 = quotient(srcSpan, to - 1, n);
    if (srcSpan < 0) {
        // A negative quotient leaves the pattern except where it is a whole
        // number of pattern widths: column 0.
        const __int128 lowest = std::min(q0, q1), highest = std::max(q0, q1);
        const __int128 multiple =
            -((-highest + picW - 1) / picW * picW); // the last at or below highest
        return multiple >= lowest && anyIn(0, 0, y0, y1);
    }
    if (q1 - q0 + 1 >= picW) return anyIn(0, picW - 1, y0, y1);
    const int64_t start = static_cast<int64_t>(q0 % picW);
    const int64_t end = start + static_cast<int64_t>(q1 - q0); // inclusive, may wrap once
    if (end < picW) return anyIn(start, end, y0, y1);
    return anyIn(start, picW - 1, y0, y1) || anyIn(0, end - picW, y0, y1);
}

void InkAreas::build() {
    built_ = true;
    const int64_t picW = ink_.width(), picH = ink_.height();
    while ((picW + square_ - 1) / square_ * ((picH + square_ - 1) / square_) > kMaxSquares)
        square_ *= 2;
    columns_ = (picW + square_ - 1) / square_;
    rows_ = (picH + square_ - 1) / square_;
    std::vector<uint8_t> inked(static_cast<size_t>(columns_ * rows_), 0);
    for (int64_t y = 0; y < picH; ++y)
        for (int64_t x = 0; x < picW; ++x)
            if (ink_.ink(x, y))
                inked[static_cast<size_t>(y / square_ * columns_ + x / square_)] = 1;
    const int64_t stride = columns_ + 1;
    sums_.assign(static_cast<size_t>(stride * (rows_ + 1)), 0);
    for (int64_t y = 0; y < rows_; ++y)
        for (int64_t x = 0; x < columns_; ++x)
            sums_[static_cast<size_t>((y + 1) * stride + x + 1)] =
                sums_[static_cast<size_t>(y * stride + x + 1)] +
                sums_[static_cast<size_t>((y + 1) * stride + x)] -
                sums_[static_cast<size_t>(y * stride + x)] +
                inked[static_cast<size_t>(y * columns_ + x)];
}

bool InkAreas::anyIn(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const {
    const int64_t stride = columns_ + 1;
    const int64_t left = x0 / square_, right = x1 / square_ + 1;
    const int64_t top = y0 / square_, bottom = y1 / square_ + 1;
    const auto at = [&](int64_t x, int64_t y) {
        return sums_[static_cast<size_t>(y * stride + x)];
    };
    return at(right, bottom) - at(left, bottom) - at(right, top) + at(left, top) > 0;
}

} // namespace morvi::bands
