#include "output/turn_plan.h"

#include <cmath>
#include <numbers>

namespace morvi {

SeedJump SeedJump::times(uint64_t count) const {
    SeedJump result, power = *this;
    for (; count > 0; count >>= 1, power = power.then(power))
        if (count & 1) result = result.then(power);
    return result;
}

namespace {

// Cosine and sine of every whole degree from -360 to 360, computed once.
struct DegreeTable {
    std::array<double, 721> cosine{}, sine{};
    DegreeTable() {
        for (int32_t k = -360; k <= 360; ++k) {
            const double t = k * std::numbers::pi / 180;
            cosine[static_cast<size_t>(k + 360)] = std::cos(t);
            sine[static_cast<size_t>(k + 360)] = std::sin(t);
        }
    }
};

const DegreeTable& degreeTable() {
    static const DegreeTable table;
    return table;
}

} // namespace

TurnPlan::TurnPlan(int32_t angle, bool withTrail) : smear(withTrail) {
    const DegreeTable& table = degreeTable();
    const int32_t sign = angle > 0 ? 1 : -1;
    angles = smear ? angle * sign : 1;
    const int64_t angle4 = int64_t{angle} * angle * angle * angle;
    SeedJump draws;
    for (int32_t j = 0; j < angles; ++j) {
        const auto i = static_cast<size_t>(j);
        const int32_t k = smear ? (j + 1) * sign : angle;
        cosine[i] = table.cosine[static_cast<size_t>(k + 360)];
        sine[i] = table.sine[static_cast<size_t>(k + 360)];
        if (!smear) break;
        draws = draws.then(kOneDraw);
        drawMul[i] = draws.mul;
        drawAdd[i] = draws.add;
        // Random(1000) angle^4 < 1000 k^4 holds for Random(1000) below
        // t = ceil(1000 k^4 / angle^4), which is 1 .. 1000 and 1000 at k = angle
        // only; Random(1000) = seed * 1000 div 2^32 is below t exactly when
        // the seed is below ceil(t 2^32 / 1000).
        const int64_t k4 = int64_t{k} * k * k * k;
        const int64_t t = (1000 * k4 + angle4 - 1) / angle4;
        const uint64_t below = ((static_cast<uint64_t>(t) << 32) + 999) / 1000;
        seedLimit[i] = static_cast<uint32_t>(below - 1);
    }
    perPixel = draws;
}

} // namespace morvi
