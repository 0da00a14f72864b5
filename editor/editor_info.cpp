// The editor's information lines, from its state.
#include "editor/editor_info.hpp"

#include <array>
#include <cstdio>

#include "editor/grid.hpp"
#include "interchange/palette_levels.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

using platform::InfoLine;
using namespace platform::info_attribute;

constexpr int kSwatchCells = 3;

// "  background 1147 px": the entry's pixels in a set of counts; nothing while there are none.
void add_pixels(InfoLine& line, const char* what, const std::vector<std::int32_t>& counts,
                int entry) {
    // The size test does two jobs: a cleared or unfilled set of counts adds nothing to the line,
    // and the indexing below stays in range for entries 0 to 255. clear_graphics relies on this
    // when it clears the picture's counts.
    if (counts.size() != 256) return;
    line.add(std::string("  ") + what + " ", kLabel)
        .add(std::to_string(counts[static_cast<std::size_t>(entry)]) + " px", kValue);
}

// Any kind other than the three pending ones gives an empty string, which entry_info takes as the
// sign to leave the segment out.
std::string mark_text(const state::EditorState& e) {
    const std::string from = std::to_string(e.mark_index);
    switch (e.mark_kind) {
        case state::Copy:
            return "copy from " + from + ": move and press Enter";
        case state::Spread:
            return "spread from " + from + ": move and press Enter";
        case state::Exchange:
            return "exchange with " + from + ": move and press Enter";
        default:
            return {};
    }
}

}  // namespace

std::string hex_colour(int red, int green, int blue) {
    // The 8-bit colour palette get and the export write for these levels; a level above 63,
    // which the colour registers keep only its low 6 bits of, as the screen shows it.
    const auto wide = [](int level) {
        // The mask keeps the argument within 0..63 before the result is dereferenced. A level of
        // 70 becomes 70 & 63 = 6, so the hex colour is that of level 6 while entry_info still
        // prints 70 beside it.
        return *interchange::widen_level(static_cast<std::uint8_t>(level & 0x3F));
    };
    // Exactly seven characters, "#" and three pairs of hex digits, plus the terminating zero.
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02X%02X%02X", wide(red), wide(green), wide(blue));
    return text.data();
}

InfoLine entry_info() {
    const auto& e = state::editor();
    // The levels are read from the working palette, not from the red, green and blue of the editor
    // state, so a changed level shows here only once it is in the palette. Each entry takes three
    // consecutive elements: entry 255 starts at 765.
    const auto& palette = state::palettes().working_palette;
    const auto at = static_cast<std::size_t>(e.current_index) * 3;
    const int red = palette[at], green = palette[at + 1], blue = palette[at + 2];
    InfoLine line;
    line.add(" ").add_swatch(e.current_index, kSwatchCells);
    line.add(" entry ", kLabel).add(std::to_string(e.current_index), kValue);
    line.add("  r ", kLabel).add(std::to_string(red), kValue);
    line.add(" g ", kLabel).add(std::to_string(green), kValue);
    line.add(" b ", kLabel).add(std::to_string(blue), kValue);
    line.add("  ").add(hex_colour(red, green, blue), kValue);
    const auto& bg = state::background();
    add_pixels(line, "background", bg.background_entry_pixels, e.current_index);
    add_pixels(line, "picture", bg.preview_entry_pixels, e.current_index);
    const std::string mark = mark_text(e);
    if (!mark.empty()) line.add("  ").add(mark, kPending);
    line.add("   F1 help  Ctrl+Z undo  Ctrl+Y redo  click picks a colour", kKeys);
    // The window marks the marked swatch and the cursor (while it is drawn), whatever colours the
    // palette gives them.
    const auto box = [&](platform::ScreenBox::Kind kind, int entry) {
        // The box comes from the same geometry that draws the cursor. Entry 35 is column 3, row 2,
        // which gives x 23..30 and y 16..23.
        const GridBox b = outline_of(entry);
        line.boxes.push_back({kind, b.x1, b.y1, b.x2, b.y2});
    };
    // mark_index counts only while a mark is pending; without this test a box would appear around
    // whatever entry it last held. With the cursor on the marked entry both boxes are added, the
    // mark's first.
    if (e.mark_kind != state::NoMark) box(platform::ScreenBox::Kind::Mark, e.mark_index);
    if (e.cursor_colour != 0) box(platform::ScreenBox::Kind::Cursor, e.current_index);
    return line;
}

// The line is a snapshot built from the state at the time of the call, so it has to be shown again
// after the entry, its levels, the mark or the pixel counts change.
void show_entry_info() {
    platform::show_info_line(entry_info());
}

void show_help_info() {
    InfoLine line;
    line.add(" Also: ", kLabel)
        .add("Enter", kValue)
        .add(" carries out the C, S or X mark at the cursor  ", kLabel)
        .add("Ctrl+Z", kValue)
        .add(" undo  ", kLabel)
        .add("Ctrl+Y", kValue)
        .add(" redo  ", kLabel)
        .add("mouse", kValue)
        .add(": click the grid, the strip or the picture to pick; wheel over r g b", kLabel);
    platform::show_info_line(line);
}

void show_description_info() {
    InfoLine line;
    line.add(" Describing entry ", kLabel)
        .add(std::to_string(state::editor().current_index), kValue)
        .add(
            ":  type over the text  Ins/Del insert/delete  Enter or Esc stores it  Ctrl+Z "
            "puts the old text back",
            kLabel);
    platform::show_info_line(line);
}

void show_save_info() {
    InfoLine line;
    line.add(" Save the palette? ", kLabel)
        .add("y", kValue)
        .add(" and Enter writes it to the file; any other answer leaves it as it was", kLabel);
    platform::show_info_line(line);
}

}  // namespace editor
