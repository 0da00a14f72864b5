// JSON string escaping, with U+FFFD for bytes that are not UTF-8, and bytes in hexadecimal.
#include "interchange/json_text.hpp"

#include "platform/pc/utf8.hpp"

namespace interchange {

namespace {

// Turns any bytes into quoted JSON strings, as text or as hexadecimal digits. json_string handles
// ASCII itself and leaves bytes from 0x80 up to decode_utf8, which is_valid_utf8 asks as well, so
// both judge those bytes alike. The walk needs each decoded unit to have a length of at least 1,
// or it would not end.
constexpr const char* kHex = "0123456789abcdef";

void append_escape(std::string& out, unsigned code) {
    out += "\\u";
    // Four digits, highest first: 0x1F gives 0, 0, 1, f. A code above 0xFFFF would lose its upper
    // digits.
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
}

constexpr unsigned kReplacementCharacter = 0xFFFD;

}  // namespace

std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character without this cast.
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++at;
        } else if (c < 0x20 || c == 0x7F) {
            append_escape(out, c);
            ++at;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++at;
        } else if (const platform::Utf8Unit unit = platform::decode_utf8(bytes, at);
                   unit.character) {
            out.append(bytes.substr(at, unit.length));
            at += unit.length;
        } else {
            append_escape(out, kReplacementCharacter);
            at += unit.length;
        }
    }
    return out + "\"";
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const platform::Utf8Unit unit = platform::decode_utf8(bytes, at);
        if (!unit.character) return false;
        at += unit.length;
    }
    return true;
}

std::string json_hex(std::string_view bytes) {
    std::string out = "\"";
    for (const char b : bytes) {
        // Unsigned for the same reason: a negative value would index kHex out of range.
        const auto c = static_cast<unsigned char>(b);
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out + "\"";
}

}  // namespace interchange
