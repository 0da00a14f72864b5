// The text-mode file selector: lists the current directory through the command interpreter,
// lets the user move a highlight over the entries and walks into directories until a file is
// chosen or Esc is pressed.
#include "files/file_selector.hpp"

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>
#include <string>

#include "files/dropped_file.hpp"
#include "files/listing_reader.hpp"
#include "files/selector_info.hpp"
#include "files/selector_layout.hpp"
#include "files/selector_pointer.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/notice.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace files {

namespace {

constexpr std::size_t kShownEntries = 80;  // entries 0..79; slot 80 takes the overflow
constexpr std::size_t kLongestTitle = 78;  // fits between the frame's corners

// The listing goes to the program's scratch folder, never into the user's directories.
std::string listing_path() {
    return platform::scratch_path("tplrs");
}

void write_at(TextPosition position, const std::string& text) {
    platform::move_text_cursor(position.row, position.column);
    platform::write_text(text);
}

void add_entry(std::string entry) {
    auto& s = state::selector();
    const auto slot = std::min<std::size_t>(static_cast<std::size_t>(s.entry_count), kShownEntries);
    s.file_list[slot] = std::move(entry);
    s.entry_count = static_cast<std::int16_t>(slot + 1);
}

// Steps 3 to 6 of a listing: the entries and the path of the current directory, or of
// `folder` (a full DOS path) when one is given. Whether a file of the wanted extension was listed.
bool read_listing(const std::string& folder = "") {
    auto& s = state::selector();
    const std::string path = listing_path();
    platform::run_command("dir  " + folder + (folder.empty() ? ">" : " >") + path);
    const platform::FileNumber file = platform::free_file_number();
    platform::open_input(path, file);
    state::clear_last_key();
    s.file_list[0] = "\\  (ROOT DIR)";
    s.file_list[1] = ".. (PREV DIR)";
    s.entry_count = 2;
    bool file_listed = false;
    while (!platform::at_end(file)) {
        const ListingLine line =
            read_listing_line(platform::read_text_line(file), s.wanted_extension);
        if (line.directory_path) s.current_dir_path = *line.directory_path;
        if (line.file_entry) {
            add_entry(*line.file_entry);
            file_listed = true;
        }
        if (line.directory_entry) add_entry(*line.directory_entry);
        if (s.entry_count > static_cast<std::int16_t>(kShownEntries)) {
            s.entry_count = static_cast<std::int16_t>(kShownEntries);
        }
    }
    platform::close_file(file);
    platform::run_command("del " + path);
    return file_listed;
}

// The shown entry that reads `entry`, or nothing.
std::optional<int> entry_index(const std::string& entry) {
    const auto& s = state::selector();
    for (int i = 2; i < s.entry_count; ++i) {
        if (s.file_list[static_cast<std::size_t>(i)] == entry) return i;
    }
    return std::nullopt;
}

// The listing of a browse, and the entry its highlight starts on: the offer's folder when its
// key was pressed, else the current directory (with the offer's notice on a first listing that
// holds no file of the wanted extension).
int list_entries(const FolderOffer* offer, bool offered_folder, bool first) {
    auto& s = state::selector();
    if (offered_folder) {
        read_listing(offer->folder);
        return entry_index(offer->highlighted).value_or(0);
    }
    const bool file_listed = read_listing();
    // The entry the listing was asked to highlight (a dropped file's), once.
    if (!s.highlight_name.empty()) {
        const std::string name = std::move(s.highlight_name);
        s.highlight_name.clear();
        if (const auto index = entry_index(name)) return *index;
    }
    if (!file_listed && offer != nullptr && first) platform::notice(offer->notice);
    const std::string start_file = platform::start_file_path();
    if (start_file.empty()) return 0;
    for (int i = 2; i < s.entry_count; ++i) {
        if (s.current_dir_path + s.file_list[static_cast<std::size_t>(i)] == start_file) {
            platform::start_file_shown();
            return i;
        }
    }
    return 0;
}

void draw_key_help() {
    platform::set_text_colour(7, 0);
    platform::move_text_cursor(24, 22);
    platform::write_text(std::string("Use \x1b\x1a\x18\x19 ARROWS - then press ENTER "));
}

void draw_entries() {
    const auto& s = state::selector();
    platform::set_text_colour(7, 0);
    for (int i = 0; i < s.entry_count; ++i) write_at(entry_position(i), s.file_list[i]);
}

// A file dropped on the list: its folder is listed next, with the file highlighted; a dropped
// folder is listed itself.
void go_to_dropped_file() {
    const std::string& dropped = state::shell().dropped_path;
    if (platform::change_directory(dropped)) return;
    const DosPathParts parts = split_dos_path(dropped);
    if (platform::change_directory(parts.directory)) state::selector().highlight_name = parts.name;
}

// Whether the offer has a folder to list and a key that lists it.
bool has_offer_key(const FolderOffer* offer) {
    return offer != nullptr && !offer->folder.empty() && offer->key != 0;
}

// Whether `key` is the key of an offer that has a folder to list (a letter in either case).
bool is_offer_key(const FolderOffer* offer, platform::KeyCode key) {
    const auto lower = [](platform::KeyCode k) {
        return k >= 'A' && k <= 'Z' ? static_cast<platform::KeyCode>(k + ('a' - 'A')) : k;
    };
    return has_offer_key(offer) && lower(key) == lower(offer->key);
}

void move_highlight(int first, const FolderOffer* offer) {
    auto& s = state::selector();
    s.selected_index = static_cast<std::int16_t>(first);
    std::deque<platform::KeyCode> pointer_keys;  // keys a click stands for, not yet taken
    const std::string key_hint = has_offer_key(offer) ? offer->key_hint : "";
    while (state::last_key() != platform::key::Enter && state::last_key() != platform::key::Esc &&
           state::last_key() != kDropKey && !is_offer_key(offer, state::last_key())) {
        const TextPosition position = entry_position(s.selected_index);
        const std::string& entry = s.file_list[s.selected_index];
        platform::set_text_colour(7, 4);
        write_at(position, entry);
        show_selector_info(s.selected_index, key_hint);
        const platform::KeyCode key = state::read_key(pointer_keys, selector_pointer_keys);
        platform::set_text_colour(3, 0);
        write_at(position, entry);
        s.selected_index =
            static_cast<std::int16_t>(move_selection(s.selected_index, s.entry_count, key));
    }
}

// One listing (the offer's folder, with `offered_folder`) and one pass of moving the highlight.
void browse(const FolderOffer* offer, bool offered_folder, bool first_listing) {
    auto& s = state::selector();
    platform::set_screen_mode(platform::mode::Text);
    std::transform(s.wanted_extension.begin(), s.wanted_extension.end(), s.wanted_extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const int first = list_entries(offer, offered_folder, first_listing);
    platform::set_text_colour(3, 0);
    platform::clear_screen();
    draw_selector_frame();
    if (s.wanted_extension == "CDT") {
        platform::move_text_cursor(22, 4);
        platform::write_text(" Please select a starter color description file ");
    }
    draw_key_help();
    draw_entries();
    move_highlight(first, offer);
}

void select(const FolderOffer* offer) {
    auto& s = state::selector();
    bool offered_folder = false;
    for (bool first = true;; first = false) {
        s.file_list.fill(std::string());
        browse(offer, offered_folder, first);
        offered_folder = false;
        if (state::last_key() == platform::key::Esc) return;
        if (state::last_key() == kDropKey) {
            go_to_dropped_file();
            continue;
        }
        if (is_offer_key(offer, state::last_key())) {
            offered_folder = true;
            continue;
        }
        const int selected = s.selected_index;
        if (selected == 0) {
            platform::run_command("cd\\");
        } else if (selected == 1) {
            if (s.current_dir_path.size() > 3) platform::run_command("CD ..");
        } else {
            const std::string& entry = s.file_list[static_cast<std::size_t>(selected)];
            if (entry.ends_with("<DIR>")) {
                platform::run_command("cd " + entry.substr(0, entry.size() - 5));
            } else {
                s.chosen_name = entry;
                return;
            }
        }
    }
}

bool pick(const std::string& extension, std::string& path, const FolderOffer* offer) {
    auto& s = state::selector();
    s.wanted_extension = extension;
    select(offer);
    path = s.current_dir_path + s.chosen_name;
    return state::last_key() != platform::key::Esc;
}

}  // namespace

void select_file() {
    select(nullptr);
}

bool pick_file(const std::string& extension, std::string& path) {
    return pick(extension, path, nullptr);
}

bool pick_file_with_offer(const std::string& extension, std::string& path,
                          const FolderOffer& offer) {
    return pick(extension, path, &offer);
}

void browse_directory() {
    browse(nullptr, false, true);
}

void draw_selector_frame() {
    const std::string line = "\xc9" + std::string(78, '\xcd') + "\xbb";
    platform::set_text_colour(12, 0);
    write_at({1, 1}, line);
    for (int row = 2; row <= 21; ++row) {
        write_at({row, 1}, "\xba");
        write_at({row, 80}, "\xba");
    }
    write_at({22, 1}, line);
    write_at({22, 1}, "\xc8");
    write_at({22, 80}, "\xbc");
    platform::set_text_colour(0, 3);
    // A path too long to centre shows its last characters from the first column.
    const std::string& path = state::selector().current_dir_path;
    const std::string title =
        path.size() > kLongestTitle ? path.substr(path.size() - kLongestTitle) : path;
    write_at({1, title_column(title.size())}, title);
}

}  // namespace files
