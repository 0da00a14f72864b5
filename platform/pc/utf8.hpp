// The one codec of texts that cross the PC's border: UTF-8 as the host writes it, code page 437
// as the PC keeps it.
//
// What is unknown, everywhere alike:
// - Decoding is strict UTF-8: a character counts only in its shortest form, never as a surrogate
//   (U+D800..U+DFFF), never above U+10FFFF. Anything else is malformed, in the units Unicode
//   recommends (maximal subparts): a lead byte with the continuation bytes that fit it, when the
//   sequence breaks off or the text ends inside it, is one unit; any other byte is a unit by
//   itself. So a sequence cut off at the end is one unit, and an overlong form or a surrogate is
//   malformed byte by byte (its second byte fits no lead). Decoding goes on after the unit.
// - A character has a code page 437 code when it is printable ASCII or the symbol one of the
//   codes 128..255 shows; the symbols of the codes 1..31 and 127 count only where a text may hold
//   those codes (Cp437Controls::Kept). U+0000 and the ASCII control characters never have one.
// A malformed unit and a character without a code are both unknown; each conversion says what an
// unknown becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One unit of UTF-8 text: a character, or a malformed unit of `length` bytes.
struct Utf8Unit {
    std::optional<char32_t> character;
    std::size_t length = 1;
};
// The unit that starts at byte `at` (< text.size()).
Utf8Unit decode_utf8(std::string_view text, std::size_t at);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void append_utf8(std::string& out, char32_t cp);

// Whether the codes 1..31 and 127 may stand for their symbols (☺ ♪ ⌂ ...): in text kept as bytes
// (description lines); not in typed text (those codes are keys) or names (they are controls).
enum class Cp437Controls { Kept, Unknown };

// The code page 437 code of a character, or nothing when it has none.
std::optional<std::uint8_t> unicode_to_cp437(char32_t c, Cp437Controls controls);
// UTF-8 text in code page 437; each unknown becomes `stand_in`, or is left out without one.
std::string utf8_to_cp437(std::string_view utf8, Cp437Controls controls,
                          std::optional<char> stand_in);
// UTF-8 text in code page 437, or nothing when the text holds an unknown.
std::optional<std::string> exact_utf8_to_cp437(std::string_view utf8, Cp437Controls controls);

// UTF-8 of code page 437 text; control codes as the PC's symbols, byte 0 as a blank.
std::string cp437_text_to_utf8(std::string_view cp437);

}  // namespace platform
