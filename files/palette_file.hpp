// The palette-in-a-file rule: a palette is the last 768 bytes of a file.
// State: reads and writes state::palettes().working_palette.
#pragma once

#include <string>

namespace files {

// Fills state::palettes().working_palette from the file's last 768 bytes.
void read_palette_file(const std::string& path);
// Writes state::palettes().working_palette over the file's last 768 bytes; the length stays.
void write_palette_file(const std::string& path);

}  // namespace files
