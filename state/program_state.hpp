// The program's global state, in one place: every variable the program keeps from one start to
// the next restart, one record per owner. reset_state re-creates it whole; only files on disk and
// the emulated PC (mode, display, current directory) survive a restart. Each owner's code reaches
// its record through the accessor of the same name.
#pragma once

#include <deque>

#include "platform/pc/pointer.hpp"
#include "platform/pc/types.hpp"
#include "state/background_state.hpp"
#include "state/editor_state.hpp"
#include "state/palette_state.hpp"
#include "state/pcx_state.hpp"
#include "state/selector_state.hpp"
#include "state/shell_state.hpp"

namespace state {

struct ProgramState {
    ShellState shell;             // start-up, menu, tasks
    SelectorState selector;       // file selector
    PaletteState palettes;        // palettes and descriptions
    EditorState editor;           // editing screen
    UndoState undo;               // the editor's undo history
    ScreenSaveState screen_save;  // screen save around the editor's dialogs
    BackgroundState background;   // background buffer, strip, DZV, preview
    PcxReaderState pcx;           // PCX reader
};

// The state of the running program (the calling thread's).
ProgramState& program();
// Re-creates the state whole (the restart after every task).
void reset_state();

ShellState& shell();
SelectorState& selector();
PaletteState& palettes();
EditorState& editor();
UndoState& undo();
ScreenSaveState& screen_save();
BackgroundState& background();
PcxReaderState& pcx();

// read_key of the running machine, kept as the last key.
platform::KeyCode read_key();
// The same for a screen that takes the mouse (platform::read_key_or_pointer).
platform::KeyCode read_key(std::deque<platform::KeyCode>& pending,
                           const platform::PointerKeys& translate);
// The key read last (0 before the first, and after clear_last_key).
platform::KeyCode last_key();
void clear_last_key();

}  // namespace state
