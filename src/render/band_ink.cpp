#include "render/band_ink.h"

#include <algorithm>
#include <utility>

namespace morvi::bands {

namespace {

using U128 = unsigned __int128;

// The sum of (a i + b) div m for i = 0..count - 1 (m > 0), modulo 2^128,
// reduced as Euclid's algorithm reduces a pair. For counts below 2^32 and a, b,
// m below 2^63 no product leaves 128 bits.
U128 floorSum(U128 count, U128 m, U128 a, U128 b) {
    U128 sum = 0;
    while (true) {
        if (a >= m) sum += count * (count - 1) / 2 * (a / m), a %= m;
        if (b >= m) sum += count * (b / m), b %= m;
        const U128 top = a * count + b;
        if (top < m) return sum;
        count = top / m, b = top % m;
        std::swap(m, a);
    }
}

// Whether (d k div n) mod w = r for some k in [from, to) (d >= 0, 0 <= from
// <= to <= n < 2^31, w < 2^31), in time that does not grow with the range: that
// is, (d k - r n) mod n w < n, counted as the difference of two floor sums.
bool quotientMeets(int64_t d, int64_t from, int64_t to, int64_t n, int64_t w, int64_t r) {
    const U128 m = U128(n) * U128(w);
    const U128 b = (U128(d) * U128(from) % m + m - U128(r) * U128(n)) % m + m; // b - n stays >= 0
    const U128 count = U128(to - from), a = U128(d) % m;
    return floorSum(count, m, a, b) != floorSum(count, m, a, b - U128(n));
}

__int128 quotient(int64_t srcSpan, int64_t k, int64_t n) {
    return static_cast<__int128>(srcSpan) * k / n;
}

// Runs this short are looked at column by column.
constexpr int64_t kFewColumns = 64;

} // namespace

bool BandInk::shows(const ColumnRun& c, int64_t x) const {
    return quotientMeets(c.srcSpan, c.from, c.to, c.n, pattern_.width(), x);
}

bool BandInk::anyInRows(const ColumnRun& c, int64_t y0, int64_t y1) const {
    const int64_t picW = pattern_.width();
    if (c.from >= c.to || picW <= 0 || pattern_.height() <= 0) return false;
    if (y0 > y1) std::swap(y0, y1);
    const auto columnInk = [&](int64_t x) { return x >= 0 && pattern_.any(x, x, y0, y1); };
    if (c.to - c.from == 1) return columnInk(patternColumn(c.srcSpan, c.from, c.n, picW));

    const bool everyQuotient = c.srcSpan >= -c.n && c.srcSpan <= c.n; // steps of 0 or 1
    if (c.srcSpan < 0) {
        // A negative quotient leaves the pattern unless it is a whole number
        // of pattern widths: column 0. Truncation makes it minus the quotient
        // of the span's magnitude.
        if (!columnInk(0)) return false;
        const int64_t d = -c.srcSpan;
        if (everyQuotient) {
            const __int128 low = quotient(d, c.from, c.n), high = quotient(d, c.to - 1, c.n);
            return (low + picW - 1) / picW * picW <= high; // a multiple in low..high
        }
        return quotientMeets(d, c.from, c.to, c.n, picW, 0);
    }

    // The quotients run from q0 to q1; with steps of 0 or 1 they take every
    // value between, otherwise some.
    const __int128 q0 = quotient(c.srcSpan, c.from, c.n), q1 = quotient(c.srcSpan, c.to - 1, c.n);
    const bool whole = q1 - q0 + 1 >= picW;
    const int64_t start = static_cast<int64_t>(q0 % picW);
    const int64_t end = whole ? start + picW - 1 : start + static_cast<int64_t>(q1 - q0);
    const auto anyIn = [&](int64_t x0, int64_t x1) { // columns x0..x1, wrapping once
        if (x1 < picW) return pattern_.any(x0, x1, y0, y1);
        return pattern_.any(x0, picW - 1, y0, y1) || pattern_.any(0, x1 - picW, y0, y1);
    };
    if (!anyIn(whole ? 0 : start, whole ? picW - 1 : end)) return false;
    if (everyQuotient) return true;
    if (c.to - c.from <= kFewColumns) {
        for (int64_t k = c.from; k < c.to; ++k)
            if (columnInk(patternColumn(c.srcSpan, k, c.n, picW))) return true;
        return false;
    }
    // Some columns are stepped over: each inked column of the stretch is asked
    // whether the run shows it, until one is.
    const int64_t from = whole ? 0 : start, to = whole ? picW - 1 : end;
    const auto inkedShown = [&](int64_t lo, int64_t hi) {
        if (y1 - y0 < kFewColumns) {
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t x = pattern_.nextInRow(y, lo, hi); x >= 0;
                     x = pattern_.nextInRow(y, x + 1, hi))
                    if (shows(c, x)) return true;
            return false;
        }
        for (int64_t x = lo; x <= hi; ++x)
            if (columnInk(x) && shows(c, x)) return true;
        return false;
    };
    if (to < picW) return inkedShown(from, to);
    return inkedShown(from, picW - 1) || inkedShown(0, to - picW);
}

bool BandInk::any(const ColumnRun& columns, const RowRun& rows) const {
    if (rows.from >= rows.to || pattern_.height() <= 0) return false;
    const int64_t yFirst = patternRow(rows, rows.from), yLast = patternRow(rows, rows.to - 1);
    // With as many band rows as pattern rows, or more, a run of rows shows
    // every pattern row between its ends.
    if (rows.to - rows.from == 1 || rows.rows >= pattern_.height())
        return anyInRows(columns, yFirst, yLast);
    if (!anyInRows(columns, yFirst, yLast)) return false;
    for (int64_t r = rows.from, y = -1; r < rows.to; ++r) {
        const int64_t yr = patternRow(rows, r);
        if (yr == y) continue;
        y = yr;
        if (anyInRows(columns, y, y)) return true;
    }
    return false;
}

} // namespace morvi::bands
