// The editor's state: its record (current entry, its levels, the grid cursor and the range mark;
// all fields 16-bit signed, zero when the editor is entered) and what the screen save keeps aside
// around the help screen and the file dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/types.hpp"

namespace state {

enum MarkKind : std::int16_t { NoMark = 0, Spread = 1, Exchange = 2, Copy = 3 };

struct EditorState {
    std::int16_t current_index = 0;
    std::int16_t red = 0, green = 0, blue = 0;
    std::int16_t grid_column = 0, grid_row = 0;
    std::int16_t cursor_colour = 0;
    std::int16_t cursor_off = 0;
    std::int16_t mark_kind = NoMark;
    std::int16_t mark_index = 0;
    std::int16_t mark_red = 0, mark_green = 0, mark_blue = 0;
};

// The editor's undo history: each step is the bytes of working_palette one command changed.
struct PaletteStepByte {
    std::uint16_t offset = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
};
using PaletteStep = std::vector<PaletteStepByte>;

struct UndoState {
    std::vector<PaletteStep> undo_steps;
    std::vector<PaletteStep> redo_steps;
};

struct ScreenSaveState {
    platform::PaletteImage kept_palette{};
    std::string screen_save_path;
};

}  // namespace state
