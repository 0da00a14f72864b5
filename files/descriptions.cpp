// The colour-description file: 256 text lines beside the palette file under the same name with
// the extension CDT. A missing or empty one is made from a starter file the user picks.
#include "files/descriptions.hpp"

#include <string>
#include <vector>

#include "files/file_selector.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/notice.hpp"
#include "state/program_state.hpp"

namespace files {

namespace {

constexpr const char* kShippedStarter = "STARTER.CDT";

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

// The components of a full DOS path ("C:\\A\\B" gives C:, A, B).
std::vector<std::string> dos_components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '\\') continue;
        if (at > start) parts.push_back(path.substr(start, at - start));
        start = at + 1;
    }
    return parts;
}

// `path` as the command interpreter may reach it from the current directory `here` (a full path
// ending in a backslash): relative when that is shorter, so the copy's command line stays within
// the interpreter's limit however deep the folders lie.
std::string reachable_from(const std::string& here, const std::string& path) {
    const std::vector<std::string> from = dos_components(here);
    const std::vector<std::string> to = dos_components(path);
    if (from.empty() || to.empty() || from.front() != to.front()) return path;  // another drive
    std::size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common]) ++common;
    std::string relative;
    for (std::size_t i = common; i < from.size(); ++i) relative += "..\\";
    for (std::size_t i = common; i < to.size(); ++i) {
        relative += to[i];
        if (i + 1 < to.size()) relative += '\\';
    }
    return relative.size() < path.size() ? relative : path;
}

// The starter selection lists the palette's folder; the starter the program comes with (on its
// data drive) is one key away, D, which no screen of the program uses otherwise: it lists drive
// D: with the starter highlighted, so that Enter takes it.
FolderOffer shipped_starter_offer() {
    FolderOffer offer;
    const std::string shipped = platform::program_data_path(kShippedStarter);
    if (!shipped.empty() && platform::file_exists(shipped)) {
        offer.folder = shipped.substr(0, shipped.rfind('\\') + 1);
        offer.highlighted = kShippedStarter;
        offer.key = 'D';
        offer.key_hint = "D lists vgapal's starter " + shipped;
        // Short enough for the notice box of every window size.
        offer.notice = "None here: D lists vgapal's " + shipped;
    } else {
        offer.notice = "None here: pick one elsewhere, or Esc skips";
    }
    return offer;
}

// The starter selection: false when the user leaves it with Esc.
bool copy_starter_descriptions() {
    auto& s = state::palettes();
    const FolderOffer offer = shipped_starter_offer();
    if (!pick_file_with_offer("CDT", s.starter_path, offer)) return false;
    // The selection leaves the current directory where the starter is.
    const std::string here = platform::current_directory();
    const std::string folder = here.back() == '\\' ? here : here + '\\';
    platform::run_command("COPY " + reachable_from(folder, s.starter_path) + " " +
                          reachable_from(folder, s.description_path) + " > NUL");
    // As after every action that writes a file; a copy that failed shows when the file is read.
    if (platform::file_exists(s.description_path)) platform::notice("Wrote " + s.description_path);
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
    s.description_file = platform::file_identity(file);
    for (std::string& description : s.colour_descriptions) {
        description = platform::read_text_line(file);
    }
    platform::close_all_files();
    return true;
}

void write_descriptions() {
    auto& s = state::palettes();
    const platform::FileNumber file = platform::free_file_number();
    // The new file replaces the old one only once it is written whole, and it replaces the file
    // the descriptions were read from, even where another has come to show under its name.
    platform::open_replacing(platform::path_of_file(s.description_path, s.description_file), file);
    for (const std::string& description : s.colour_descriptions) {
        platform::write_text(file, description + "\r\n");
    }
    s.description_file = platform::file_identity(file);
    platform::close_all_files();
}

}  // namespace files
