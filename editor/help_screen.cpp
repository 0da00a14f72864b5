// F1: the help panel over the editing screen until a key is pressed, then the screen put back.
#include <array>

#include "editor/command_loop.hpp"
#include "editor/editor_info.hpp"
#include "editor/editor_screen.hpp"
#include "editor/screen_save.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/pc/screen.hpp"

namespace editor {

namespace {

struct HelpLine {
    int row = 0;
    const char* text = "";
};

constexpr int kHelpColumn = 17;

constexpr std::array kHelpLines{
    HelpLine{2, "F1   Help"},
    HelpLine{3, "F2   Cursor off"},
    HelpLine{4, "F3   Load background"},
    HelpLine{5, "F4   Load PCX"},
    HelpLine{6, "F5   Clear graphics"},
    HelpLine{7, "F6   Print palette"},
    HelpLine{8, "F7   Restore palette"},
    HelpLine{9, "F8   Show pixels"},
    HelpLine{10, "F9   Background left"},
    HelpLine{11, "F10  Background right"},
    HelpLine{12, "RGB  Increase RGB"},
    HelpLine{13, "rgb  Decrease RGB"},
    HelpLine{14, "csx  Copy-Spread-Xchg"},
    HelpLine{15, "PgUp Lighten color"},
    HelpLine{16, "PgDn Darken color"},
    HelpLine{17, "ESC  Quit"},
    HelpLine{18, "INS  Edit color desc."},
    HelpLine{21, "Press any key"},
};

}  // namespace

void show_help() {
    save_screen();
    clear_side_area();
    clear_strip_area();
    // The right box loses its lower edge so the panel reaches down to the strip area's foot.
    platform::draw_line(116, 143, 318, 143, 0);
    platform::draw_line(116, 143, 116, 190, 15);
    for (const HelpLine& line : kHelpLines) {
        platform::move_text_cursor(line.row, kHelpColumn);
        platform::write_text(line.text, true);
    }
    show_help_info();
    platform::wait_key_or_time(0);
    platform::poll_key();  // the key that ended the help is dropped
    restore_screen();
}

}  // namespace editor
