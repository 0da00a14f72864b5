// The palettes of host files for the batch commands, read with bounded memory: a palette file
// may be of any size, and only its last 768 bytes hold the palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "interchange/source_palette.hpp"

namespace cli {

// The palette of a host file: the whole file when it is at most the picture cap, else only its
// last 768 bytes (a larger file can hold nothing else the commands read). Raises BatchError,
// HostFileError naming the file, or interchange::LevelsChoiceError.
interchange::SourcePalette read_host_palette(
    const std::filesystem::path& path,
    interchange::LevelsChoice levels = interchange::LevelsChoice::Told);
// The last 768 bytes of a host file (all of a shorter one): all that the palette rule reads.
std::vector<std::uint8_t> palette_file_tail(const std::filesystem::path& path);

}  // namespace cli
