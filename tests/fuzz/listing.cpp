// Fuzz target: the file selector's reading of a directory listing. The input is the listing file
// (its first byte picks the wanted extension); it is read line by line through the file services
// as the selector reads it, every line goes through the selector's line reader, and the entries and
// the title are drawn on the selector's screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "files/file_selector.hpp"
#include "files/listing_reader.hpp"
#include "files/selector_layout.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"
#include "tests/fuzz/support/fuzz_pc.hpp"

namespace {

constexpr const char* kExtensions[] = {"PRC", "PCX", "CDT", "DZV"};

void check(const files::ListingLine& line) {
    // A listed path gets its backslash unless it is 3 characters long, as "C:\\" is.
    if (line.directory_path && line.directory_path->size() != 3 &&
        line.directory_path->back() != '\\') {
        std::abort();
    }
    // Name, dot, extension columns and blanks cut to 12, then the marker: 17 characters, or 16
    // for a line with no name and a 3-column extension.
    const auto& entry = line.directory_entry;
    if (entry &&
        (entry->size() < 16 || entry->size() > 17 || entry->substr(entry->size() - 5) != "<DIR>")) {
        std::abort();
    }
    if (line.file_entry && line.file_entry->size() > 12) std::abort();
}

void add_entry(const std::string& entry) {
    const int slot = state::selector().entry_count < 80 ? state::selector().entry_count : 80;
    state::selector().file_list[static_cast<std::size_t>(slot)] = entry;
    state::selector().entry_count = static_cast<std::int16_t>(slot + 1 > 80 ? 80 : slot + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzing::FuzzPc& pc = fuzzing::FuzzPc::get();
    pc.begin_input();
    pc.write_file("LISTING", std::span(data + 1, size - 1));
    state::selector().wanted_extension = kExtensions[data[0] % 4];
    state::selector().current_dir_path = "C:\\";
    fuzzing::run_program([&] {
        const platform::FileNumber file = platform::free_file_number();
        platform::open_input("C:\\LISTING", file);
        state::selector().entry_count = 2;
        while (!platform::at_end(file)) {
            const files::ListingLine line = files::read_listing_line(
                platform::read_text_line(file), state::selector().wanted_extension);
            check(line);
            if (line.directory_path) state::selector().current_dir_path = *line.directory_path;
            if (line.file_entry) add_entry(*line.file_entry);
            if (line.directory_entry) add_entry(*line.directory_entry);
        }
        platform::close_file(file);
        files::draw_selector_frame();
        platform::set_text_colour(7, 0);
        for (int i = 0; i < state::selector().entry_count; ++i) {
            const files::TextPosition at = files::entry_position(i);
            platform::move_text_cursor(at.row, at.column);
            platform::write_text(state::selector().file_list[static_cast<std::size_t>(i)]);
        }
    });
    return 0;
}
