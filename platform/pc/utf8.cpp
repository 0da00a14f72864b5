// Code page 437 text as UTF-8.
#include "platform/pc/utf8.hpp"

#include <cstdint>

#include "platform/pc/cp437.hpp"

namespace platform {

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp437_text_to_utf8(std::string_view cp437) {
    std::string out;
    for (const char c : cp437) {
        const auto code = static_cast<std::uint8_t>(c);
        append_utf8(out, code == 0 ? U' ' : cp437_to_unicode(code));
    }
    return out;
}

}  // namespace platform
