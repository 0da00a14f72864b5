// The file selector's state: the listed entries, the wanted extension, the highlight, the
// directory last listed and the chosen name, and an entry to highlight at the next listing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace state {

struct SelectorState {
    std::array<std::string, 81> file_list{};  // FileList
    std::string wanted_extension;
    std::int16_t entry_count = 0;
    std::int16_t selected_index = 0;
    std::string current_dir_path;
    std::string chosen_name;
    std::string highlight_name;  // the next listing highlights this entry (once), if listed
};

}  // namespace state
