// The reader of palettes the editor takes from a dropped file: every file palette put reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/pc/types.hpp"

namespace cli {

// The palette of the file `name` holding `bytes` in 6-bit levels, as palette put would put it
// over `base`; nothing, with the reason in `failure`, when it holds none or a 6-bit level is
// above 63.
std::optional<platform::PaletteImage> read_dropped_palette(std::string_view name,
                                                           std::span<const std::uint8_t> bytes,
                                                           const platform::PaletteImage& base,
                                                           std::string& failure);

// Hands read_dropped_palette to the editor.
void install_palette_reader();

}  // namespace cli
