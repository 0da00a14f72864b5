// JSON strings for any bytes, as strict JSON (RFC 8259, valid UTF-8, no lone surrogate): valid
// UTF-8 is kept, control characters, quotes and backslashes are escaped, and each unit of bytes
// that is not valid UTF-8 (see platform/pc/utf8.hpp) becomes U+FFFD. A text of that kind loses
// bytes, so its bytes also go in hexadecimal beside it (json_hex).
#pragma once

#include <string>
#include <string_view>

namespace interchange {

std::string json_string(std::string_view bytes);
// Whether `bytes` is valid UTF-8, so json_string keeps every byte of it.
bool is_valid_utf8(std::string_view bytes);
// The bytes as a JSON string of two lower-case hex digits each: "6f64ff".
std::string json_hex(std::string_view bytes);

}  // namespace interchange
