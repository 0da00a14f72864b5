// Fuzz target: the palette of any file as palette get, palette put, print and import --palette
// read it: a host file through the commands' own reading (past the picture cap only its last 768
// bytes, and a file of another kind that large refused), standard input whole. The first byte
// picks the file's name (the extension tells some kinds) and --levels. A refusal is a FormatError,
// a --levels that does not fit the file, or a run-time error (a host file's, the PCX reader's). A
// palette read has 1 to 256 colours of 8-bit levels or 768 bytes of 6-bit ones; palette get writes
// it in every format (the 8-bit ones refuse 6-bit levels above 63), and what it writes reads back
// as the same colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/host_palettes.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/format_error.hpp"
#include "interchange/source_palette.hpp"
#include "platform/pc/run_time_error.hpp"
#include "tests/fuzz/support/fuzz_batch.hpp"
#include "tests/fuzz/support/png_chunks.hpp"

namespace {

const char* const kNames[] = {"x.prc", "x.raw", "x.act", "x.cdt", "x.bin", "x.pcx",
                              "x.png", "x.gpl", "x.vga", "x.pal", "x",     "-"};

template <typename Read>
std::optional<interchange::SourcePalette> attempt(Read&& read) {
    try {
        return read();
    } catch (const interchange::FormatError&) {
    } catch (const interchange::LevelsChoiceError&) {
    } catch (const platform::RunTimeError&) {
    }
    return std::nullopt;
}

// The name a written palette is read back by: its format's extension, or for one without (RIFF)
// a name that tells nothing, the format being told by its content.
std::string name_of_written(const interchange::FileFormat& format) {
    return format.extensions[0] ? std::string("y") + format.extensions[0] : std::string("y.bin");
}

// Palette get in every format, read back as palette put reads it.
void check_written(const interchange::SourcePalette& source) {
    for (const interchange::FileFormat& format : interchange::file_formats()) {
        if (!format.write) continue;
        std::vector<std::uint8_t> written;
        try {
            written = interchange::encode_palette(source, format, "x", {});
        } catch (const interchange::FormatError&) {
            // Only 6-bit levels above 63 have no 8-bit form.
            if (source.levels != interchange::SourcePalette::Levels::Six ||
                interchange::first_level_above_63(source.six).empty())
                std::abort();
            continue;
        }
        // 768 bytes of levels above 63 are no 6-bit palette: they may read as any format.
        const bool too_high = source.levels == interchange::SourcePalette::Levels::Six &&
                              !interchange::first_level_above_63(source.six).empty();
        if (format.six_bit && too_high) continue;
        const auto back = attempt(
            [&] { return interchange::read_source_palette(name_of_written(format), written); });
        if (!back) std::abort();
        if (format.six_bit) {
            if (back->levels != interchange::SourcePalette::Levels::Six ||
                back->six != interchange::six_bit_palette(source, platform::PaletteImage{}))
                std::abort();
            continue;
        }
        const interchange::ExchangePalette wanted = interchange::eight_bit_palette(source);
        if (back->levels != interchange::SourcePalette::Levels::Eight ||
            back->eight.colours.size() < wanted.colours.size())
            std::abort();
        if (!std::equal(wanted.colours.begin(), wanted.colours.end(), back->eight.colours.begin()))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string name = kNames[(data[0] & 15) % std::size(kNames)];
    static const interchange::LevelsChoice kLevels[] = {
        interchange::LevelsChoice::Told, interchange::LevelsChoice::Told,
        interchange::LevelsChoice::Six, interchange::LevelsChoice::Eight};
    const interchange::LevelsChoice levels = kLevels[data[0] >> 6];
    const std::vector<std::uint8_t> bytes =
        fuzzing::with_right_png_crcs(std::span(data + 1, size - 1));
    std::optional<interchange::SourcePalette> source;
    if (name == "-") {
        source = attempt([&] { return interchange::read_source_palette(name, bytes, levels); });
    } else {
        const auto path = fuzzing::fresh_host_folder() / name;
        fuzzing::write_host_file(path, bytes);
        source = attempt([&] { return cli::read_host_palette(path, levels); });
    }
    if (!source) return 0;
    if (source->kind.empty() || source->levels_told_by.empty()) std::abort();
    if (source->levels == interchange::SourcePalette::Levels::Eight &&
        (source->eight.colours.empty() || source->eight.colours.size() > 256))
        std::abort();
    check_written(*source);
    return 0;
}
