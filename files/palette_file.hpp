// The palette-in-a-file rule: a palette is the last 768 bytes of a file.
// State: reads and writes state::palettes().working_palette.
#pragma once

#include <string>

namespace files {

// Fills state::palettes().working_palette from the file's last 768 bytes.
void read_palette_file(const std::string& path);
// Writes state::palettes().working_palette as the file's last 768 bytes; the length and the bytes
// in front stay. The whole new file replaces the old one atomically.
void write_palette_file(const std::string& path);

}  // namespace files
