// What the palette formats of text share: the bytes as text, lines, blanks, and "R G B" colour
// lines of decimal 8-bit levels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// The UTF-8 byte order mark that some editors put at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view as_text(std::span<const std::uint8_t> bytes);
// The bytes as text without a byte order mark at its start.
std::string_view text_without_mark(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> bytes_of_text(std::string_view text);
// Whether the bytes begin with `text`, after a byte order mark.
bool starts_with_text(std::span<const std::uint8_t> bytes, std::string_view text);

// The lines of a text at LF, a CR before it dropped; a last line without LF counts.
std::vector<std::string_view> split_lines(std::string_view text);
// The next line of `rest` as split_lines gives it, `rest` moving past it; nothing at the end. For
// telling a file by its lines without splitting all of a large one.
std::optional<std::string_view> next_line(std::string_view& rest);
// Without blanks (space, tab, CR, FF, VT) at either end.
std::string_view trim(std::string_view s);
// "R G B" and what follows (the name, trimmed) of the line at `index` (counted from 0). Raises
// PaletteFormatError naming the line: a level outside 0..255 with its value, else a line that
// does not start with 3 levels as "not `layout`".
std::pair<Rgb8, std::string_view> read_colour_line(std::string_view line, std::size_t index,
                                                   std::string_view layout);
// A level 0..255 at the front of `rest` (what follows a colour line's levels) and what follows
// it, trimmed; PaletteFormatError as read_colour_line raises it, `what` naming the level.
std::pair<std::uint8_t, std::string_view> read_level_in_front(std::string_view rest,
                                                              std::size_t index,
                                                              std::string_view what,
                                                              std::string_view layout);
// "line N" for the line at `index` (counted from 0).
std::string line_number_text(std::size_t index);
// The three levels of `c` through a printf format such as "%u %u %u".
std::string three_levels(const Rgb8& c, const char* format);
// Raises PaletteFormatError for a count of more than 256 colours.
void check_count(std::size_t count);

// The value of a text of exactly `digits` hexadecimal digits (either case), or nothing.
std::optional<std::uint32_t> hex_value(std::string_view text, std::size_t digits);
// The colour of the low 24 bits of `value`: red, green, blue from the high byte down.
Rgb8 colour_of_hex(std::uint32_t value);
// `c` as "rrggbb" (upper case: "RRGGBB").
std::string hex_digits(const Rgb8& c, bool upper_case);
// The line end a text uses: CR LF when its first line ends so, else LF.
std::string_view line_end_of(std::string_view text);

}  // namespace interchange
