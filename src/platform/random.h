#pragma once
// The process-wide pseudo-random generator behind every random choice of the
// imprint effects: a 32-bit linear congruential generator,
// seed := seed * 134775813 + 1 (mod 2^32), Random(n) = (seed * n) div 2^32.
#include <cstdint>

namespace morvi {

// Seeds the generator from the clock; called once at start-up.
void randomize();
// Sets the seed directly (tests and demonstrations that must repeat).
void setRandSeed(uint32_t seed);
uint32_t randSeed();
// An integer drawn uniformly from 0 to n - 1; Random(0) is 0. n must not be negative.
int32_t Random(int32_t n);

} // namespace morvi
