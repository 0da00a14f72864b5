// JSON string escaping with undecodable bytes kept as \udcXX.
#include "interchange/json_text.hpp"

#include "platform/pc/utf8.hpp"

namespace interchange {

namespace {

constexpr const char* kHex = "0123456789abcdef";

void append_escape(std::string& out, unsigned code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
}

}  // namespace

std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    std::size_t at = 0;
    while (at < bytes.size()) {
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
            for (const char b : bytes.substr(at, unit.length)) {
                append_escape(out, 0xDC00 + static_cast<unsigned char>(b));
            }
            at += unit.length;
        }
    }
    return out + "\"";
}

}  // namespace interchange
