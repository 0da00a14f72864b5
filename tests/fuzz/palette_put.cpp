// Fuzz target: palette put into any file. The file is told apart and given a palette of 2 and of
// 256 colours where its kind keeps them, without a crash or a write beyond it; a refusal is a
// FormatError. A file that keeps its size gets only its last bytes anew, and a file of another
// tool's kind read back gives the colours put in, as many as it holds.
#include "interchange/palette_put.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "interchange/format_error.hpp"
#include "interchange/source_palette.hpp"

namespace {

interchange::SourcePalette source_of(std::size_t count) {
    interchange::SourcePalette source;
    source.levels = interchange::SourcePalette::Levels::Eight;
    for (std::size_t i = 0; i < count; ++i) {
        source.eight.colours.push_back({static_cast<std::uint8_t>(i),
                                        static_cast<std::uint8_t>(255 - i),
                                        static_cast<std::uint8_t>(i * 7 + 1)});
    }
    source.eight.names.assign(count, "fuzzed");
    return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    static const char* kNames[] = {"x.prc", "x.raw", "x.act", "x.cdt", "x.pcx", "x.bin"};
    const char* name = kNames[size == 0 ? 0 : data[0] % 6];
    for (const std::size_t count : {std::size_t{2}, std::size_t{256}}) {
        const interchange::SourcePalette source = source_of(count);
        interchange::PalettePut put;
        try {
            put = interchange::put_palette(
                name, file, true, interchange::KindChoice::Told, source,
                count == 2 ? source.eight.names : std::vector<std::string>{});
        } catch (const interchange::FormatError&) {
            continue;
        }
        if (!put.whole && put.bytes.size() > size) std::abort();
        if (put.palette_file) {
            if (put.bytes.size() != interchange::kPaletteBytes) std::abort();
            continue;
        }
        std::vector<std::uint8_t> written = put.bytes;
        if (!put.whole) written.insert(written.begin(), data, data + (size - put.bytes.size()));
        interchange::SourcePalette back;
        try {
            back = interchange::read_source_palette(name, written);
        } catch (const interchange::FormatError&) {
            std::abort();  // what was read once reads again
        }
        const std::size_t kept = std::min(put.room, count);
        if (back.eight.colours.size() < kept) std::abort();
        for (std::size_t i = 0; i < kept; ++i) {
            if (back.eight.colours[i] != source.eight.colours[i]) std::abort();
        }
    }
    return 0;
}
