// PCX pictures as the commands see them: told by a header whose fields hang together, their
// palette read as the program's PCX reader takes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// A PCX header: manufacturer 10, a known version, encoding, bit depth and plane count, and a
// scan line long enough for the width.
bool looks_like_pcx(std::span<const std::uint8_t> bytes);
// A PCX picture among the other files: a PCX header, in a file of any size but 768 bytes (those
// are a raw palette far more often than a picture of a few pixels).
bool is_pcx_picture(const std::string& name, std::span<const std::uint8_t> bytes);
// The palette as the PCX reader takes it: the last 768 bytes behind the marker 12 of a version-5
// file, otherwise the 16-colour map followed by zeros; 256 colours of 8-bit levels. A version-5
// file too short for the marker is "Bad record number", as the reader's positioning fails.
ExchangePalette pcx_palette(std::span<const std::uint8_t> bytes);

}  // namespace interchange
