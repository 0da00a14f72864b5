// A palette file dropped on the editing screen becomes the working palette, as one step of the
// undo history; the description lines stay. The file is read as palette put reads its source
// (interchange/source_palette.hpp): any format of the table of formats.
// State: reads state::shell().dropped_path; writes the working palette.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/pc/types.hpp"

namespace editor {

// The palette of a file's bytes (`name`: its DOS path, whose extension may tell its format) in
// 6-bit levels, entries the file does not have kept from `base`; nothing, with `failure` saying
// why, when the bytes hold no palette or a 6-bit level above 63. `narrowed` says how many of
// its 8-bit levels lost their low bits in 6 bits (empty: none).
std::optional<platform::PaletteImage> dropped_palette(const std::string& name,
                                                      std::span<const std::uint8_t> bytes,
                                                      const platform::PaletteImage& base,
                                                      std::string& failure, std::string& narrowed);

// The drop key's command: the dropped file's palette into the working palette and the colour
// registers, with the notice "Loaded NAME" (and how many levels lost their low bits); a file
// without one is told in a notice and changes nothing.
void load_dropped_palette();

}  // namespace editor
