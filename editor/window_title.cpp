// The window title of the editor, from palette_path and the palettes' difference.
#include "editor/window_title.hpp"

#include <string>

#include "platform/pc/notice.hpp"
#include "state/program_state.hpp"

namespace editor {

void show_palette_title() {
    const auto& palettes = state::palettes();
    const std::string& path = state::shell().palette_path;
    const std::size_t slash = path.find_last_of("\\:");
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    if (palettes.working_palette != palettes.saved_palette) title += " *";
    platform::set_window_title(title);
}

void clear_palette_title() {
    platform::set_window_title("");
}

}  // namespace editor
