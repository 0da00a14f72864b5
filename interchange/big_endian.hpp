// Big-endian numbers in bytes, as the Adobe swatch formats store them: read at an offset, and
// appended to a file being written. Pure functions over bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace interchange {

inline std::uint16_t u16_be_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

inline std::uint32_t u32_be_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

inline void append_u16_be(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

inline void append_u32_be(std::vector<std::uint8_t>& out, std::uint32_t value) {
    append_u16_be(out, static_cast<std::uint16_t>(value >> 16));
    append_u16_be(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

}  // namespace interchange
