// The DZV background file: a 4-byte header and run-length data; the loader and the writer.
#pragma once

#include <cstdint>
#include <span>

#include "platform/dos.hpp"

namespace background {

// Decodes the file at state().background_path into the background buffer from byte 0 on.
void load_background();
void write_background_header(platform::FileNumber file);
void write_background_row(platform::FileNumber file, std::span<const std::uint8_t> row);
void write_background_byte(platform::FileNumber file, std::uint8_t byte);

}  // namespace background
