// Reading a palette from any of the files the commands accept and writing it in a chosen format.
#include "interchange/source_palette.hpp"

#include <algorithm>

#include "interchange/file_formats.hpp"
#include "interchange/file_names.hpp"
#include "interchange/json_text.hpp"
#include "interchange/palette_levels.hpp"
#include "interchange/palette_text.hpp"

namespace interchange {

namespace {

constexpr std::uint8_t kLargestSixBitLevel = 63;
constexpr const char* kRawHint = " (--raw takes its last 768 bytes for a palette)";

SourcePalette eight_bit_source(ExchangePalette palette, const FileFormat& format) {
    SourcePalette source;
    source.levels = SourcePalette::Levels::Eight;
    source.eight = std::move(palette);
    source.kind = format.kind;
    source.levels_told_by = "the format";
    return source;
}

// How the width of the levels in the last 768 bytes of a file is told, and whether they are 8-bit.
std::pair<std::string, bool> told_levels(const std::string& name, const FileFormat& format,
                                         const platform::PaletteImage& palette,
                                         LevelsChoice levels) {
    if (levels != LevelsChoice::Told) {
        const bool eight = levels == LevelsChoice::Eight;
        return {eight ? "--levels 8" : "--levels 6", eight};
    }
    if (format.palette == PaletteHeld::LastBytes)
        return {"the last 768 bytes of a longer file", false};
    const FileFormat* named = format_named_by(name);
    if (named && named->six_bit) return {"the extension " + lower_extension(name), false};
    const bool eight = std::any_of(palette.begin(), palette.end(),
                                   [](std::uint8_t v) { return v > kLargestSixBitLevel; });
    return {eight ? "a level above 63" : "no level above 63", eight};
}

// Whether the bytes are lines of UTF-8 text: no control character but tab, line ends and form
// feed.
bool is_text(std::span<const std::uint8_t> bytes) {
    const bool controls = std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
        return (b < 32 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 127;
    });
    return !controls && is_valid_utf8(as_text(bytes));
}

// The last 768 bytes of a raw palette or of a longer file, 6-bit or 8-bit as told.
SourcePalette raw_source(const std::string& name, std::span<const std::uint8_t> bytes,
                         const FileFormat& format, LevelsChoice levels,
                         const char* told_by_option = nullptr) {
    const platform::PaletteImage palette = *palette_of_file(bytes);
    auto [told_by, eight] = told_levels(name, format, palette, levels);
    if (told_by_option && levels == LevelsChoice::Told) told_by = told_by_option;
    SourcePalette source;
    source.kind = format.kind;
    source.levels_told_by = std::move(told_by);
    // Only a refusal (a 6-bit level above 63) asks whether the bytes are text.
    source.text = !eight && !first_level_above_63(palette).empty() && is_text(bytes);
    if (eight) {
        source.levels = SourcePalette::Levels::Eight;
        source.eight = palette_of_levels(palette);
    } else {
        source.six = palette;
    }
    return source;
}

SourcePalette read_held_palette(const std::string& name, std::span<const std::uint8_t> bytes,
                                const FileFormat& format, LevelsChoice levels) {
    switch (format.palette) {
        case PaletteHeld::EightBit:
            return eight_bit_source(format.read(bytes), format);
        case PaletteHeld::LastBytes:
        case PaletteHeld::Told:
            return raw_source(name, bytes, format, levels);
        case PaletteHeld::None:
            break;
    }
    throw FormatError(std::string("is a ") + format.kind + ", which holds no palette" +
                      (bytes.size() >= kPaletteBytes ? kRawHint : ""));
}

}  // namespace

std::string first_level_above_63(const platform::PaletteImage& palette) {
    static const char* kNames[] = {"red", "green", "blue"};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] > kLargestSixBitLevel) {
            return "entry " + std::to_string(i / 3) + " has " + kNames[i % 3] + " " +
                   std::to_string(palette[i]);
        }
    }
    return {};
}

const FileFormat* told_format(const std::string& name, std::span<const std::uint8_t> bytes) {
    const FileFormat* format = file_format_of(name, bytes);
    // A picture named PCX without a PCX header has no palette to take or to change.
    const FileFormat* named = format_named_by(name);
    if (named && named->lacking && format != named) {
        throw FormatError(std::string("is not a ") + named->kind + ": it has no " + named->lacking +
                          " (" + std::to_string(bytes.size()) + " bytes)");
    }
    return format;
}

SourcePalette read_source_palette(const std::string& name, std::span<const std::uint8_t> bytes,
                                  LevelsChoice levels, KindChoice kind) {
    if (kind == KindChoice::PaletteFile) {
        if (bytes.size() < kPaletteBytes) throw FormatError(too_short_text(bytes.size()));
        return raw_source(name, bytes, palette_file_format(), levels, "--raw");
    }
    const FileFormat* format = told_format(name, bytes);
    const bool raw = format && (format->palette == PaletteHeld::Told ||
                                format->palette == PaletteHeld::LastBytes);
    if (levels != LevelsChoice::Told && !raw) {
        throw LevelsChoiceError(std::string("--levels goes with a raw palette; ") + name +
                                " is a " + kind_name(format) + " of 8-bit levels");
    }
    if (!format) throw FormatError(too_short_text(bytes.size()));
    return read_held_palette(name, bytes, *format, levels);
}

SourcePalette read_tail_palette(const std::string& name, std::span<const std::uint8_t> tail,
                                LevelsChoice levels) {
    return raw_source(name, tail, palette_file_format(), levels);
}

std::string levels_hint(const SourcePalette& source) {
    if (source.levels != SourcePalette::Levels::Six) return {};
    if (source.text) {
        return " (its bytes are text, and it is none of the text palettes vgapal reads: GIMP, "
               "JASC-PAL, a hex list, paint.net)";
    }
    return " (its levels are taken as 6-bit by " + source.levels_told_by +
           "; --levels 8 takes them as 8-bit)";
}

std::string too_short_text(std::size_t size) {
    return "holds no palette: it is shorter than 768 bytes (" + std::to_string(size) + ")";
}

ExchangePalette eight_bit_palette(const SourcePalette& source) {
    if (source.levels == SourcePalette::Levels::Eight) return source.eight;
    return widen_palette(source.six);
}

platform::PaletteImage six_bit_palette(const SourcePalette& source, platform::PaletteImage base) {
    if (source.levels == SourcePalette::Levels::Six) return source.six;
    narrow_into(source.eight, base);
    return base;
}

std::size_t levels_losing_low_bits(const SourcePalette& source) {
    if (source.levels == SourcePalette::Levels::Six) return 0;
    std::size_t lost = 0;
    for (const Rgb8& colour : source.eight.colours) {
        for (const std::uint8_t level : colour) {
            lost += widen_level(narrow_level(level)) != level;
        }
    }
    return lost;
}

std::string narrowing_text(const SourcePalette& source) {
    const std::size_t lost = levels_losing_low_bits(source);
    if (lost == 0) return {};
    return std::to_string(lost) + " of its " + std::to_string(3 * source.eight.colours.size()) +
           (lost == 1 ? " levels lost its low bits" : " levels lost their low bits") +
           " in 6-bit levels (8-bit levels are divided by 4; palette get widens a 6-bit level v "
           "back to 4v + 3)";
}

std::vector<std::uint8_t> encode_palette(const SourcePalette& source, const FileFormat& format,
                                         const std::string& title,
                                         const std::vector<std::string>& names) {
    ExchangePalette palette =
        format.six_bit ? palette_of_levels(six_bit_palette(source, platform::PaletteImage{}))
                       : eight_bit_palette(source);
    palette.title = title;
    if (!names.empty()) palette.names = names;
    return format.write(palette);
}

}  // namespace interchange
