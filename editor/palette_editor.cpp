// The palette editor's screen: entering and leaving the editor, the fixed layout, the info panel,
// the grid cursor, and the routines that push palette levels into the colour registers.
#include "editor/palette_editor.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

#include "editor/command_loop.hpp"
#include "editor/number_field.hpp"
#include "editor/window_title.hpp"
#include "files/palette_file.hpp"
#include "platform/dos/machine.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/pc/notice.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

constexpr int kFrameColour = 15;
constexpr int kEraseColour = 0;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kUnsetLevel = 255;  // read from some files; the editor shows it as 0

// While the editor runs, closing the window means Esc, so the save question is always asked.
class CloseActsAsEsc {
  public:
    CloseActsAsEsc() { platform::machine().host.set_close_acts_as_esc(true); }
    ~CloseActsAsEsc() { platform::machine().host.set_close_acts_as_esc(false); }
    CloseActsAsEsc(const CloseActsAsEsc&) = delete;
    CloseActsAsEsc& operator=(const CloseActsAsEsc&) = delete;
};

// The swatch of entry 16 r + c in the grid.
void draw_swatch(int column, int row) {
    platform::fill_box(7 * column + 3, 7 * row + 3, 7 * column + 8, 7 * row + 8, 16 * row + column);
}

void write_level_line(int row, const char* label, int level) {
    platform::move_text_cursor(row, 2);
    platform::write_text(std::string(label) + number_field(level, 2), true);
}

// A reply beginning with Y (either case) saves.
void ask_to_save_palette() {
    clear_strip_area();
    platform::move_text_cursor(22, 3);
    std::string answer = platform::read_line("SAVE PALETTE Y/N ");
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!answer.empty() && answer.front() == 'Y') {
        files::write_palette_file(state::shell().palette_path);
        platform::notice("Saved " + state::shell().palette_path);
    }
}

}  // namespace

void enter_palette_editor() {
    auto& s = state::palettes();
    const CloseActsAsEsc close_guard;
    platform::set_screen_mode(platform::mode::Graphics320x200x256);
    platform::clear_screen();
    s.working_palette.fill(kBlank);
    files::read_palette_file(state::shell().palette_path);
    s.saved_palette = s.working_palette;
    apply_palette();
    platform::move_text_cursor(1, 1);
    for (int column = 0; column < 16; ++column) {
        for (int row = 0; row < 16; ++row) draw_swatch(column, row);
    }
    editor_command_loop();
    ask_to_save_palette();
    clear_palette_title();
}

void draw_editor_frame() {
    platform::draw_box(0, 0, 319, 191, kFrameColour);
    platform::draw_box(0, 0, 116, 116, kFrameColour);
    platform::draw_box(116, 0, 319, 143, kFrameColour);
    platform::move_text_cursor(8, 20);
    platform::write_text("Press F1 for help");
    auto& e = state::editor();
    e.current_index = 0;
    e.grid_column = 0;
    e.grid_row = 0;
    e.cursor_colour = kFrameColour;
    draw_grid_cursor();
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

void draw_info_panel() {
    const auto& e = state::editor();
    platform::move_text_cursor(16, 9);
    platform::write_text("c " + number_field(e.current_index, 3));
    write_level_line(16, "r  ", e.red);
    write_level_line(17, "g  ", e.green);
    write_level_line(18, "b  ", e.blue);
    const int previous = e.current_index == 0 ? 255 : e.current_index - 1;
    const int next = e.current_index == 255 ? 0 : e.current_index + 1;
    platform::fill_box(59, 129, 74, 140, previous);
    platform::fill_box(75, 129, 91, 140, e.current_index);
    platform::fill_box(92, 129, 107, 140, next);
    platform::draw_box(74, 128, 92, 141, kEraseColour);
}

void draw_grid_cursor() {
    const auto& s = state::palettes();
    auto& e = state::editor();
    const int c = e.grid_column;
    const int r = e.grid_row;
    platform::draw_box(7 * c + 2, 7 * r + 2, 7 * c + 9, 7 * r + 9, e.cursor_colour);
    const std::size_t at = 3 * static_cast<std::size_t>(e.current_index);
    e.red = s.working_palette[at];
    e.green = s.working_palette[at + 1];
    e.blue = s.working_palette[at + 2];
}

void clear_side_area() {
    platform::fill_box(117, 1, 318, 142, kEraseColour);
}

void clear_strip_area() {
    platform::fill_box(1, 144, 318, 190, kEraseColour);
}

void clear_description_line() {
    platform::fill_box(0, 192, 319, 199, kEraseColour);
}

}  // namespace editor
