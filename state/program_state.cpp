// The one instance of the program's state, its owners' records and the key reader that keeps the
// last key.
#include "state/program_state.hpp"

#include <memory>

#include "platform/pc/keyboard.hpp"

namespace state {

namespace {
std::unique_ptr<ProgramState> current = std::make_unique<ProgramState>();
}

ProgramState& program() {
    return *current;
}

void reset_state() {
    current = std::make_unique<ProgramState>();
}

ShellState& shell() {
    return current->shell;
}
SelectorState& selector() {
    return current->selector;
}
PaletteState& palettes() {
    return current->palettes;
}
EditorState& editor() {
    return current->editor;
}
UndoState& undo() {
    return current->undo;
}
ScreenSaveState& screen_save() {
    return current->screen_save;
}
BackgroundState& background() {
    return current->background;
}
PcxReaderState& pcx() {
    return current->pcx;
}

platform::KeyCode read_key() {
    const platform::KeyCode key = platform::read_key();
    current->shell.last_key = key;
    return key;
}

platform::KeyCode read_key(std::deque<platform::KeyCode>& pending,
                           const platform::PointerKeys& translate) {
    const platform::KeyCode key = platform::read_key_or_pointer(pending, translate);
    current->shell.last_key = key;
    return key;
}

platform::KeyCode last_key() {
    return current->shell.last_key;
}

void clear_last_key() {
    current->shell.last_key = 0;
}

}  // namespace state
