// The most pixels a picture the program reads whole may have, whatever its format: a picture of
// more is refused before room is made for its pixels, in the same words by every reader.
#pragma once

#include <cstdint>
#include <string>

namespace interchange {

inline constexpr std::int64_t kLargestPixelCount = std::int64_t{1} << 26;

// Whether a picture of `width` x `height` pixels has more than kLargestPixelCount.
inline bool too_many_pixels(int width, int height) {
    return std::int64_t{width} * height > kLargestPixelCount;
}

// "the picture is too large (W x H)".
inline std::string too_large_text(int width, int height) {
    return "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) +
           ")";
}

}  // namespace interchange
