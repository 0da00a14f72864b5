// Description files as text: their lines as the program reads them, and GIMP colour names as the
// lines of a description file (code page 437, 40 characters each as the editor keeps them, 256
// lines ending in CR LF).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

inline constexpr std::size_t kDescriptionWidth = 40;

// The lines of a description file as the program reads them: up to a CR, a LF right after it
// skipped, a LF elsewhere part of the text, a last line that may end at the end of the file.
std::vector<std::string> description_lines(std::span<const std::uint8_t> bytes);

// UTF-8 text in code page 437, the symbols of the control codes among it; an unknown (see
// platform/pc/utf8.hpp) becomes '?'.
std::string utf8_to_cp437(std::string_view text);

// The description file for `names` (UTF-8; entry i names colour i): line i is name i in code page
// 437 (the symbol of code 13, a CR, as '?'), cut or filled with blanks to 40 characters. Lines
// beyond the names keep those of `old` (the file there now, if any), also at 40 characters.
std::vector<std::uint8_t> descriptions_with_names(
    const std::vector<std::string>& names, const std::optional<std::vector<std::uint8_t>>& old);

}  // namespace interchange
