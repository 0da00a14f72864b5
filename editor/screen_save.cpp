// Keeps the editing screen in a memory-image file and its palette in memory around the help
// screen and the file dialogs, and brings both back.
#include "editor/screen_save.hpp"

#include "editor/current_entry.hpp"
#include "files/file_selector.hpp"
#include "files/memory_image.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace editor {

void save_screen() {
    auto& s = state::screen_save();
    s.kept_palette = state::palettes().working_palette;
    // The program's own scratch folder: a user's file of this name is never touched, and the save
    // works where the current directory cannot be written. Fixed here, so a change of directory
    // in the file selector does not matter.
    s.screen_save_path = platform::scratch_path("VELKOR.VID");
    files::save_display_image(s.screen_save_path);
}

void restore_screen() {
    const auto& s = state::screen_save();
    platform::set_screen_mode(platform::mode::Graphics320x200x256);
    // The palette first, so the picture never shows in the default colours.
    state::palettes().working_palette = s.kept_palette;
    apply_palette();
    files::load_memory_image(s.screen_save_path);
    platform::delete_file(s.screen_save_path);
}

bool pick_file_with_screen_saved(const std::string& extension, std::string& path) {
    save_screen();
    const bool picked = files::pick_file(extension, path);
    restore_screen();
    return picked;
}

}  // namespace editor
