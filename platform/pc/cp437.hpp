// Code page 437, the PC's character set: the Unicode character each of its 256 codes shows as.
// The one table of the program; the font and the DOS names are built on it.
#pragma once

#include <cstdint>

namespace platform {

// What the PC shows for `code`: the graphic symbols for the control codes 1..31 and 127, and
// U+0000 for code 0.
char32_t cp437_to_unicode(std::uint8_t code);

}  // namespace platform
