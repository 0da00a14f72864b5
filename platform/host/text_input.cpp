// Typed text, UTF-8 to code page 437: printable ASCII as it is, the upper half of the code page by
// its Unicode characters.
#include "platform/host/text_input.hpp"

#include <cstdint>
#include <map>

#include "platform/pc/cp437.hpp"

namespace platform {

namespace {

// Unicode code points of the upper half of code page 437, for typed text.
const std::map<char32_t, std::uint8_t>& upper_half_of_cp437() {
    static const std::map<char32_t, std::uint8_t> table = [] {
        std::map<char32_t, std::uint8_t> t;
        for (int code = 128; code < 256; ++code) {
            t.emplace(cp437_to_unicode(static_cast<std::uint8_t>(code)),
                      static_cast<std::uint8_t>(code));
        }
        return t;
    }();
    return table;
}

// Decodes one UTF-8 sequence at `p`, advancing it; malformed bytes give U+FFFD.
char32_t next_code_point(const unsigned char*& p) {
    const unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    int continuation = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        cp = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < continuation; ++i) {
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

}  // namespace

std::string text_to_cp437(const char* utf8) {
    std::string cp437;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        const char32_t cp = next_code_point(p);
        if (cp >= 32 && cp < 127) {
            cp437.push_back(static_cast<char>(cp));
            continue;
        }
        const auto& upper = upper_half_of_cp437();
        if (const auto it = upper.find(cp); it != upper.end()) {
            cp437.push_back(static_cast<char>(it->second));
        }
    }
    return cp437;
}

}  // namespace platform
