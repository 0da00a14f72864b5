// F5 clear graphics and F7 restore palette.
#include "editor/commands.hpp"
#include "editor/current_entry.hpp"
#include "editor/editor_screen.hpp"
#include "state/program_state.hpp"

namespace editor {

void clear_graphics() {
    clear_side_area();
    clear_strip_area();
    state::background().preview_entry_pixels.clear();  // the picture is gone from the screen
}

void restore_palette() {
    auto& s = state::palettes();
    s.working_palette = s.saved_palette;
    apply_palette();
}

}  // namespace editor
