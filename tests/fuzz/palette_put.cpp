// Fuzz target: palette put into any file, as its content tells it and (--raw) as a palette file.
// The file is told apart and given a palette of 2 and of 256 colours where its kind keeps them,
// without a crash or a write beyond it; a refusal is a FormatError, and a file that takes one has
// a palette to read. Only the source's entries change: a palette file gets them in the width of
// its own levels and keeps its other levels byte for byte; a file of another tool's kind, which
// keeps its size or gets only its last bytes anew, read back gives the colours put in, as many as
// it holds, and its own colours after them.
#include "interchange/palette_put.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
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

// The file's palette as palette put takes it, or nothing when it holds none.
std::optional<interchange::SourcePalette> old_palette(const char* name,
                                                      std::span<const std::uint8_t> file,
                                                      interchange::KindChoice kind) {
    try {
        return interchange::read_source_palette(name, file, interchange::LevelsChoice::Told, kind);
    } catch (const interchange::FormatError&) {
        return std::nullopt;
    }
}

// A palette file's new last 768 bytes: the source's `count` colours in the width of the file's
// own levels (8-bit levels cut to 6 bits), every other level as the file has it.
void check_palette_file(const std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> file,
                        const interchange::SourcePalette& old,
                        const interchange::SourcePalette& source) {
    if (bytes.size() != interchange::kPaletteBytes) std::abort();
    const bool six = old.levels == interchange::SourcePalette::Levels::Six;
    const std::span<const std::uint8_t> old_tail = file.last(interchange::kPaletteBytes);
    const std::size_t count = source.eight.colours.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint8_t level = source.eight.colours[i][c];
            if (bytes[3 * i + c] != (six ? level / 4 : level)) std::abort();
        }
    }
    if (!std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(3 * count), bytes.end(),
                    old_tail.begin() + static_cast<std::ptrdiff_t>(3 * count)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    static const char* kNames[] = {"x.prc", "x.raw", "x.act", "x.cdt", "x.pcx", "x.bin"};
    const char* name = kNames[size == 0 ? 0 : data[0] % 6];
    // The file as its content tells it, and (--raw) as a palette file whatever it holds.
    for (const auto kind : {interchange::KindChoice::Told, interchange::KindChoice::PaletteFile}) {
        const std::optional<interchange::SourcePalette> old = old_palette(name, file, kind);
        for (const std::size_t count : {std::size_t{2}, std::size_t{256}}) {
            const interchange::SourcePalette source = source_of(count);
            interchange::PalettePut put;
            try {
                put = interchange::put_palette(
                    name, file, true, kind, source,
                    count == 2 ? source.eight.names : std::vector<std::string>{});
            } catch (const interchange::FormatError&) {
                continue;
            }
            if (!old) std::abort();  // a file that takes a palette has one
            if (!put.whole && put.bytes.size() > size) std::abort();
            if (put.palette_file) {
                check_palette_file(put.bytes, file, *old, source);
                continue;
            }
            if (kind == interchange::KindChoice::PaletteFile ||
                old->levels != interchange::SourcePalette::Levels::Eight)
                std::abort();
            std::vector<std::uint8_t> written = put.bytes;
            if (!put.whole) written.insert(written.begin(), data, data + (size - put.bytes.size()));
            interchange::SourcePalette back;
            try {
                back = interchange::read_source_palette(name, written);
            } catch (const interchange::FormatError&) {
                std::abort();  // what was read once reads again
            }
            // The source's colours, as many as the file holds, and after them the file's own.
            const std::vector<interchange::Rgb8>& before = old->eight.colours;
            const std::vector<interchange::Rgb8>& after = back.eight.colours;
            const std::size_t kept = std::min(put.room, count);
            const std::size_t held = std::min(put.room, std::max(before.size(), count));
            if (after.size() != held) std::abort();
            for (std::size_t i = 0; i < kept; ++i) {
                if (after[i] != source.eight.colours[i]) std::abort();
            }
            for (std::size_t i = kept; i < held; ++i) {
                if (after[i] != before[i]) std::abort();
            }
        }
    }
    return 0;
}
