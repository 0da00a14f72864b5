// The level keys: R G B and r g b step one level with a wrap, PgUp and PgDn step all three.
#include <cstdint>

#include "editor/commands.hpp"
#include "editor/current_entry.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

constexpr std::int16_t kTopLevel = 63;

// A level above 63 (read from a file) also wraps to 0.
void increase(std::int16_t state::EditorState::*level) {
    auto& e = state::editor();
    e.*level = static_cast<std::int16_t>(e.*level + 1);
    if (e.*level > kTopLevel) e.*level = 0;
    apply_entry();
}

void decrease(std::int16_t state::EditorState::*level) {
    auto& e = state::editor();
    e.*level = static_cast<std::int16_t>(e.*level - 1);
    if (e.*level < 0) e.*level = kTopLevel;
    apply_entry();
}

void step_all(int step) {
    auto& e = state::editor();
    e.red = static_cast<std::int16_t>(e.red + step);
    e.green = static_cast<std::int16_t>(e.green + step);
    e.blue = static_cast<std::int16_t>(e.blue + step);
    apply_entry();
}

}  // namespace

void increase_red() {
    increase(&state::EditorState::red);
}
void increase_green() {
    increase(&state::EditorState::green);
}
void increase_blue() {
    increase(&state::EditorState::blue);
}
void decrease_red() {
    decrease(&state::EditorState::red);
}
void decrease_green() {
    decrease(&state::EditorState::green);
}
void decrease_blue() {
    decrease(&state::EditorState::blue);
}

void lighten_colour() {
    const auto& e = state::editor();
    if (e.red < kTopLevel && e.green < kTopLevel && e.blue < kTopLevel) step_all(1);
}

void darken_colour() {
    const auto& e = state::editor();
    if (e.red > 0 && e.green > 0 && e.blue > 0) step_all(-1);
}

}  // namespace editor
