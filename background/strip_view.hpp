// The background strip at the foot of the editing screen, and its scrolling (the editor's F9 and
// F10).
// State: reads the background buffer; reads and writes state::background().strip_offset.
#pragma once

#include <cstdint>

namespace background {

inline constexpr std::int32_t kStripStep = 318;
inline constexpr std::int32_t kLargestStripOffset = 1681;

// The strip area (1, 144)-(318, 190) shows buffer bytes 1200 r + strip_offset + c, a view onto
// the flat run of bytes (past column 1199 it reads on into the next row).
void draw_background_strip();
// One step left or right, wrapping past either end, and the strip redrawn.
void strip_left();
void strip_right();

}  // namespace background
