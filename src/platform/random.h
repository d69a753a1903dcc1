#pragma once
// The pseudo-random generator behind every random choice of the imprint
// effects: a 32-bit linear congruential generator,
// seed := seed * 134775813 + 1 (mod 2^32), next(n) = (seed * n) div 2^32.
// The program owns one, seeded from the clock at start-up, and hands it to
// whatever draws at random; tests give it a fixed seed.
#include <cstdint>

namespace morvi {

class RandomGenerator {
  public:
    explicit RandomGenerator(uint32_t seed = 0) : seed_(seed) {}
    // A generator seeded from the clock.
    static RandomGenerator fromClock();

    void setSeed(uint32_t seed) { seed_ = seed; }
    uint32_t seed() const { return seed_; }
    // An integer drawn uniformly from 0 to n - 1; next(0) is 0 and still
    // advances the sequence. n must not be negative.
    int32_t next(int32_t n) {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<int32_t>((static_cast<uint64_t>(seed_) * static_cast<uint32_t>(n)) >>
                                    32);
    }

  private:
    uint32_t seed_;
};

} // namespace morvi
