// The picture of a notice, drawn as the program draws its own frames: the file selector's double
// line in light red on black around the text in black on cyan, with the 8 x 16 font.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pc/frame.hpp"

namespace platform {

// A notice of at most `limit` characters: a longer one keeps its label ("Saved ", "Printout: ")
// and the end of its path with the file name, and loses the middle of the path, marked "...".
std::string shorten_notice(std::string_view text, std::size_t limit);

// A box of three text rows around `cp437`, shortened to `max_columns` characters of text.
Frame notice_image(std::string_view cp437, int max_columns);

}  // namespace platform
