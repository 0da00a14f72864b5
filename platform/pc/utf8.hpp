// UTF-8 for texts that leave the emulated PC: code page 437 text as the host shows it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane (all code page 437 has).
void append_utf8(std::string& out, char32_t cp);
// UTF-8 of code page 437 text; control codes as the PC's symbols, byte 0 as a blank.
std::string cp437_text_to_utf8(std::string_view cp437);

}  // namespace platform
