// The palette printout (F6): a table of the 256 entries sent to the printer.
#pragma once

#include <string>

namespace editor {

void print_palette();
void print_palette_entry(int n);

}  // namespace editor
