// The picture of a notice, drawn as the program draws its own frames: one text row, the file
// selector's double line in light red on black either side of the text in black on cyan, with the
// 8 x 16 font. It sits on the information line (or in the room outside the picture), never over
// the emulated screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pc/frame.hpp"

namespace platform {

// A notice of at most `limit` characters: a longer one keeps its label ("Saved ", "Printout: ")
// and the end of its path with the file name, and loses the middle of the path, marked "...".
std::string shorten_notice(std::string_view text, std::size_t limit);

// The cells a notice takes beside its text: the line and a blank either side.
inline constexpr int kNoticeFrameCells = 4;

// `cp437` shortened to fit `columns` cells with its frame (4 characters of text at least).
std::string notice_fitting(std::string_view cp437, int columns);

// The row of `text` (already fitted) with its frame, its top left corner at pixel (x, y) of
// `image`; it must lie inside.
void draw_notice(Frame& image, int x, int y, std::string_view text);

// The row alone, `cp437` fitted to `columns` cells.
Frame notice_image(std::string_view cp437, int columns);

}  // namespace platform
