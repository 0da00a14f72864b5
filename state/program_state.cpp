// The one instance of the program's state, its owners' records and the key reader that keeps the
// last key.
#include "state/program_state.hpp"

#include <memory>

#include "platform/pc/keyboard.hpp"

namespace state {

namespace {
// Made on first use, so that a run that never starts the program (--version, a batch
// command) does not pay for it. Each thread's own, as the machine the program runs on is: the
// batch commands run the program's procedures on several threads at once.
thread_local std::unique_ptr<ProgramState> current;
}  // namespace

ProgramState& program() {
    if (!current) current = std::make_unique<ProgramState>();
    return *current;
}

void reset_state() {
    current = std::make_unique<ProgramState>();
}

ShellState& shell() {
    return program().shell;
}
SelectorState& selector() {
    return program().selector;
}
PaletteState& palettes() {
    return program().palettes;
}
EditorState& editor() {
    return program().editor;
}
UndoState& undo() {
    return program().undo;
}
ScreenSaveState& screen_save() {
    return program().screen_save;
}
BackgroundState& background() {
    return program().background;
}
PcxReaderState& pcx() {
    return program().pcx;
}

platform::KeyCode read_key() {
    const platform::KeyCode key = platform::read_key();
    program().shell.last_key = key;
    return key;
}

platform::KeyCode read_key(std::deque<platform::KeyCode>& pending,
                           const platform::PointerKeys& translate) {
    const platform::KeyCode key = platform::read_key_or_pointer(pending, translate);
    program().shell.last_key = key;
    return key;
}

platform::KeyCode last_key() {
    return program().shell.last_key;
}

void clear_last_key() {
    program().shell.last_key = 0;
}

}  // namespace state
