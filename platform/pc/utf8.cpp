// UTF-8 decoding and encoding, and code page 437 both ways.
#include "platform/pc/utf8.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/pc/cp437.hpp"

namespace platform {

namespace {

constexpr unsigned kContinuationLow = 0x80;
constexpr unsigned kContinuationHigh = 0xBF;

// A lead byte: how many bytes its sequence has, its payload bits, and the range its second byte
// must lie in (narrower than a continuation byte's where it would give an overlong form, a
// surrogate or a code point above U+10FFFF).
struct Lead {
    std::size_t length = 0;  // 0: no lead byte
    char32_t bits = 0;
    unsigned second_low = kContinuationLow;
    unsigned second_high = kContinuationHigh;
};

Lead lead_of(unsigned byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1F};
    if (byte == 0xE0) return {3, byte & 0x0F, 0xA0};
    if (byte == 0xED) return {3, byte & 0x0F, kContinuationLow, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, byte & 0x0F};
    if (byte == 0xF0) return {4, byte & 0x07, 0x90};
    if (byte == 0xF4) return {4, byte & 0x07, kContinuationLow, 0x8F};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, byte & 0x07};
    return {};
}

// The characters of the codes 1..255 and the way back, sorted by character.
using CodeOfCharacter = std::array<std::pair<char32_t, std::uint8_t>, 255>;

const CodeOfCharacter& code_of_character() {
    static const CodeOfCharacter table = [] {
        CodeOfCharacter t{};
        for (unsigned code = 1; code < 256; ++code) {
            const auto byte = static_cast<std::uint8_t>(code);
            t[code - 1] = {cp437_to_unicode(byte), byte};
        }
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

bool is_control_code(std::uint8_t code) {
    return code < 0x20 || code == 0x7F;
}

}  // namespace

Utf8Unit decode_utf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(at);
    if (first < 0x80) return {first, 1};
    const Lead lead = lead_of(first);
    if (lead.length == 0) return {std::nullopt, 1};
    char32_t c = lead.bits;
    unsigned low = lead.second_low;
    unsigned high = lead.second_high;
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (at + k >= text.size() || byte(at + k) < low || byte(at + k) > high) {
            return {std::nullopt, k};
        }
        c = (c << 6) | (byte(at + k) & 0x3F);
        low = kContinuationLow;
        high = kContinuationHigh;
    }
    return {c, lead.length};
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t c, Cp437Controls controls) {
    const CodeOfCharacter& table = code_of_character();
    const auto found = std::lower_bound(table.begin(), table.end(), std::pair{c, std::uint8_t{0}});
    if (found == table.end() || found->first != c) return std::nullopt;
    if (controls == Cp437Controls::Unknown && is_control_code(found->second)) return std::nullopt;
    return found->second;
}

std::string utf8_to_cp437(std::string_view utf8, Cp437Controls controls,
                          std::optional<char> stand_in) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Unit unit = decode_utf8(utf8, at);
        at += unit.length;
        const auto code =
            unit.character ? unicode_to_cp437(*unit.character, controls) : std::nullopt;
        if (code) {
            out += static_cast<char>(*code);
        } else if (stand_in) {
            out += *stand_in;
        }
    }
    return out;
}

std::optional<std::string> exact_utf8_to_cp437(std::string_view utf8, Cp437Controls controls) {
    // No character has the code 0, so a 0 marks an unknown.
    std::string out = utf8_to_cp437(utf8, controls, '\0');
    if (out.find('\0') != std::string::npos) return std::nullopt;
    return out;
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
