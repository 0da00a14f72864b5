// The background strip at the foot of the editing screen and its commands F3, F9 and F10.
#pragma once

#include <cstdint>

namespace background {

inline constexpr std::int32_t kStripStep = 318;
inline constexpr std::int32_t kLargestStripOffset = 1681;

// The strip area (1, 144)-(318, 190) shows buffer bytes 1200 r + strip_offset + c, a view onto
// the flat run of bytes (past column 1199 it reads on into the next row).
void draw_background_strip();
void load_background_command();  // F3
void strip_left();               // F9
void strip_right();              // F10

}  // namespace background
