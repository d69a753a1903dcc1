#pragma once
// Whether this build runs under the address sanitizer, some times slower than
// the optimised build: the tests that render hundreds of extreme designs take
// a smaller final bitmap, or fewer rows, there. What the sanitizers look for
// (a bad access, an overflow) does not wait for the largest bitmap.
namespace morvi::testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// The largest final bitmap, and the one the extreme designs take under the
// sanitizers.
inline constexpr int kLargestFinalPx = kSanitized ? 700 : 2800;

} // namespace morvi::testing_support
