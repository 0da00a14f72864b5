// Levels between the editor's state, the working palette and the colour registers.
#include "editor/current_entry.hpp"

#include <cstddef>
#include <cstdint>

#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

constexpr std::uint8_t kUnsetLevel = 255;  // read from some files; the editor shows it as 0

}  // namespace

void load_current_levels() {
    auto& e = state::editor();
    const auto& palette = state::palettes().working_palette;
    const std::size_t at = 3 * static_cast<std::size_t>(e.current_index);
    e.red = palette[at];
    e.green = palette[at + 1];
    e.blue = palette[at + 2];
}

void apply_entry() {
    auto& s = state::palettes();
    const auto& e = state::editor();
    const std::size_t at = 3 * static_cast<std::size_t>(e.current_index);
    // One byte each: only the low byte of a level is kept and sent.
    s.working_palette[at] = static_cast<std::uint8_t>(e.red);
    s.working_palette[at + 1] = static_cast<std::uint8_t>(e.green);
    s.working_palette[at + 2] = static_cast<std::uint8_t>(e.blue);
    platform::set_colour_register(e.current_index, e.red & 0xFF, e.green & 0xFF, e.blue & 0xFF);
}

void apply_palette() {
    auto& palette = state::palettes().working_palette;
    for (int i = 0; i < 256; ++i) {
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        for (std::size_t k = 0; k < 3; ++k) {
            if (palette[at + k] == kUnsetLevel) palette[at + k] = 0;
        }
        platform::set_colour_register(i, palette[at], palette[at + 1], palette[at + 2]);
    }
}

}  // namespace editor
