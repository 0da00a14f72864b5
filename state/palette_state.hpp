// The palettes and descriptions: the palette being edited, its copy as read, the 256 colour
// descriptions, the paths of the description file and of the starter it was made from, and which
// files the palette and the descriptions were read from (their later writes go to those files).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/pc/types.hpp"

namespace state {

struct PaletteState {
    platform::PaletteImage working_palette{};
    platform::PaletteImage saved_palette{};
    std::array<std::string, 256> colour_descriptions{};  // ColourDescriptions
    std::string description_path;
    std::string starter_path;
    std::optional<platform::FileIdentity> palette_file;
    std::optional<platform::FileIdentity> description_file;
};

}  // namespace state
