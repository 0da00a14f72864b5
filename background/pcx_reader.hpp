// The PCX reader shared by the import and the preview.
#pragma once

#include <string>

#include "platform/dos.hpp"

namespace background {

// Opens the picture as state().pcx.pcx_file (left open), fills the header and the results.
void read_pcx_header(const std::string& path);
void choose_pcx_mode();
void apply_pcx_palette(std::string& palette);
void prepare_pcx_line_buffer();
std::uint8_t next_pcx_byte(platform::FileNumber file);
void decode_pcx_line(platform::FileNumber file, int count);

}  // namespace background
