// Reading the dropped file through the DOS file services, and its palette from its bytes.
#include "editor/palette_drop.hpp"

#include <exception>
#include <new>
#include <vector>

#include "editor/current_entry.hpp"
#include "interchange/source_palette.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/notice.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

// The largest file read for its palette: as large as a picture the program reads.
constexpr std::int64_t kLargestDroppedFile = std::int64_t{64} << 20;

// The bytes of the file at `path`; nothing, with the reason in `failure`, when they cannot be read.
std::optional<std::vector<std::uint8_t>> read_dropped_file(const std::string& path,
                                                           std::string& failure) {
    // Taken outside the try block, so an error raised here goes to the caller instead of becoming
    // a failure text.
    const platform::FileNumber file = platform::free_file_number();
    try {
        platform::open_binary(path, file, platform::Missing::Fail);
        const std::int64_t length = platform::file_length(file);
        // The length is checked before any buffer is allocated for the contents. A file of exactly
        // 64 << 20 = 67108864 bytes is still read.
        if (length > kLargestDroppedFile) {
            // This return does not pass through the handler below, so it closes the file itself.
            platform::close_file(file);
            failure = "too large (" + std::to_string(length) + " bytes)";
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes =
            platform::read_bytes(file, static_cast<std::size_t>(length));
        platform::close_file(file);
        return bytes;
    } catch (const platform::RunTimeError& error) {
        // Running out of memory is not treated as a fault of the dropped file: it travels on to
        // the caller, and no notice is made from it here.
        if (error.code() == platform::ErrorCode::OutOfMemory) throw;
        // This closes every open file, not just this one, so no caller may count on a file of its
        // own staying open across a failed read.
        platform::close_all_files();
        failure = error.message();
        return std::nullopt;
    }
}

}  // namespace

std::optional<platform::PaletteImage> dropped_palette(const std::string& name,
                                                      std::span<const std::uint8_t> bytes,
                                                      const platform::PaletteImage& base,
                                                      std::string& failure, std::string& narrowed) {
    try {
        const interchange::SourcePalette source = interchange::read_source_palette(name, bytes);
        // narrowed is written only when the count is not zero, so the caller must pass it in empty
        // for empty to mean none.
        const std::size_t lost = interchange::levels_losing_low_bits(source);
        if (lost != 0) {
            narrowed = std::to_string(lost) +
                       (lost == 1 ? " level lost its low bits" : " levels lost their low bits");
        }
        // Only sources that already hold 6-bit levels can be refused for their range; others go
        // straight to the conversion.
        if (source.levels == interchange::SourcePalette::Levels::Six) {
            const std::string bad = interchange::first_level_above_63(source.six);
            if (!bad.empty()) {
                failure = bad + ", above 63, the largest 6-bit level";
                return std::nullopt;
            }
        }
        return interchange::six_bit_palette(source, base);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so this handler must stand first, or lack of
        // memory would be reported as an unreadable palette.
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
        return std::nullopt;
    }
}

void load_dropped_palette() {
    const std::string path = state::shell().dropped_path;
    std::string failure, narrowed;
    std::optional<platform::PaletteImage> palette;
    // Whichever of the two steps fails leaves palette empty and its reason in failure, so one test
    // below covers both.
    if (const auto bytes = read_dropped_file(path, failure)) {
        palette =
            dropped_palette(path, *bytes, state::palettes().working_palette, failure, narrowed);
    }
    if (!palette) {
        platform::notice("Cannot load " + path + ": " + failure);
        return;
    }
    // The working palette is replaced only by a complete result. saved_palette is not touched, so
    // restore_palette still brings back the palette from before the drop.
    state::palettes().working_palette = *palette;
    apply_palette();
    platform::notice("Loaded " + path + (narrowed.empty() ? "" : " (" + narrowed + ")"));
}

}  // namespace editor
