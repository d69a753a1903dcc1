#pragma once
// Number conventions used throughout the seal designer:
// - "rounded" means to the nearest integer, halves to even (banker's rounding);
// - integer division and remainder truncate toward zero, the remainder taking
//   the sign of the dividend (C++'s own / and %, named here so that call sites
//   that depend on it say so).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace morvi {

// Rounds to the nearest integer, halves to even. The caller keeps |x| within int32.
inline int32_t roundHalfEven(long double x) {
    return static_cast<int32_t>(std::nearbyintl(x)); // default FE_TONEAREST: ties to even
}
inline int32_t roundHalfEven(double x) {
    return roundHalfEven(static_cast<long double>(x));
}

// roundHalfEven in plain double arithmetic, for inner loops that round
// millions of values: adding 1.5 * 2^52 rounds x to a whole number (halves to
// even, the default rounding mode) and leaves it in the low bits of the sum.
// The caller keeps |x| within int32.
inline int32_t roundHalfEvenFast(double x) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(std::bit_cast<uint64_t>(x + 6755399441055744.0)));
}

// As roundHalfEven, but saturates at the int32 range and maps NaN to 0, for values
// that come from outside (files, typed text) and may be anything.
inline int32_t roundHalfEvenClamped(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return roundHalfEven(x);
}

// v saturated to the int32 range (pixel sums of values from a damaged file).
constexpr int32_t saturateInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Integer division truncating toward zero. b must not be 0.
constexpr int32_t idiv(int32_t a, int32_t b) {
    return a / b;
}
constexpr int64_t idiv(int64_t a, int64_t b) {
    return a / b;
}
// Remainder with the sign of the dividend. b must not be 0.
constexpr int32_t imod(int32_t a, int32_t b) {
    return a % b;
}
constexpr int64_t imod(int64_t a, int64_t b) {
    return a % b;
}

} // namespace morvi
