// The formats of the files the commands tell apart, read and write, one row each in one table
// (file_format_table.cpp), the one place that knows a format: the extensions of its files, how
// a file of it is told, what palette it holds and how that is read, the width of its levels,
// what info says of it, and how a palette is written in it. Every list of formats the commands
// show (the kinds of info, the help texts, the messages, the manual page's list) comes from the
// table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"
#include "interchange/file_info.hpp"

namespace interchange {

// What a file of a format holds as its palette.
enum class PaletteHeld {
    None,       // no palette: a background, a description file
    EightBit,   // 8-bit levels, read by the format's reader
    LastBytes,  // 6-bit levels in its last 768 bytes (a file longer than those)
    Told,       // 768 bytes of levels, 6-bit or 8-bit as its name and content tell
};

struct FileFormat {
    const char* kind = "";  // how info and the messages name a file of it: "GIMP palette"
    // How a file of it is told: by a signature at its start, or by its size and name. Every
    // signature is tried before any size and name, as no two formats share a signature; sizes
    // and names are tried in the table's order.
    bool (*signature)(std::span<const std::uint8_t> bytes) = nullptr;
    bool (*shape)(const std::string& name, std::span<const std::uint8_t> bytes) = nullptr;
    // Told before any signature: a format of raw levels by its name and size (its first levels
    // may spell another format's signature, which the name then overrules), one without a
    // signature by its name, or a closer look at a file that has another format's signature.
    bool (*named)(const std::string& name, std::span<const std::uint8_t> bytes) = nullptr;
    PaletteHeld palette = PaletteHeld::None;
    ExchangePalette (*read)(std::span<const std::uint8_t> bytes) = nullptr;  // EightBit only
    // What info says of a file that is not a palette file; nothing for a palette file.
    void (*describe)(InfoRecord& record, std::span<const std::uint8_t> bytes) = nullptr;
    // The extensions of its files (lower case, with the dot): of a format that writes, the output
    // names that choose it (none: --format only); a file named so whose content does not tell
    // another format is taken for this one where it can be (a raw palette of 6-bit levels).
    std::array<const char*, 3> extensions{};
    // A file named as this format that is not of it: what it lacks ("PCX header"). Such a file
    // holds no palette to take or to change, rather than being taken for another kind.
    const char* lacking = nullptr;
    // A picture or a background, read whole: past the picture cap a file named so is too large.
    bool picture = false;
    // Writing a palette in the format (palette get); a format without a word is not written.
    const char* word = nullptr;        // its name for --format
    const char* written_as = nullptr;  // how the lists of formats call it: "GIMP"
    // In the program's 6-bit levels, not in 8-bit ones: written so, and a raw palette named by one
    // of its extensions holds them.
    bool six_bit = false;
    std::vector<std::uint8_t> (*write)(const ExchangePalette& palette) = nullptr;
    bool keeps_names = false;  // writes the colours' names
    // Putting a palette into a file of the format (palette put): the file with the colours of
    // `palette` in place of its own, in its own layout (PaletteFormatError when this file keeps
    // none), and how many colours such a file holds (nothing: 256). A format without `rewrite`
    // takes no palette, but for the palette files, whose last 768 bytes the command writes.
    std::vector<std::uint8_t> (*rewrite)(std::span<const std::uint8_t> file,
                                         const ExchangePalette& palette) = nullptr;
    std::size_t (*room)(std::span<const std::uint8_t> file) = nullptr;
};

std::span<const FileFormat> file_formats();

// The format of a file, told by its bytes and (for some formats) its name; nothing when it is
// none of them (a file shorter than 768 bytes without a signature). A name and size that fit a
// format's `named` come first, then the signatures, then the shapes.
const FileFormat* file_format_of(const std::string& name, std::span<const std::uint8_t> bytes);
// The kind of info and the messages; "unknown" for none.
const char* kind_name(const FileFormat* format);

// The format whose extensions hold the extension of `name`, or nothing.
const FileFormat* format_named_by(const std::string& name);
// The format written to an output of that name (by its extension), or nothing.
const FileFormat* palette_format_of(const std::string& name);
// The formats the commands find beside a file: a palette's description file, a picture's palette
// file (a palette in the last 768 bytes).
const FileFormat& description_file_format();
const FileFormat& palette_file_format();
// A format's first extension as a related file's name takes it, in capitals without its dot, as
// the DOS side writes it: "CDT".
std::string related_extension(const FileFormat& format);
// The format --format names, or nothing.
const FileFormat* palette_format_named(const std::string& word);
// ".gpl (GIMP), .pal (JASC-PAL), ...": the formats an output's extension chooses.
std::string palette_extensions_text();
// "gpl, jasc, riff (a RIFF palette), ... or png": the words of --format, with what a format
// without an extension is when `explained`.
std::string palette_words_text(bool explained);
// ".raw, .vga or .prc": the extensions that make a raw palette of 768 bytes one of 6-bit levels.
std::string six_bit_extensions_text();
// "GIMP, ASE, ACO": the formats that name their colours.
std::string name_keeping_formats_text();

}  // namespace interchange
