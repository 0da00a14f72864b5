// Ins: a 40-column line editor on the description line for the current colour's description; on
// leaving it the description is stored and the whole description file written again.
#include "editor/description_editor.hpp"

#include <cstddef>
#include <string>

#include "editor/editor_info.hpp"
#include "editor/undo_history.hpp"
#include "files/descriptions.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

namespace key = platform::key;
using platform::KeyCode;

constexpr int kWidth = 40;
constexpr int kRow = 25;
constexpr int kBarY = 199;  // bottom pixel row of the description line's cells

struct EditLine {
    std::string text;      // always kWidth characters
    int position = 1;      // 1..kWidth: the column the next typed character replaces
    std::string original;  // the text when Ins opened the line, for Ctrl+Z
};

std::size_t index_of(int position) {
    return static_cast<std::size_t>(position - 1);
}

void draw_position_bar(int position, int colour) {
    platform::draw_line(8 * (position - 1), kBarY, 8 * position - 1, kBarY, colour);
}

// Removes the character at the position; the rest moves left and a blank fills column 40.
void delete_at(EditLine& line) {
    line.text.erase(index_of(line.position), 1);
    line.text.push_back(' ');
}

// A blank goes in at the position and the last character drops off (at column 40 that blank
// simply replaces the last character).
void insert_at(EditLine& line) {
    line.text.insert(index_of(line.position), 1, ' ');
    line.text.resize(kWidth);
}

// Acts on one key; returns false when editing ends.
bool act_on_key(EditLine& line, KeyCode k) {
    switch (k) {
        case key::Enter:
        case key::Esc:
            return false;
        case key::Right:
            ++line.position;
            break;
        case key::Left:
            --line.position;
            break;
        case key::Ins:
            insert_at(line);
            break;
        case key::Del:
            delete_at(line);
            break;
        case key::Backspace:
            --line.position;
            if (line.position >= 1) delete_at(line);
            break;
        case key::Tab:
            line.position += 5;
            break;
        case key::Home:
            line.position = 1;
            break;
        case key::End:
            line.position = kWidth;
            break;
        case kUndoKey:
            line.text = line.original;
            break;
        default:
            if (k >= 32 && k <= 126) {
                line.text[index_of(line.position)] = static_cast<char>(k);
                ++line.position;
            }
            break;
    }
    return true;
}

void wrap_position(EditLine& line) {
    if (line.position > kWidth) line.position = 1;
    if (line.position < 1) line.position = kWidth;
}

std::string without_trailing_blanks(const std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

}  // namespace

void edit_colour_description() {
    std::string& description =
        state::palettes()
            .colour_descriptions[static_cast<std::size_t>(state::editor().current_index)];
    const std::string opened = (description + std::string(kWidth, ' ')).substr(0, kWidth);
    EditLine line{opened, 1, opened};
    show_description_info();
    bool editing = true;
    while (editing) {
        platform::move_text_cursor(kRow, 1);
        platform::write_text(line.text);
        draw_position_bar(line.position, 15);
        const KeyCode k = state::read_key();
        draw_position_bar(line.position, 0);
        editing = act_on_key(line, k);
        wrap_position(line);
    }
    description = without_trailing_blanks(line.text);
    files::write_descriptions();
}

}  // namespace editor
