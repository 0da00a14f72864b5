// The window title of the editor, from palette_path and the palettes' difference.
#include "editor/window_title.hpp"

#include <string>

#include "platform/pc/notice.hpp"
#include "shell/program_state.hpp"

namespace editor {

void show_palette_title() {
    const auto& s = shell::state();
    const std::string& path = s.palette_path;
    const std::size_t slash = path.find_last_of("\\:");
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    if (s.working_palette != s.saved_palette) title += " *";
    platform::set_window_title(title);
}

void clear_palette_title() {
    platform::set_window_title("");
}

}  // namespace editor
