// UTF-16 code units to and from UTF-8, through the program's one UTF-8 codec.
#include "interchange/utf16_text.hpp"

#include "interchange/big_endian.hpp"
#include "platform/pc/utf8.hpp"

namespace interchange {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::string utf16_to_utf8(const std::vector<std::uint16_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        const char32_t u = units[i];
        if (is_high_surrogate(u) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
            platform::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            platform::append_utf8(out,
                                  is_high_surrogate(u) || is_low_surrogate(u) ? kReplacement : u);
        }
    }
    return out;
}

std::vector<std::uint16_t> utf8_to_utf16(std::string_view text) {
    std::vector<std::uint16_t> units;
    for (std::size_t at = 0; at < text.size();) {
        const platform::Utf8Unit unit = platform::decode_utf8(text, at);
        at += unit.length;
        const char32_t c = unit.character.value_or(kReplacement);
        if (c < 0x10000) {
            units.push_back(static_cast<std::uint16_t>(c));
        } else {
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

std::string utf16_be_text(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::vector<std::uint16_t> units(count);
    for (std::size_t i = 0; i < count; ++i) units[i] = u16_be_at(bytes, at + 2 * i);
    return utf16_to_utf8(units);
}

std::vector<std::uint8_t> terminated_utf16_be(std::string_view text) {
    std::vector<std::uint8_t> out;
    for (const std::uint16_t unit : utf8_to_utf16(text)) append_u16_be(out, unit);
    append_u16_be(out, 0);
    return out;
}

}  // namespace interchange
