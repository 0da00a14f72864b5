// Reading a palette from any of the files the commands accept and writing it in a chosen format.
#include "interchange/source_palette.hpp"

#include <algorithm>
#include <string_view>

#include "background/pcx_reader.hpp"
#include "interchange/file_kind.hpp"
#include "interchange/png_image.hpp"
#include "interchange/riff_palette.hpp"
#include "platform/pc/run_time_error.hpp"

namespace interchange {

namespace {

constexpr int kSwatchCells = 16;
constexpr int kSwatchPixels = 16;
constexpr std::uint8_t kLargestSixBitLevel = 63;

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

SourcePalette eight_bit_source(ExchangePalette palette, FileKind kind, const char* told_by) {
    SourcePalette source;
    source.levels = SourcePalette::Levels::Eight;
    source.eight = std::move(palette);
    source.kind = file_kind_name(kind);
    source.levels_told_by = told_by;
    return source;
}

// The last 768 bytes of a raw palette or of a longer file, 6-bit or 8-bit as told.
SourcePalette raw_source(const std::string& name, std::span<const std::uint8_t> bytes,
                         FileKind kind, LevelsChoice levels) {
    const platform::PaletteImage palette = *palette_of_file(bytes);
    bool eight = false;
    std::string told_by;
    const std::string ext = lower_extension(name);
    if (levels != LevelsChoice::Told) {
        eight = levels == LevelsChoice::Eight;
        told_by = eight ? "--levels 8" : "--levels 6";
    } else if (kind == FileKind::PaletteInFile) {
        told_by = "the last 768 bytes of a longer file";
    } else if (ext == ".raw" || ext == ".vga" || ext == ".prc") {
        told_by = "the extension " + ext;
    } else {
        eight = std::any_of(palette.begin(), palette.end(),
                            [](std::uint8_t v) { return v > kLargestSixBitLevel; });
        told_by = eight ? "a level above 63" : "no level above 63";
    }
    SourcePalette source;
    source.kind = file_kind_name(kind);
    source.levels_told_by = told_by;
    if (eight) {
        source.levels = SourcePalette::Levels::Eight;
        for (std::size_t i = 0; i < kPaletteEntries; ++i) {
            source.eight.colours.push_back(
                {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]});
        }
    } else {
        source.six = palette;
    }
    return source;
}

}  // namespace

ExchangePalette pcx_palette(std::span<const std::uint8_t> bytes) {
    // As the PCX reader takes it: the 16-colour map and zeros, or the last 768 bytes of a
    // version-5 file behind the marker 12. A version-5 file too short for the marker fails as
    // the reader's positioning fails.
    const background::PcxHeader h = background::parse_pcx_header(bytes);
    std::vector<std::uint8_t> levels(kPaletteBytes, 0);
    std::copy(h.colour_map.begin(), h.colour_map.end(), levels.begin());
    if (h.version == 5) {
        if (bytes.size() <= kPaletteBytes) raise(platform::ErrorCode::BadRecordNumber);
        if (bytes[bytes.size() - kPaletteBytes - 1] == 12) {
            levels.assign(bytes.end() - kPaletteBytes, bytes.end());
        }
    }
    ExchangePalette palette;
    for (std::size_t i = 0; i < kPaletteEntries; ++i) {
        palette.colours.push_back({levels[3 * i], levels[3 * i + 1], levels[3 * i + 2]});
    }
    return palette;
}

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

SourcePalette read_source_palette(const std::string& name, std::span<const std::uint8_t> bytes,
                                  LevelsChoice levels) {
    const FileKind kind = file_kind(name, bytes);
    // A picture named PCX without a PCX header has no palette to take: zeros would replace the
    // colours.
    if (kind != FileKind::Pcx && lower_extension(name) == ".pcx") {
        throw FormatError("is not a PCX picture: it has no PCX header (" +
                          std::to_string(bytes.size()) + " bytes)");
    }
    const bool raw = kind == FileKind::RawPalette || kind == FileKind::PaletteInFile;
    if (levels != LevelsChoice::Told && !raw) {
        throw LevelsChoiceError(std::string("--levels goes with a raw palette; ") + name +
                                " is a " + file_kind_name(kind) + " of 8-bit levels");
    }
    try {
        switch (kind) {
            case FileKind::Png: {
                const PngInfo info = read_png_info(bytes);
                if (info.palette.empty()) throw FormatError("the PNG picture has no palette");
                ExchangePalette palette;
                palette.colours = info.palette;
                return eight_bit_source(std::move(palette), kind, "the format");
            }
            case FileKind::Gpl:
                return eight_bit_source(read_gpl(as_text(bytes)), kind, "the format");
            case FileKind::Jasc:
                return eight_bit_source(read_jasc(as_text(bytes)), kind, "the format");
            case FileKind::RiffPalette:
                return eight_bit_source(read_riff_palette(bytes), kind, "the format");
            case FileKind::Act:
                return eight_bit_source(read_act(bytes), kind, "the format");
            case FileKind::Pcx:
                return eight_bit_source(pcx_palette(bytes), kind, "the format");
            case FileKind::RawPalette:
            case FileKind::PaletteInFile:
                return raw_source(name, bytes, kind, levels);
            case FileKind::Dzv:
                throw FormatError("is a DZV background, which holds no palette");
            case FileKind::Descriptions:
                throw FormatError("is a description file, which holds no palette");
            case FileKind::TooShort:
                break;
        }
    } catch (const PaletteFormatError& error) {
        throw FormatError(error.what());
    } catch (const PngError& error) {
        throw FormatError(error.what());
    }
    throw FormatError("holds no palette: it is shorter than 768 bytes (" +
                      std::to_string(bytes.size()) + ")");
}

SourcePalette read_tail_palette(const std::string& name, std::span<const std::uint8_t> tail,
                                LevelsChoice levels) {
    return raw_source(name, tail, FileKind::PaletteInFile, levels);
}

ExchangePalette eight_bit_palette(const SourcePalette& source) {
    if (source.levels == SourcePalette::Levels::Eight) return source.eight;
    try {
        return widen_palette(source.six);
    } catch (const PaletteFormatError& error) {
        throw FormatError(error.what());
    }
}

platform::PaletteImage six_bit_palette(const SourcePalette& source, platform::PaletteImage base) {
    if (source.levels == SourcePalette::Levels::Six) return source.six;
    narrow_into(source.eight, base);
    return base;
}

std::optional<PaletteFormat> palette_format_of(const std::string& name) {
    const std::string ext = lower_extension(name);
    if (ext == ".gpl") return PaletteFormat::Gpl;
    if (ext == ".pal") return PaletteFormat::Jasc;
    if (ext == ".act") return PaletteFormat::Act;
    if (ext == ".raw" || ext == ".vga") return PaletteFormat::Raw;
    if (ext == ".png") return PaletteFormat::Png;
    return std::nullopt;
}

std::optional<PaletteFormat> palette_format_named(const std::string& name) {
    if (name == "gpl") return PaletteFormat::Gpl;
    if (name == "jasc") return PaletteFormat::Jasc;
    if (name == "riff") return PaletteFormat::Riff;
    if (name == "act") return PaletteFormat::Act;
    if (name == "raw") return PaletteFormat::Raw;
    if (name == "png") return PaletteFormat::Png;
    return std::nullopt;
}

const char* palette_formats_text() {
    return ".gpl (GIMP), .pal (JASC-PAL), .act (ACT), .raw or .vga (768 bytes of 6-bit levels), "
           ".png (16 x 16 swatch sheet); or --format gpl, jasc, riff (a RIFF palette), act, raw "
           "or png";
}

std::vector<std::uint8_t> encode_palette(const SourcePalette& source, PaletteFormat format,
                                         const std::string& title,
                                         const std::vector<std::string>& names) {
    if (format == PaletteFormat::Raw) {
        const platform::PaletteImage six = six_bit_palette(source, platform::PaletteImage{});
        return {six.begin(), six.end()};
    }
    ExchangePalette palette = eight_bit_palette(source);
    palette.title = title;
    if (!names.empty()) palette.names = names;
    std::string text;
    switch (format) {
        case PaletteFormat::Gpl:
            text = write_gpl(palette);
            break;
        case PaletteFormat::Jasc:
            text = write_jasc(palette);
            break;
        case PaletteFormat::Act:
            return write_act(palette);
        case PaletteFormat::Riff:
            return write_riff_palette(palette);
        case PaletteFormat::Png:
            return swatch_sheet_png(palette);
        case PaletteFormat::Raw:
            break;
    }
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> swatch_sheet_png(const ExchangePalette& palette) {
    IndexedImage sheet;
    sheet.width = kSwatchCells * kSwatchPixels;
    sheet.height = kSwatchCells * kSwatchPixels;
    sheet.palette = palette.colours;
    sheet.palette.resize(kPaletteEntries);
    sheet.pixels.resize(static_cast<std::size_t>(sheet.width) * sheet.height);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const int index = (y / kSwatchPixels) * kSwatchCells + x / kSwatchPixels;
            sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)] =
                static_cast<std::uint8_t>(index);
        }
    }
    return write_indexed_png(sheet);
}

}  // namespace interchange
