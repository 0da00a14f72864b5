// The editor's lines of the information line outside the emulated screen: the current entry (its
// number, 6-bit levels, 8-bit colour and how many pixels of the loaded background and the shown
// picture use it), the pending range mark and the keys a newcomer needs; and what F1's panel, the
// description editor and the save question leave unsaid on the emulated screen.
// State: reads state::editor(), the working palette and the background's entry_pixels.
#pragma once

#include <string>

#include "platform/pc/info_line.hpp"

namespace editor {

// The current entry's line, as show_entry_info shows it.
platform::InfoLine entry_info();
void show_entry_info();
// The keys F1's panel does not list, while it is up.
void show_help_info();
// While the description editor runs.
void show_description_info();
// While the save question waits.
void show_save_info();

// The screen's colour of 6-bit levels as #RRGGBB.
std::string hex_colour(int red, int green, int blue);

}  // namespace editor
