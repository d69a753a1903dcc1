#include "platform/random.h"

#include <chrono>

namespace morvi {
namespace {
uint32_t seed = 0;
}

void randomize() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    setRandSeed(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

void setRandSeed(uint32_t s) {
    seed = s;
}
uint32_t randSeed() {
    return seed;
}

int32_t Random(int32_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(n)) >> 32);
}

} // namespace morvi
