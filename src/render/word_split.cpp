#include "render/word_split.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace morvi {

namespace {

constexpr uint8_t kBlank = 32;
constexpr double kNone = -std::numeric_limits<double>::infinity();

// The largest a >= 0 with fl(a + t) <= theta, or kNone. fl(a + t) grows with a
// (rounding to nearest is monotone), so the set of such a is an interval [0, max].
double largestStart(double theta, double t) {
    if (!(theta >= 0) || !(0.0 + t <= theta)) return kNone;
    const auto ok = [&](double a) { return a + t <= theta; };
    if (ok(theta)) return theta;
    // Usually theta - t is the answer or within a step of it.
    double guess = std::fmax(0.0, theta - t);
    if (guess >= theta) guess = std::nextafter(theta, 0.0);
    uint64_t lo = 0;                              // ok
    uint64_t hi = std::bit_cast<uint64_t>(theta); // not ok
    if (ok(guess)) {
        const double up = std::nextafter(guess, theta);
        if (!ok(up)) return guess;
        lo = std::bit_cast<uint64_t>(up);
    } else {
        hi = std::bit_cast<uint64_t>(guess);
    }
    // Non-negative doubles are ordered as their bit patterns.
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (ok(std::bit_cast<double>(mid)))
            lo = mid;
        else
            hi = mid;
    }
    return std::bit_cast<double>(lo);
}

} // namespace

std::vector<WordSpan> splitWords(std::span<const uint8_t> chars) {
    std::vector<WordSpan> words;
    const int32_t n = static_cast<int32_t>(chars.size());
    const auto at = [&](int32_t i) { return chars[static_cast<size_t>(i - 1)]; };
    int32_t start = 1;
    for (int32_t i = 1; i <= n; ++i) {
        if (i == n) {
            words.push_back({start, n});
            break;
        }
        if (at(i) != kBlank || at(i + 1) == kBlank) continue;
        int32_t lastNonBlank = i;
        while (lastNonBlank >= start && at(lastNonBlank) == kBlank) --lastNonBlank;
        const int32_t end =
            lastNonBlank < start ? start - 1 : lastNonBlank + (i - lastNonBlank) / 2;
        words.push_back({start, end});
        start = end + 2;
    }
    return words;
}

SideSplit trysides(std::span<const double> wordWidths, std::span<const double> sideLengths) {
    SideSplit result;
    result.lastWord.assign(sideLengths.size(), 0);
    const int32_t n = static_cast<int32_t>(wordWidths.size());

    // The sides that can take words, in order.
    std::vector<size_t> usable;
    for (size_t i = 0; i < sideLengths.size(); ++i)
        if (sideLengths[i] > 0 && std::isfinite(sideLengths[i])) usable.push_back(i);
    if (n == 0 || usable.empty()) return result;
    const int32_t m = std::min<int32_t>(n, static_cast<int32_t>(usable.size()));
    const auto len = [&](int32_t j) { return sideLengths[usable[static_cast<size_t>(j - 1)]]; };
    const auto width = [&](int32_t k) { return wordWidths[static_cast<size_t>(k - 1)]; };

    double total = 0;
    double absTotal = 0;
    for (int32_t k = 1; k <= n; ++k) {
        total += width(k);
        absTotal += std::fabs(width(k));
    }
    double filled = 0;
    for (int32_t j = 1; j <= m; ++j) filled += len(j);
    const double density = total / filled;

    // The cost of a cut list as the exhaustive search accumulates it.
    const auto costOf = [&](const std::vector<int32_t>& cut) {
        double cost = 0;
        for (int32_t j = 1; j <= m; ++j) {
            double s = 0;
            for (int32_t k = cut[j - 1] + 1; k <= cut[j]; ++k) s += width(k);
            cost += std::fabs(density - s / len(j));
        }
        return cost;
    };

    std::vector<int32_t> cut(static_cast<size_t>(m) + 1, 0);
    if (n == m || !std::isfinite(absTotal) || !std::isfinite(density)) {
        // One word per side (all the search can do with no more words than sides),
        // or undefined costs: the first assignment tried.
        for (int32_t j = 1; j <= m; ++j) cut[j] = j;
        cut[m] = n;
    } else {
        // best[j][e]: the least cost of sides 1..j holding words 1..e, each side at
        // least one word. Partial sums of the same terms in the same order as the
        // exhaustive search forms them, so the minimum is bit for bit its minimum.
        const size_t cols = static_cast<size_t>(n) + 1;
        std::vector<double> best((static_cast<size_t>(m) + 1) * cols, kNone);
        const auto at = [&](std::vector<double>& t, int32_t j, int32_t e) -> double& {
            return t[static_cast<size_t>(j) * cols + static_cast<size_t>(e)];
        };
        at(best, 0, 0) = 0;
        for (int32_t j = 1; j <= m; ++j) {
            for (int32_t prev = j - 1; prev <= n - (m - j) - 1; ++prev) {
                const double base = at(best, j - 1, prev);
                if (base == kNone) continue;
                double s = 0;
                for (int32_t e = prev + 1; e <= n - (m - j); ++e) {
                    s += width(e);
                    const double c = base + std::fabs(density - s / len(j));
                    if (c < at(best, j, e) || at(best, j, e) == kNone) at(best, j, e) = c;
                }
            }
        }
        const double bestCost = at(best, m, n);

        // limit[j][e]: the largest partial cost at (j, e) from which some way on
        // still ends at bestCost. Exact ties after rounding decide the tie-break,
        // so this is worked out in the same floating point as the costs.
        std::vector<double> limit(best.size(), kNone);
        at(limit, m, n) = bestCost;
        for (int32_t j = m - 1; j >= 1; --j) {
            for (int32_t e = j; e <= n - (m - j); ++e) {
                if (at(best, j, e) == kNone) continue;
                double s = 0;
                double l = kNone;
                for (int32_t next = e + 1; next <= n - (m - j - 1); ++next) {
                    s += width(next);
                    const double theta = at(limit, j + 1, next);
                    if (theta == kNone) continue;
                    l = std::fmax(l, largestStart(theta, std::fabs(density - s / len(j + 1))));
                }
                at(limit, j, e) = l;
            }
        }

        // The lexicographically first cut list that still reaches bestCost.
        double partial = 0;
        for (int32_t j = 1; j <= m; ++j) {
            double s = 0;
            cut[j] = n - (m - j); // reached only if rounding defeated the limits
            for (int32_t c = cut[j - 1] + 1; c <= n - (m - j); ++c) {
                s += width(c);
                const double next = partial + std::fabs(density - s / len(j));
                if (next <= at(limit, j, c)) {
                    cut[j] = c;
                    partial = next;
                    break;
                }
            }
        }
    }

    result.cost = costOf(cut);
    int32_t j = 0;
    int32_t last = 0;
    for (size_t i = 0; i < sideLengths.size(); ++i) {
        if (j < m && usable[static_cast<size_t>(j)] == i) last = cut[static_cast<size_t>(++j)];
        result.lastWord[i] = last;
    }
    return result;
}

} // namespace morvi
