// A palette file dropped on the editing screen becomes the working palette, as one step of the
// undo history; the description lines stay. Which files hold a palette, and how to read one from
// a file's bytes, is known above the editor (the formats of other tools): the program's caller
// hands the reader down with set_palette_reader.
// State: reads state::shell().dropped_path; writes the working palette.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/pc/types.hpp"

namespace editor {

// The palette of a file's bytes (`name`: its DOS path, whose extension may tell its format) in
// 6-bit levels, entries the file does not have kept from `base`; nothing, with `failure` saying
// why, when the bytes hold no palette the editor can take.
using PaletteReader = std::optional<platform::PaletteImage> (*)(std::string_view name,
                                                                std::span<const std::uint8_t> bytes,
                                                                const platform::PaletteImage& base,
                                                                std::string& failure);
void set_palette_reader(PaletteReader reader);

// The drop key's command: the dropped file's palette into the working palette and the colour
// registers, with the notice "Loaded NAME"; a file without one is told in a notice and changes
// nothing.
void load_dropped_palette();

}  // namespace editor
