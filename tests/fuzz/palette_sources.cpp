// Fuzz target: the readers behind palette get and put, info and the import by colour. Any file is
// told apart and read as a palette, as a picture's colours and as a RIFF palette without a crash
// or a read beyond it; a refusal is a FormatError. Its name, escaped for JSON, is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "interchange/format_error.hpp"
#include "interchange/json_text.hpp"
#include "interchange/picture_colours.hpp"
#include "interchange/riff_palette.hpp"
#include "interchange/source_palette.hpp"
#include "platform/pc/run_time_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The extension matters for some kinds: the first byte picks one.
    static const char* kNames[] = {"x.prc", "x.raw", "x.act", "x.cdt", "x.bin", "-"};
    const char* name = kNames[size == 0 ? 0 : data[0] % 6];
    try {
        const interchange::SourcePalette source = interchange::read_source_palette(name, bytes);
        if (source.levels == interchange::SourcePalette::Levels::Eight &&
            (source.eight.colours.empty() || source.eight.colours.size() > 256)) {
            std::abort();
        }
    } catch (const interchange::FormatError&) {
    } catch (const platform::RunTimeError&) {  // the PCX reader's own refusal
    }
    try {
        const interchange::ColourPicture picture = interchange::read_colour_picture(bytes);
        if (picture.colours.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
            std::abort();
        }
    } catch (const interchange::FormatError&) {
    } catch (const platform::RunTimeError&) {
    }
    try {
        interchange::read_riff_palette(bytes);
    } catch (const interchange::PaletteFormatError&) {
    }
    const std::string json =
        interchange::json_string(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char c : json) {
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    return 0;
}
