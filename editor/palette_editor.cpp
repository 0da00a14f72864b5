// Entering and leaving the palette editor: its screen, the command loop, the save question.
#include "editor/palette_editor.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

#include "editor/command_loop.hpp"
#include "editor/current_entry.hpp"
#include "editor/editor_info.hpp"
#include "editor/editor_screen.hpp"
#include "editor/grid.hpp"
#include "editor/window_title.hpp"
#include "files/palette_file.hpp"
#include "platform/dos/machine.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/pc/notice.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

constexpr std::uint8_t kBlank = ' ';

// While the editor runs, closing the window means Esc, so the save question is always asked.
class CloseActsAsEsc {
  public:
    CloseActsAsEsc() { platform::machine().host.set_close_acts_as_esc(true); }
    ~CloseActsAsEsc() { platform::machine().host.set_close_acts_as_esc(false); }
    CloseActsAsEsc(const CloseActsAsEsc&) = delete;
    CloseActsAsEsc& operator=(const CloseActsAsEsc&) = delete;
};

// A reply beginning with Y (either case) saves.
void ask_to_save_palette() {
    clear_strip_area();
    platform::move_text_cursor(22, 3);
    show_save_info();
    std::string answer = platform::read_line("SAVE PALETTE Y/N ");
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!answer.empty() && answer.front() == 'Y') {
        files::write_palette_file(state::shell().palette_path);
        platform::notice("Saved " + state::shell().palette_path);
    }
}

}  // namespace

void enter_palette_editor() {
    auto& s = state::palettes();
    const CloseActsAsEsc close_guard;
    platform::set_screen_mode(platform::mode::Graphics320x200x256);
    platform::clear_screen();
    s.working_palette.fill(kBlank);
    files::read_palette_file(state::shell().palette_path);
    s.saved_palette = s.working_palette;
    apply_palette();
    platform::move_text_cursor(1, 1);
    draw_grid();
    editor_command_loop();
    ask_to_save_palette();
    clear_palette_title();
    platform::show_info_line({});
}

}  // namespace editor
