/*
 * Builds a generator from the system clock's time in milliseconds.
 */
#include "platform/random.h"

#include <chrono>

namespace morvi {

RandomGenerator RandomGenerator::fromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so values wrap about every 49.7 days.
    return RandomGenerator(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

} // namespace morvi
