// The three tasks of the menu. Each picks its file with the selector; Esc there skips the task.
#include "shell/tasks.hpp"

#include "background/export.hpp"
#include "background/import.hpp"
#include "editor/palette_editor.hpp"
#include "files/descriptions.hpp"
#include "files/file_selector.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace shell {

namespace {

void palette_editor_task() {
    if (!files::pick_file("PRC", state::shell().palette_path)) return;
    if (!files::prepare_descriptions()) return;
    editor::enter_palette_editor();
}

void import_task() {
    if (files::pick_file("PCX", state::shell().import_path)) background::import_background();
}

void export_task() {
    if (files::pick_file("PRC", state::shell().export_palette_path))
        background::export_background();
}

}  // namespace

void run_task() {
    platform::set_screen_mode(platform::mode::Text);
    platform::clear_screen();
    switch (state::shell().menu_choice) {
        case 0:
            palette_editor_task();
            break;
        case 1:
            import_task();
            break;
        case 2:
            export_task();
            break;
        default:
            break;
    }
    end_task();
}

void end_task() {
    platform::close_all_files();
    // Back to where the program was started, wherever the selector left the current directory.
    platform::run_command("cd " + state::shell().start_dir);
}

}  // namespace shell
