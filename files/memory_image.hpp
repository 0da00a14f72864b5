// The memory-image file: 0xFD, segment, offset, length (16-bit little-endian), then the data. The
// title picture and the screen-save file use it.
#pragma once

#include <string>

namespace files {

// Loads the data of the image at `path` into display memory at the offset its header names.
// A first byte other than 0xFD, or fewer data bytes than the header says: "Bad file mode".
void load_memory_image(const std::string& path);
// Writes the 64,000 bytes of display memory as an image of segment 0xA000, offset 0.
void save_display_image(const std::string& path);

}  // namespace files
