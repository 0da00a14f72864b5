// What a file is, told by its content wherever the content can tell: PNG, GIMP, JASC-PAL and
// RIFF palettes by their signatures, DZV backgrounds by their header, PCX pictures by a header
// whose fields hang together, ACT palettes by their name or their size of 772 bytes, and
// otherwise by the palette-in-a-file rule. One answer serves info, palette get and palette put.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace interchange {

enum class FileKind {
    Png,
    Gpl,
    Jasc,
    RiffPalette,
    Dzv,
    Pcx,
    Act,
    Descriptions,   // by the extension CDT: a text of lines has no signature
    RawPalette,     // exactly 768 bytes
    PaletteInFile,  // longer: the palette is the last 768 bytes
    TooShort,       // none of these, and shorter than 768 bytes
};

// `name`: the file's name or path, for the kinds its extension tells.
FileKind file_kind(const std::string& name, std::span<const std::uint8_t> bytes);
const char* file_kind_name(FileKind kind);

// The extension of the last component of a name or path, in lower case with its dot (".pcx"), or
// empty; a leading dot (".profile") starts no extension.
std::string lower_extension(const std::string& name);
// Whether the bytes begin with `text`, after a UTF-8 byte order mark.
bool starts_with_text(std::span<const std::uint8_t> bytes, std::string_view text);
bool has_dzv_header(std::span<const std::uint8_t> bytes);
// A PCX header: manufacturer 10, a known version, encoding, bit depth and plane count, and a
// scan line long enough for the width.
bool looks_like_pcx(std::span<const std::uint8_t> bytes);

}  // namespace interchange
