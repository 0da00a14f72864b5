// The palette printout (F6): a table of the 256 entries sent to the printer.
// State: reads the working palette and state::shell().palette_path.
#pragma once

#include <string>

#include "platform/dos/dos.hpp"

namespace editor {

void print_palette();
// Writes the 16 characters of entry n to the open printer, with no line end.
void print_palette_entry(platform::FileNumber printer, int n);
// The 16 characters of entry n: index in 4, " |", the three levels in 3 each, "|".
std::string palette_entry_text(int n);

}  // namespace editor
