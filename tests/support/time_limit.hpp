// Time limits for the tests that check something stays quick: the sanitizer build runs several
// times slower, so its limits are wider.
#pragma once

#include <chrono>

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowdown = 5;
#else
inline constexpr int kSlowdown = 1;
#endif

// `limit` scaled for the build the test runs in.
constexpr std::chrono::milliseconds time_limit(std::chrono::milliseconds limit) {
    return limit * kSlowdown;
}

}  // namespace testing_support
