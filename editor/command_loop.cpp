// The editor's command loop and its key table: each key maps to one small named command.
#include "editor/command_loop.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "background/strip_view.hpp"
#include "editor/commands.hpp"
#include "editor/current_entry.hpp"
#include "editor/description_editor.hpp"
#include "editor/editor_info.hpp"
#include "editor/editor_pointer.hpp"
#include "editor/editor_screen.hpp"
#include "editor/palette_drop.hpp"
#include "editor/range_ops.hpp"
#include "editor/undo_history.hpp"
#include "editor/window_title.hpp"
#include "files/dropped_file.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

namespace key = platform::key;
using platform::KeyCode;

// The description line shows one row of 40 cells; a longer description (only from a file written
// by other means) shows its first 40 characters, so the screen above is never disturbed.
constexpr std::size_t kDescriptionColumns = 40;

enum class After { NextCycle, LeaveEditor };
// Whether a change of working_palette the command makes becomes an undo step (not for the undo
// and redo commands themselves).
enum class History { Records, Moves };

struct KeyCommand {
    KeyCode key = 0;
    void (*command)() = nullptr;
    After after = After::NextCycle;
    History history = History::Records;
};

void nothing() {}
void mark_spread() {
    set_mark(Spread);
}
void mark_exchange() {
    set_mark(Exchange);
}
void mark_copy() {
    set_mark(Copy);
}

constexpr std::array kKeyTable{
    KeyCommand{key::Ins, edit_colour_description},
    KeyCommand{key::PgUp, lighten_colour},
    KeyCommand{key::PgDn, darken_colour},
    KeyCommand{key::Up, cursor_up},
    KeyCommand{key::Down, cursor_down},
    KeyCommand{key::Left, cursor_left},
    KeyCommand{key::Right, cursor_right},
    KeyCommand{'r', decrease_red},
    KeyCommand{'g', decrease_green},
    KeyCommand{'b', decrease_blue},
    KeyCommand{'R', increase_red},
    KeyCommand{'G', increase_green},
    KeyCommand{'B', increase_blue},
    KeyCommand{key::F1, show_help},
    KeyCommand{key::F2, toggle_cursor},
    KeyCommand{key::F3, load_background_command},
    KeyCommand{key::F4, preview_command},
    KeyCommand{key::F5, clear_graphics},
    KeyCommand{key::F6, print_palette_command},
    KeyCommand{key::F7, restore_palette},
    KeyCommand{key::F8, flash_current_colour},
    KeyCommand{key::F9, background::strip_left},
    KeyCommand{key::F10, background::strip_right},
    KeyCommand{key::Esc, nothing, After::LeaveEditor},
    KeyCommand{'S', mark_spread},
    KeyCommand{'s', mark_spread},
    KeyCommand{'X', mark_exchange},
    KeyCommand{'x', mark_exchange},
    KeyCommand{'C', mark_copy},
    KeyCommand{'c', mark_copy},
    KeyCommand{key::Enter, apply_range_operation},
    KeyCommand{kUndoKey, undo_palette_change, After::NextCycle, History::Moves},
    KeyCommand{kRedoKey, redo_palette_change, After::NextCycle, History::Moves},
    KeyCommand{files::kDropKey, load_dropped_palette},
};

// Keys without an entry do nothing.
const KeyCommand& command_for(KeyCode code) {
    static constexpr KeyCommand kNoCommand{0, nothing};
    const auto* found = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                                     [code](const KeyCommand& c) { return c.key == code; });
    return found == kKeyTable.end() ? kNoCommand : *found;
}

void show_description() {
    clear_description_line();
    platform::move_text_cursor(25, 1);
    const std::string& text =
        state::palettes()
            .colour_descriptions[static_cast<std::size_t>(state::editor().current_index)];
    platform::write_text(std::string_view(text).substr(0, kDescriptionColumns));
}

}  // namespace

void editor_command_loop() {
    auto& palette = state::palettes().working_palette;
    draw_editor_frame();
    show_palette_title();
    std::deque<KeyCode> pointer_keys;  // keys a click or the wheel stands for, not yet run
    for (;;) {
        load_current_levels();
        draw_info_panel();
        show_description();
        show_entry_info();
        const KeyCommand& command = command_for(state::read_key(pointer_keys, editor_pointer_keys));
        if (command.after == After::LeaveEditor) return;
        const platform::PaletteImage before = palette;
        command.command();
        if (command.history == History::Records) record_palette_step(before, palette);
        draw_info_panel();
        show_palette_title();
    }
}

}  // namespace editor
