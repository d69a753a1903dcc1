#pragma once
// What the rotation of the final seal bitmap needs to know of its angle: the
// angles each ink pixel may be placed at, their cosines and sines, and for the
// smeared trail the test of every draw, so that a pixel's draws can be made
// all at once from the seed they start at.
#include <array>
#include <cstddef>
#include <cstdint>

namespace morvi {

// The random generator's step, seed := seed * 134775813 + 1, taken any number
// of times is again seed := seed * mul + add: the seed that any later draw
// starts from is known without making the draws before it.
struct SeedJump {
    uint32_t mul = 1, add = 0;

    uint32_t operator()(uint32_t seed) const { return mul * seed + add; }
    // This jump, then `next`.
    SeedJump then(const SeedJump& next) const {
        return {next.mul * mul, next.mul * add + next.add};
    }
    // This jump taken `count` times.
    SeedJump times(uint64_t count) const;
};

// One step of the generator.
inline constexpr SeedJump kOneDraw{134775813u, 1u};

// The angles one ink pixel is placed at, numbered j = 0 .. angles - 1: with
// the trail j stands for the angle (j + 1) * sign(angle), drawn when the
// pixel's (j + 1)-th Random(1000) < 1000 ((j + 1) / |angle|)^4; without it j = 0
// is the angle itself, always placed.
struct TurnPlan {
    // angle: whole degrees, -360 .. 360 but not 0.
    TurnPlan(int32_t angle, bool smear);

    bool smear = false;
    int32_t angles = 1;
    std::array<double, 360> cosine{}, sine{};
    // The seed after the pixel's (j + 1)-th draw is start * drawMul[j] +
    // drawAdd[j]; angle j is drawn when that is at most seedLimit[j].
    std::array<uint32_t, 360> drawMul{}, drawAdd{}, seedLimit{};
    // All the draws of one ink pixel (none without the trail).
    SeedJump perPixel;

    // Whether angle j is drawn for a pixel whose draws start at `start`.
    bool drawn(size_t j, uint32_t start) const {
        return drawMul[j] * start + drawAdd[j] <= seedLimit[j];
    }
};

} // namespace morvi
