// The palette-in-a-file rule: a palette is the last 768 bytes of a file.
// State: reads and writes state::palettes().working_palette and palette_file.
#pragma once

#include <string>

namespace files {

// Fills state::palettes().working_palette from the file's last 768 bytes and remembers which file
// that was.
void read_palette_file(const std::string& path);
// Writes state::palettes().working_palette as the file's last 768 bytes; the length and the bytes
// in front stay, and the change is whole or none. Written into the file the palette was read
// from when that shows under another name of the directory now.
void write_palette_file(const std::string& path);

}  // namespace files
