// Reading a palette from any of the files the batch commands accept and writing it in a chosen
// format.
#include "cli/batch_palettes.hpp"

#include <algorithm>
#include <string_view>

#include "background/pcx_reader.hpp"
#include "cli/batch_console.hpp"
#include "cli/batch_pc.hpp"
#include "cli/file_kind.hpp"
#include "cli/png_image.hpp"
#include "cli/riff_palette.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {

// The swatch sheet has 16 by 16 cells, one for each of the 256 palette entries, and a cell is 16
// pixels square, so the picture comes out 256 by 256.
constexpr int kSwatchCells = 16;
constexpr int kSwatchPixels = 16;
constexpr std::uint8_t kLargestSixBitLevel = 63;

// The view borrows the bytes, so they must outlive it; the text readers below use it within one
// call.
std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Fills only the 8-bit half of the source: `six` keeps its initial value, so whoever reads a
// SourcePalette must look at `levels` first, as eight_bit_palette and six_bit_palette do.
SourcePalette eight_bit_source(files::ExchangePalette palette, FileKind kind, const char* told_by) {
    SourcePalette source;
    source.levels = SourcePalette::Levels::Eight;
    source.eight = std::move(palette);
    source.kind = file_kind_name(kind);
    source.levels_told_by = told_by;
    return source;
}

// The last 768 bytes of a raw palette or of a longer file, 6-bit or 8-bit as told.
SourcePalette raw_source(const fs::path& path, std::span<const std::uint8_t> bytes, FileKind kind,
                         LevelsChoice levels) {
    // Dereferenced without a test, so the caller must have established that the bytes hold a
    // palette; read_source_palette comes here for the two raw kinds alone.
    const platform::PaletteImage palette = *files::palette_of_file(bytes);
    bool eight = false;
    std::string told_by;
    const std::string ext = lower_extension(path);
    // The order matters: an explicit --levels wins, then the kind of file, then the extension, and
    // the levels themselves are looked at last. They are the weakest evidence, since a dark 8-bit
    // palette may have no level above 63. With an extension not listed here, a highest level of
    // 200 means 8-bit and a highest level of 63 means 6-bit.
    if (levels != LevelsChoice::Told) {
        eight = levels == LevelsChoice::Eight;
        told_by = eight ? "--levels 8" : "--levels 6";
    } else if (kind == FileKind::PaletteInFile) {
        // `eight` stays false here and in the next branch, so these palettes count as 6-bit even
        // when a level exceeds 63.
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
        // Three bytes make one entry: entry 2 comes from bytes 6, 7 and 8.
        for (std::size_t i = 0; i < files::kPaletteEntries; ++i) {
            source.eight.colours.push_back(
                {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]});
        }
    } else {
        // Copied without a range check: a level above 63 survives, and first_level_above_63 can
        // find it later.
        source.six = palette;
    }
    return source;
}

}  // namespace

files::ExchangePalette pcx_palette(std::span<const std::uint8_t> bytes) {
    // As the PCX reader takes it: the 16-colour map and zeros, or the last 768 bytes of a
    // version-5 file behind the marker 12. A version-5 file too short for the marker fails as
    // the reader's positioning fails.
    const background::PcxHeader h = background::parse_pcx_header(bytes);
    // Zeros first, so the entries beyond the 16-colour map are black.
    std::vector<std::uint8_t> levels(files::kPaletteBytes, 0);
    std::copy(h.colour_map.begin(), h.colour_map.end(), levels.begin());
    if (h.version == 5) {
        // One byte more than the palette is required, for the marker. The test also protects the
        // unsigned subtraction below: with exactly 768 bytes the index would wrap round instead of
        // becoming -1.
        if (bytes.size() <= files::kPaletteBytes) raise(platform::ErrorCode::BadRecordNumber);
        if (bytes[bytes.size() - files::kPaletteBytes - 1] == 12) {
            // Replaces the whole table, the 16-colour map included. A version-5 file without the
            // marker keeps the map and zeros.
            levels.assign(bytes.end() - files::kPaletteBytes, bytes.end());
        }
    }
    files::ExchangePalette palette;
    for (std::size_t i = 0; i < files::kPaletteEntries; ++i) {
        palette.colours.push_back({levels[3 * i], levels[3 * i + 1], levels[3 * i + 2]});
    }
    return palette;
}

// Without the option the result is Told, which leaves the decision to raw_source. The value is
// compared as text, so "06" is refused like any other word.
LevelsChoice levels_choice(const BatchArguments& args) {
    if (!args.has("--levels")) return LevelsChoice::Told;
    if (args.value("--levels") == "6") return LevelsChoice::Six;
    if (args.value("--levels") == "8") return LevelsChoice::Eight;
    throw BatchUsageError("--levels is 6 or 8, not '" + args.value("--levels") + "'");
}

// An empty result means that every level fits in 6 bits, and callers test for that. The flat index
// gives both parts of the message: a 200 at byte 7 is reported as "entry 2 has green 200", from 7
// / 3 and 7 % 3. Only the first such level is named.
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

// Settles the kind from path and bytes, then hands the bytes to that format's reader. Format and
// PNG errors are rethrown as BatchError, so a caller can treat them like the refusals made here.
// Most of these messages do not name the file; import_palette, for one, adds the name itself.
SourcePalette read_source_palette(const fs::path& path, std::span<const std::uint8_t> bytes,
                                  LevelsChoice levels) {
    const FileKind kind = file_kind(path, bytes);
    const bool raw = kind == FileKind::RawPalette || kind == FileKind::PaletteInFile;
    if (levels != LevelsChoice::Told && !raw) {
        throw BatchUsageError(std::string("--levels goes with a raw palette; ") + path.string() +
                              " is a " + file_kind_name(kind) + " of 8-bit levels");
    }
    try {
        switch (kind) {
            case FileKind::Png: {
                const files::PngInfo info = files::read_png_info(bytes);
                // A PNG picture may store colours directly, without a palette. No palette is made
                // up from its pixels.
                if (info.palette.empty()) throw BatchError("the PNG picture has no palette");
                files::ExchangePalette palette;
                palette.colours = info.palette;
                return eight_bit_source(std::move(palette), kind, "the format");
            }
            case FileKind::Gpl:
                return eight_bit_source(files::read_gpl(as_text(bytes)), kind, "the format");
            case FileKind::Jasc:
                return eight_bit_source(files::read_jasc(as_text(bytes)), kind, "the format");
            case FileKind::RiffPalette:
                return eight_bit_source(files::read_riff_palette(bytes), kind, "the format");
            case FileKind::Act:
                return eight_bit_source(files::read_act(bytes), kind, "the format");
            case FileKind::Pcx:
                return eight_bit_source(pcx_palette(bytes), kind, "the format");
            case FileKind::RawPalette:
            case FileKind::PaletteInFile:
                return raw_source(path, bytes, kind, levels);
            case FileKind::Dzv:
                throw BatchError("is a DZV background, which holds no palette");
            case FileKind::Descriptions:
                throw BatchError("is a description file, which holds no palette");
            // Leaves the switch for the throw at the end, which reports the size found.
            case FileKind::TooShort:
                break;
        }
    } catch (const files::PaletteFormatError& error) {
        throw BatchError(error.what());
    } catch (const files::PngError& error) {
        throw BatchError(error.what());
    }
    throw BatchError("holds no palette: it is shorter than 768 bytes (" +
                     std::to_string(bytes.size()) + ")");
}

files::ExchangePalette eight_bit_palette(const SourcePalette& source) {
    if (source.levels == SourcePalette::Levels::Eight) return source.eight;
    // Widening can refuse the 6-bit levels; the refusal becomes a BatchError, as in
    // read_source_palette.
    try {
        return files::widen_palette(source.six);
    } catch (const files::PaletteFormatError& error) {
        throw BatchError(error.what());
    }
}

// `base` supplies the entries that an 8-bit palette of fewer colours lacks; an all-zero base makes
// them black. It is taken by value, so the caller's copy is not altered. A 6-bit source is already
// complete, and `base` is then ignored.
platform::PaletteImage six_bit_palette(const SourcePalette& source, platform::PaletteImage base) {
    if (source.levels == SourcePalette::Levels::Six) return source.six;
    files::narrow_into(source.eight, base);
    return base;
}

// Riff is never the answer here: .pal stands for JASC, and a RIFF palette has to be asked for by
// name. An unknown extension gives nothing, and the caller decides what to do.
std::optional<PaletteFormat> palette_format_of(const fs::path& path) {
    const std::string ext = lower_extension(path);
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

// Repeats by hand what palette_format_of and palette_format_named accept, so a format added to
// either must be added here too.
const char* palette_formats_text() {
    return ".gpl (GIMP), .pal (JASC-PAL), .act (ACT), .raw or .vga (768 bytes of 6-bit levels), "
           ".png (16 x 16 swatch sheet); or --format gpl, jasc, riff (a RIFF palette), act, raw "
           "or png";
}

std::vector<std::uint8_t> encode_palette(const SourcePalette& source, PaletteFormat format,
                                         const std::string& title,
                                         const std::vector<std::string>& names) {
    // Raw is the one format of 6-bit levels, so it is settled before anything is widened: a 6-bit
    // source is written with its levels untouched. Title and names have no place in it.
    if (format == PaletteFormat::Raw) {
        const platform::PaletteImage six = six_bit_palette(source, platform::PaletteImage{});
        return {six.begin(), six.end()};
    }
    files::ExchangePalette palette = eight_bit_palette(source);
    // The title is always replaced, while names read from the source stay unless new ones are
    // given.
    palette.title = title;
    if (!names.empty()) palette.names = names;
    std::string text;
    switch (format) {
        case PaletteFormat::Gpl:
            text = files::write_gpl(palette);
            break;
        case PaletteFormat::Jasc:
            text = files::write_jasc(palette);
            break;
        case PaletteFormat::Act:
            return files::write_act(palette);
        case PaletteFormat::Riff:
            return files::write_riff_palette(palette);
        case PaletteFormat::Png:
            return swatch_sheet_png(palette);
        // Returned above already; the case is here so that the switch names this value too.
        case PaletteFormat::Raw:
            break;
    }
    // Only the text formats arrive here; the binary ones returned their bytes directly.
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> swatch_sheet_png(const files::ExchangePalette& palette) {
    files::IndexedImage sheet;
    sheet.width = kSwatchCells * kSwatchPixels;
    sheet.height = kSwatchCells * kSwatchPixels;
    sheet.palette = palette.colours;
    // Brings the table to full length, so that every index drawn below has an entry even when the
    // palette is shorter.
    sheet.palette.resize(files::kPaletteEntries);
    sheet.pixels.resize(static_cast<std::size_t>(sheet.width) * sheet.height);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            // Integer division finds the cell, counted left to right and then down: the pixel at x
            // = 35, y = 20 lies in column 2 of row 1 and gets index 18. The largest index is 15 *
            // 16 + 15 = 255, which still fits in a byte.
            const int index = (y / kSwatchPixels) * kSwatchCells + x / kSwatchPixels;
            sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)] =
                static_cast<std::uint8_t>(index);
        }
    }
    return files::write_indexed_png(sheet);
}

}  // namespace shell
