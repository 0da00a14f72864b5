// Colour names into description lines.
#include "cli/description_names.hpp"

#include <map>

#include "cli/batch_files.hpp"
#include "platform/pc/cp437.hpp"

namespace shell {

namespace {

constexpr std::size_t kLines = 256;

// The next code point of `text` from `at`, or nothing for a byte that starts no UTF-8 sequence.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    std::size_t more = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < more; ++k) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return c;
}

const std::map<char32_t, char>& code_page() {
    static const std::map<char32_t, char> table = [] {
        std::map<char32_t, char> t;
        for (int code = 255; code >= 1; --code) {
            t[platform::cp437_to_unicode(static_cast<std::uint8_t>(code))] =
                static_cast<char>(code);
        }
        for (char32_t c = 0x20; c < 0x7F; ++c) t[c] = static_cast<char>(c);
        return t;
    }();
    return table;
}

std::string fitted(std::string line) {
    line.resize(kDescriptionWidth, ' ');
    return line;
}

}  // namespace

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = next_code_point(text, at);
        const auto found = c ? code_page().find(*c) : code_page().end();
        out += found == code_page().end() ? '?' : found->second;
    }
    return out;
}

std::vector<std::uint8_t> descriptions_with_names(
    const std::vector<std::string>& names, const std::optional<std::vector<std::uint8_t>>& old) {
    std::vector<std::string> lines = old ? description_lines(*old) : std::vector<std::string>{};
    lines.resize(kLines);
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < kLines; ++i) {
        const std::string line = fitted(i < names.size() ? utf8_to_cp437(names[i]) : lines[i]);
        out.insert(out.end(), line.begin(), line.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

}  // namespace shell
