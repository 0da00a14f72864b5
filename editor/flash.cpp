// F8: the current entry flashes white, black and its own colour, one second each, until a key.
#include <cstdint>
#include <string>

#include "editor/command_loop.hpp"
#include "editor/current_entry.hpp"
#include "platform/pc/keyboard.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

void show_levels(std::int16_t red, std::int16_t green, std::int16_t blue) {
    auto& e = state::editor();
    e.red = red;
    e.green = green;
    e.blue = blue;
    apply_entry();
    platform::wait_key_or_time(1);
}

}  // namespace

void flash_current_colour() {
    const auto& e = state::editor();
    const std::int16_t own_red = e.red;
    const std::int16_t own_green = e.green;
    const std::int16_t own_blue = e.blue;
    std::string taken_key;
    // A key pressed during a step cuts only that step short, so the cycle always ends on the
    // entry's own colour; the key itself is dropped.
    do {
        show_levels(63, 63, 63);
        show_levels(0, 0, 0);
        show_levels(own_red, own_green, own_blue);
        taken_key = platform::poll_key();
    } while (taken_key.empty());
}

}  // namespace editor
