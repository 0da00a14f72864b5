// The palette-in-a-file rule: the last 768 bytes of a file are its palette; the bytes before them
// are never read or changed.
#include "files/palette_file.hpp"

#include <algorithm>

#include "platform/dos/dos.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"

namespace files {

namespace {

constexpr std::int64_t kPaletteBytes = 768;

// Opens an existing file and positions at the start of its last 768 bytes. A missing file is
// reported, never created; one shorter than 768 bytes fails the positioning.
platform::FileNumber open_at_palette(const std::string& path) {
    const platform::FileNumber file = platform::free_file_number();
    platform::open_binary(path, file, platform::Missing::Fail);
    platform::seek(file, platform::file_length(file) - kPaletteBytes + 1);
    return file;
}

}  // namespace

void read_palette_file(const std::string& path) {
    const platform::FileNumber file = open_at_palette(path);
    const std::vector<std::uint8_t> bytes =
        platform::read_bytes(file, static_cast<std::size_t>(kPaletteBytes));
    platform::close_file(file);
    auto& palette = state::palettes().working_palette;
    std::copy_n(bytes.begin(), std::min(bytes.size(), palette.size()), palette.begin());
}

void write_palette_file(const std::string& path) {
    // The whole new file, the bytes in front of the palette copied unchanged, replaces the old
    // one only when complete: a full disk leaves the old palette whole.
    const platform::FileNumber old = open_at_palette(path);
    const std::int64_t front = platform::file_length(old) - kPaletteBytes;
    platform::seek(old, 1);
    const platform::FileNumber out = platform::free_file_number();
    platform::open_replacing(path, out);
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
    for (std::int64_t left = front; left > 0;) {
        const std::vector<std::uint8_t> chunk = platform::read_bytes(
            old, static_cast<std::size_t>(std::min<std::int64_t>(left, kChunk)));
        if (chunk.empty()) platform::raise(platform::ErrorCode::InputPastEndOfFile);
        platform::write_bytes(out, chunk);
        left -= static_cast<std::int64_t>(chunk.size());
    }
    platform::write_bytes(out, state::palettes().working_palette);
    platform::close_file(out);
    platform::close_file(old);
}

}  // namespace files
