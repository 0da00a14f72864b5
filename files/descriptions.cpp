// The colour-description file: 256 text lines beside the palette file under the same name with
// the extension CDT. A missing or empty one is made from a starter file the user picks.
#include "files/descriptions.hpp"

#include "files/file_selector.hpp"
#include "platform/dos/dos.hpp"
#include "state/program_state.hpp"

namespace files {

namespace {

// Whether the description file is there with something in it. Looked at without creating it,
// so a cancelled starter selection leaves nothing behind; an empty one is removed.
bool description_file_has_content(const std::string& path) {
    if (!platform::file_exists(path)) return false;
    const platform::FileNumber file = platform::free_file_number();
    platform::open_input(path, file);
    const std::int64_t length = platform::file_length(file);
    platform::close_all_files();
    if (length > 0) return true;
    platform::delete_file(path);
    return false;
}

// The starter selection: false when the user leaves it with Esc.
bool copy_starter_descriptions() {
    auto& s = state::palettes();
    if (!pick_file("CDT", s.starter_path)) return false;
    platform::run_command("COPY " + s.starter_path + " " + s.description_path + " > NUL");
    return true;
}

}  // namespace

bool prepare_descriptions() {
    auto& s = state::palettes();
    const std::string& palette_path = state::shell().palette_path;
    s.description_path =
        palette_path.substr(0, palette_path.size() < 3 ? 0 : palette_path.size() - 3) + "CDT";
    if (!description_file_has_content(s.description_path) && !copy_starter_descriptions()) {
        return false;
    }
    platform::close_all_files();
    const platform::FileNumber file = platform::free_file_number();
    platform::open_input(s.description_path, file);
    for (std::string& description : s.colour_descriptions) {
        description = platform::read_text_line(file);
    }
    platform::close_all_files();
    return true;
}

void write_descriptions() {
    const auto& s = state::palettes();
    const platform::FileNumber file = platform::free_file_number();
    // The new file replaces the old one only once it is written whole.
    platform::open_replacing(s.description_path, file);
    for (const std::string& description : s.colour_descriptions) {
        platform::write_text(file, description + "\r\n");
    }
    platform::close_all_files();
}

}  // namespace files
