// Putting a palette into a file of any kind.
#include "interchange/palette_put.hpp"

#include <algorithm>

#include "interchange/file_formats.hpp"

namespace interchange {

namespace {

// `own` with the colours of `source` (and their `names`, when given) in place of its first
// entries: as many entries as the larger of the two has, at most `room`.
ExchangePalette merged_palette(const ExchangePalette& own, const ExchangePalette& source,
                               const std::vector<std::string>& names, PalettePut& put) {
    ExchangePalette merged = own;
    const std::size_t given = source.colours.size();
    const std::size_t count = std::min(put.room, std::max(own.colours.size(), given));
    merged.colours.resize(count);
    if (!merged.names.empty() || !names.empty()) merged.names.resize(count);
    for (std::size_t i = 0; i < std::min(given, count); ++i) {
        merged.colours[i] = source.colours[i];
        if (i < names.size()) merged.names[i] = names[i];
    }
    put.left_out = given - std::min(given, count);
    return merged;
}

// The last 768 bytes of a palette file, in the width of its own levels.
void put_into_palette_file(const std::string& name, std::span<const std::uint8_t> file,
                           bool whole_file, KindChoice kind, const SourcePalette& source,
                           PalettePut& put) {
    if (file.size() < kPaletteBytes) throw FormatError(too_short_text(file.size()));
    const SourcePalette own = kind == KindChoice::PaletteFile
                                  ? read_source_palette(name, file, LevelsChoice::Told, kind)
                              : whole_file ? read_source_palette(name, file)
                                           : read_tail_palette(name, file);
    put.palette_file = true;
    put.kind = own.kind;
    if (own.levels == SourcePalette::Levels::Six) {
        const platform::PaletteImage palette = six_bit_palette(source, own.six);
        put.narrowed = true;
        put.bytes.assign(palette.begin(), palette.end());
        return;
    }
    put.bytes = levels_of_palette(merged_palette(own.eight, eight_bit_palette(source), {}, put));
}

}  // namespace

PalettePut put_palette(const std::string& name, std::span<const std::uint8_t> file, bool whole_file,
                       KindChoice kind, const SourcePalette& source,
                       const std::vector<std::string>& names) {
    PalettePut put;
    const FileFormat* format =
        kind == KindChoice::Told && whole_file ? told_format(name, file) : nullptr;
    if (kind == KindChoice::Told && whole_file && !format)
        throw FormatError(too_short_text(file.size()));
    if (!format || format->palette == PaletteHeld::LastBytes ||
        format->palette == PaletteHeld::Told) {
        put_into_palette_file(name, file, whole_file, kind, source, put);
        return put;
    }
    put.kind = format->kind;
    if (!format->rewrite) {
        throw FormatError(
            "is a " + put.kind + ", which takes no palette" +
            (file.size() >= kPaletteBytes ? " (--raw puts one into its last 768 bytes)" : ""));
    }
    const ExchangePalette own = format->read(file);
    put.room = format->room ? format->room(file) : kPaletteEntries;
    put.took_names = format->keeps_names && !names.empty();
    const ExchangePalette merged = merged_palette(
        own, eight_bit_palette(source), put.took_names ? names : std::vector<std::string>{}, put);
    std::vector<std::uint8_t> rewritten = format->rewrite(file, merged);
    if (rewritten.size() != file.size()) {
        put.whole = true;
        put.bytes = std::move(rewritten);
        return put;
    }
    // Of a file that keeps its size only the bytes from the first that changes are new.
    const auto first = std::mismatch(file.begin(), file.end(), rewritten.begin()).first;
    put.bytes.assign(rewritten.begin() + (first - file.begin()), rewritten.end());
    return put;
}

}  // namespace interchange
