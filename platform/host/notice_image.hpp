// The picture of a notice, drawn as the program draws its own frames: the file selector's double
// line in light red on black around the text in black on cyan, with the 8 x 16 font.
#pragma once

#include <string_view>

#include "platform/pc/frame.hpp"

namespace platform {

// A box of three text rows around `cp437`, cut to `max_columns` characters of text (its start
// dropped and marked "..." when longer, so a path keeps its file name).
Frame notice_image(std::string_view cp437, int max_columns);

}  // namespace platform
