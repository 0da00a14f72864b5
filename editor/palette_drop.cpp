// Reading the dropped file through the DOS file services and handing its bytes to the reader.
#include "editor/palette_drop.hpp"

#include <vector>

#include "editor/current_entry.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/notice.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

PaletteReader installed_reader = nullptr;

// The largest file read for its palette: as large as a picture the program reads.
constexpr std::int64_t kLargestDroppedFile = std::int64_t{64} << 20;

// The bytes of the file at `path`; nothing, with the reason in `failure`, when they cannot be read.
std::optional<std::vector<std::uint8_t>> read_dropped_file(const std::string& path,
                                                           std::string& failure) {
    const platform::FileNumber file = platform::free_file_number();
    try {
        platform::open_binary(path, file, platform::Missing::Fail);
        const std::int64_t length = platform::file_length(file);
        if (length > kLargestDroppedFile) {
            platform::close_file(file);
            failure = "too large (" + std::to_string(length) + " bytes)";
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes =
            platform::read_bytes(file, static_cast<std::size_t>(length));
        platform::close_file(file);
        return bytes;
    } catch (const platform::RunTimeError& error) {
        if (error.code() == platform::ErrorCode::OutOfMemory) throw;
        platform::close_all_files();
        failure = error.message();
        return std::nullopt;
    }
}

}  // namespace

void set_palette_reader(PaletteReader reader) {
    installed_reader = reader;
}

void load_dropped_palette() {
    const std::string path = state::shell().dropped_path;
    std::string failure;
    std::optional<platform::PaletteImage> palette;
    if (installed_reader == nullptr) {
        failure = "palettes cannot be read here";
    } else if (const auto bytes = read_dropped_file(path, failure)) {
        palette = installed_reader(path, *bytes, state::palettes().working_palette, failure);
    }
    if (!palette) {
        platform::notice("Cannot load " + path + ": " + failure);
        return;
    }
    state::palettes().working_palette = *palette;
    apply_palette();
    platform::notice("Loaded " + path);
}

}  // namespace editor
