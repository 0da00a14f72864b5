// The table of file formats (see file_formats.hpp for what each field means), the one place that
// knows a format's extensions. A new palette format is a codec of its own and one row here.
#include <algorithm>

#include "interchange/aco_palette.hpp"
#include "interchange/act_palette.hpp"
#include "interchange/ase_palette.hpp"
#include "interchange/dzv_codec.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/file_info.hpp"
#include "interchange/file_names.hpp"
#include "interchange/gpl_palette.hpp"
#include "interchange/hex_palette.hpp"
#include "interchange/jasc_palette.hpp"
#include "interchange/paint_net_palette.hpp"
#include "interchange/palette_picture.hpp"
#include "interchange/pcx_palette.hpp"
#include "interchange/png_image.hpp"
#include "interchange/png_palette.hpp"
#include "interchange/raw_palette.hpp"
#include "interchange/riff_palette.hpp"

namespace interchange {

namespace {

// The extensions that tell a format by a file's name where its content alone cannot.
constexpr const char* kAct = ".act";
constexpr const char* kHex = ".hex";
constexpr const char* kAco = ".aco";
constexpr const char* kPcx = ".pcx";
constexpr const char* kDescriptions = ".cdt";

bool named(const std::string& name, const char* extension) {
    return lower_extension(name) == extension;
}

// Named ACT and of either size: an ACT palette whatever its first colours spell (98 115 42 and a
// red of 222 are a DZV background's header).
bool named_act(const std::string& name, std::span<const std::uint8_t> bytes) {
    return named(name, kAct) && has_act_size(bytes);
}

bool is_act_palette(const std::string& name, std::span<const std::uint8_t> bytes) {
    return named_act(name, bytes) || has_act_trailer(bytes);
}

// Named as a hex list and text: a hex list, whose reader then names a line that is not one.
bool named_hex(const std::string& name, std::span<const std::uint8_t> bytes) {
    return named(name, kHex) && has_no_nul(bytes);
}

// Named as ACO swatches and beginning with their version: the swatches have no signature.
bool named_aco(const std::string& name, std::span<const std::uint8_t> bytes) {
    return named(name, kAco) && has_aco_version(bytes);
}

// A PCX header, in a file of any size but 768 bytes unless it is named PCX (768 bytes are a raw
// palette far more often than a picture of a few pixels).
bool is_pcx_picture(const std::string& name, std::span<const std::uint8_t> bytes) {
    return (bytes.size() != kPaletteBytes || named(name, kPcx)) && looks_like_pcx(bytes);
}

// A text of lines has no signature: a description file is told by its extension.
bool is_description_file(const std::string& name, std::span<const std::uint8_t>) {
    return named(name, kDescriptions);
}

bool is_longer_than_a_palette(const std::string&, std::span<const std::uint8_t> bytes) {
    return bytes.size() > kPaletteBytes;
}

// clang-format off
constexpr FileFormat kFormats[] = {
    {.kind = "GIMP palette", .signature = looks_like_gpl, .palette = PaletteHeld::EightBit,
     .read = read_gpl, .extensions = {".gpl"}, .word = "gpl", .written_as = "GIMP",
     .write = write_gpl, .keeps_names = true, .rewrite = rewrite_gpl},
    {.kind = "JASC-PAL palette", .signature = looks_like_jasc, .palette = PaletteHeld::EightBit,
     .read = read_jasc, .extensions = {".pal"}, .word = "jasc", .written_as = "JASC-PAL",
     .write = write_jasc, .rewrite = rewrite_jasc},
    // .pal is JASC-PAL's: a RIFF palette is written only by --format.
    {.kind = "RIFF palette", .signature = looks_like_riff_palette,
     .palette = PaletteHeld::EightBit, .read = read_riff_palette, .word = "riff",
     .written_as = "a RIFF palette", .write = write_riff_palette,
     .rewrite = rewrite_riff_palette},
    // Named .act, its levels may begin as another format's signature does: the name holds.
    {.kind = "ACT palette", .shape = is_act_palette, .named = named_act,
     .palette = PaletteHeld::EightBit, .read = read_act, .extensions = {kAct}, .word = "act",
     .written_as = "ACT", .write = write_act, .rewrite = rewrite_act},
    {.kind = "PCX picture", .shape = is_pcx_picture, .palette = PaletteHeld::EightBit,
     .read = pcx_palette, .describe = describe_pcx, .extensions = {kPcx},
     .lacking = "PCX header", .picture = true, .rewrite = pcx_with_palette,
     .room = pcx_palette_room},
    {.kind = "description file", .shape = is_description_file,
     .describe = describe_descriptions, .extensions = {kDescriptions}},
    // Text palettes without a signature, told by their lines whatever their name (a .txt).
    {.kind = "hex list", .shape = looks_like_hex_list, .named = named_hex,
     .palette = PaletteHeld::EightBit, .read = read_hex, .extensions = {kHex}, .word = "hex",
     .written_as = "a hex list", .write = write_hex, .rewrite = rewrite_hex},
    {.kind = "paint.net palette", .shape = looks_like_paint_net, .palette = PaletteHeld::EightBit,
     .read = read_paint_net, .extensions = {".txt"}, .word = "paintnet",
     .written_as = "paint.net", .write = write_paint_net, .rewrite = rewrite_paint_net},
    {.kind = "raw palette", .shape = is_raw_palette, .palette = PaletteHeld::Told,
     .extensions = {".raw", ".vga"}, .word = "raw", .written_as = "768 bytes of 6-bit levels",
     .six_bit = true, .write = write_raw},
    // The program's own palette files.
    {.kind = "palette in the last 768 bytes", .shape = is_longer_than_a_palette,
     .palette = PaletteHeld::LastBytes, .extensions = {".prc"}, .six_bit = true},
    {.kind = "ASE swatches", .signature = looks_like_ase, .palette = PaletteHeld::EightBit,
     .read = read_ase, .extensions = {".ase"}, .word = "ase", .written_as = "ASE",
     .write = write_ase, .keeps_names = true, .rewrite = rewrite_ase},
    {.kind = "ACO swatches", .named = named_aco, .palette = PaletteHeld::EightBit,
     .read = read_aco, .extensions = {kAco}, .word = "aco", .written_as = "ACO",
     .write = write_aco, .keeps_names = true, .rewrite = rewrite_aco},
    // A PNG whose pixels are its colours, told before the PNG pictures whose signature it has.
    {.kind = "palette picture", .named = is_palette_picture, .palette = PaletteHeld::EightBit,
     .read = read_palette_picture},
    {.kind = "PNG picture", .signature = looks_like_png, .palette = PaletteHeld::EightBit,
     .read = read_png_palette, .describe = describe_png, .extensions = {".png"}, .picture = true,
     .word = "png", .written_as = "a swatch sheet of 16 x 16 colours", .write = swatch_sheet_png,
     .rewrite = png_with_palette, .room = png_palette_room},
    {.kind = "DZV background", .signature = has_dzv_header, .describe = describe_dzv,
     .extensions = {".dzv"}, .picture = true},
};
// clang-format on

const FileFormat& row_where(bool (*fits)(const FileFormat& format)) {
    return *std::find_if(std::begin(kFormats), std::end(kFormats), fits);
}

}  // namespace

std::span<const FileFormat> file_formats() {
    return kFormats;
}

const FileFormat& description_file_format() {
    return row_where([](const FileFormat& f) { return f.describe == describe_descriptions; });
}

const FileFormat& palette_file_format() {
    return row_where([](const FileFormat& f) { return f.palette == PaletteHeld::LastBytes; });
}

}  // namespace interchange
