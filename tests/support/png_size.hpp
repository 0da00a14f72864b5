// The width and height a PNG file's header gives, read from its IHDR chunk, which comes first:
// for tests that also run in the browser build, which has no PNG reader.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace testing_support {

// {0, 0} for bytes too short to hold a header.
inline std::pair<int, int> png_size(const std::vector<std::uint8_t>& png) {
    if (png.size() < 24) return {0, 0};
    const auto word = [&](std::size_t at) {
        return static_cast<int>(std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
                                std::uint32_t{png[at + 2]} << 8 | std::uint32_t{png[at + 3]});
    };
    return {word(16), word(20)};
}

}  // namespace testing_support
