// UTF-16 text as the Adobe swatch formats store their colour names (big-endian code units), to
// and from the UTF-8 of the program's palettes. Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// The text of UTF-16 code units up to the first 0 (or all of them); a lone surrogate becomes
// U+FFFD.
std::string utf16_to_utf8(const std::vector<std::uint16_t>& units);
// The code units of UTF-8 text, without a terminating 0; a byte that is not valid UTF-8 becomes
// U+FFFD.
std::vector<std::uint16_t> utf8_to_utf16(std::string_view text);

// The text of the `count` big-endian code units at `at` of `bytes` (which holds them all), as
// utf16_to_utf8 reads them.
std::string utf16_be_text(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count);
// The code units of `text` and a terminating 0, big-endian, as the swatch formats store a name.
std::vector<std::uint8_t> terminated_utf16_be(std::string_view text);

}  // namespace interchange
