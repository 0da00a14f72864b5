// The one instance of the program's state and the key reader that keeps last_key.
#include "shell/program_state.hpp"

#include <memory>

#include "platform/pc/keyboard.hpp"

namespace shell {

namespace {
std::unique_ptr<ProgramState> current;
}

ProgramState& state() {
    if (!current) current = std::make_unique<ProgramState>();
    return *current;
}

void reset_state() {
    current = std::make_unique<ProgramState>();
}

KeyCode read_key() {
    const KeyCode key = platform::read_key();
    state().last_key = key;
    return key;
}

}  // namespace shell
