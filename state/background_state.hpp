// The background's state: the background buffer, the strip's view onto it, the background file
// and the picture the preview shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace state {

inline constexpr std::size_t kBackgroundBufferBytes = 64002;  // 32,001 16-bit words

struct BackgroundState {
    std::vector<std::uint8_t> background_buffer =
        std::vector<std::uint8_t>(kBackgroundBufferBytes, 0);  // BackgroundBuffer
    std::int32_t strip_offset = 0;
    std::string background_path;
    std::string preview_path;
};

}  // namespace state
