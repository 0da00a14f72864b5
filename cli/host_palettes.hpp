// The palettes of host files for the batch commands, read with bounded memory: a palette file
// may be of any size, and only its last 768 bytes hold the palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/source_palette.hpp"

namespace cli {

struct BatchArguments;
struct BatchConsole;

// --raw: FILE is a palette file, whatever its content tells.
interchange::KindChoice kind_choice(const BatchArguments& args);
// The palette of the file `name` ("-": standard input) as read_host_palette reads it; a failure
// names the file (BatchError, HostFileError, or BatchUsageError for --levels with a file whose
// format tells its levels).
interchange::SourcePalette read_palette_named(
    BatchConsole& console, const std::string& name,
    interchange::LevelsChoice levels = interchange::LevelsChoice::Told,
    interchange::KindChoice kind = interchange::KindChoice::Told);

// The palette of `name` in 6-bit levels, as print, export, import --palette and remap take it:
// 8-bit levels divided by 4, entries a palette of fewer colours lacks 0. How many levels lost
// their low bits is said on the console's errors ("vgapal COMMAND: warning: ..."). With
// `checked`, a level above 63 raises BatchError.
platform::PaletteImage read_six_bit_palette_named(
    BatchConsole& console, const std::string& command, const std::string& name,
    interchange::KindChoice kind = interchange::KindChoice::Told, bool checked = false);
// Says on the console's errors how many levels of `source` (named `name`) lost their low bits.
void tell_narrowing(BatchConsole& console, const std::string& command, const std::string& name,
                    const interchange::SourcePalette& source);

// The palette of a host file: the whole file when it is at most the picture cap, else only its
// last 768 bytes (a larger file can hold nothing else the commands read); with `kind`
// PaletteFile (--raw) only those. Raises BatchError, HostFileError naming the file, or
// interchange::LevelsChoiceError.
interchange::SourcePalette read_host_palette(
    const std::filesystem::path& path,
    interchange::LevelsChoice levels = interchange::LevelsChoice::Told,
    interchange::KindChoice kind = interchange::KindChoice::Told);
// The last 768 bytes of a host file (all of a shorter one): all that the palette rule reads.
std::vector<std::uint8_t> palette_file_tail(const std::filesystem::path& path);

// What palette put reads of the file it changes: all of it (`whole`) when it is at most the
// picture cap, else (and with `kind` PaletteFile) only its last 768 bytes; a larger file of
// another kind than a palette file raises BatchError ("too large").
struct PaletteTarget {
    std::vector<std::uint8_t> bytes;
    bool whole = false;
};
PaletteTarget read_palette_target(const std::filesystem::path& path, interchange::KindChoice kind);

}  // namespace cli
