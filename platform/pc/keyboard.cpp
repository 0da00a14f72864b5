// The keyboard services of the running machine: poll_key, read_key, wait_key_or_time and
// read_line. Every wait blocks in the host, never spinning.
#include "platform/pc/keyboard.hpp"

#include <optional>

#include "platform/pc/pc.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/timer.hpp"

namespace platform {

namespace {

KeyCode code_of(const std::string& key) {
    if (key.empty()) return 0;
    const auto first = static_cast<unsigned char>(key[0]);
    if (first != 0 || key.size() < 2) return first;
    return 256 + static_cast<unsigned char>(key[1]);
}

// The longest line read_line takes, as the PC's line input does.
constexpr std::size_t kMaxLineLength = 255;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Applies the input rules to a typed line: leading blanks and tabs skipped, a leading double
// quote encloses the text, trailing blanks dropped. Nothing when the line must be typed again (a
// comma outside quotes, or text after the closing quote).
std::optional<std::string> parse_input_line(const std::string& typed) {
    std::size_t pos = 0;
    while (pos < typed.size() && is_blank(typed[pos])) ++pos;
    if (pos < typed.size() && typed[pos] == '"') {
        const std::size_t close = typed.find('"', pos + 1);
        if (close == std::string::npos) return typed.substr(pos + 1);  // open quote to line end
        std::size_t rest = close + 1;
        while (rest < typed.size() && is_blank(typed[rest])) ++rest;
        if (rest != typed.size()) return std::nullopt;
        return typed.substr(pos + 1, close - pos - 1);
    }
    std::string text = typed.substr(pos);
    if (text.find(',') != std::string::npos) return std::nullopt;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Moves the cursor one cell back over the typed text, across a row break if need be.
void erase_last_cell() {
    const Vga& vga = pc().vga;
    int row = vga.cursor_row();
    int column = vga.cursor_column() - 1;
    if (column < 1) {
        if (row <= 1) return;
        --row;
        column = vga.info().text_columns;
    }
    move_text_cursor(row, column);
    write_text(" ");
    move_text_cursor(row, column);
}

// Reads keys up to Enter, echoing what is typed.
std::string type_line() {
    std::string typed;
    for (;;) {
        const KeyCode key = read_key();
        if (key == key::Enter) return typed;
        if (key == key::Backspace) {
            if (!typed.empty()) {
                typed.pop_back();
                erase_last_cell();
            }
            continue;
        }
        const bool character = key == key::Tab || (key >= 32 && key < 256 && key != 127);
        if (!character || typed.size() >= kMaxLineLength) continue;  // extended and control keys
        typed.push_back(static_cast<char>(key));
        write_text(key == key::Tab ? std::string(" ") : std::string(1, static_cast<char>(key)));
    }
}

}  // namespace

std::string poll_key() {
    Pc& m = pc();
    m.host.pump(m.vga, m.keyboard);
    return m.keyboard.poll();
}

KeyCode read_key() {
    Pc& m = pc();
    m.host.pump(m.vga, m.keyboard);
    for (;;) {
        const std::string key = m.keyboard.poll();
        if (!key.empty()) return code_of(key);
        m.keyboard.clear();  // only pointer events were waiting; this screen ignores them
        m.host.wait(m.vga, m.keyboard, std::nullopt);
    }
}

KeyCode read_key_or_pointer(std::deque<KeyCode>& pending, const PointerKeys& translate) {
    Pc& m = pc();
    m.host.pump(m.vga, m.keyboard);
    for (;;) {
        if (!pending.empty()) {
            const KeyCode key = pending.front();
            pending.pop_front();
            return key;
        }
        if (const auto event = m.keyboard.poll_pointer()) {
            // A position on a picture of another mode (the screen changed after the click) means
            // nothing here.
            if (event->mode == m.vga.mode()) {
                for (const KeyCode key : translate(*event)) pending.push_back(key);
            }
            continue;
        }
        const std::string key = m.keyboard.poll();
        if (!key.empty()) return code_of(key);
        m.host.wait(m.vga, m.keyboard, std::nullopt);
    }
}

void wait_key_or_time(int seconds) {
    require(seconds >= 0);
    Pc& m = pc();
    // A key that arrived before the wait began counts as already waiting.
    m.host.pump(m.vga, m.keyboard);
    const std::uint64_t presses_at_start = m.keyboard.presses();
    std::optional<std::uint64_t> deadline;
    if (seconds > 0) {
        deadline = m.host.ticks() + static_cast<std::uint64_t>(seconds) * kTicksPerProgramSecond;
    }
    while (m.keyboard.presses() == presses_at_start) {
        if (deadline && m.host.ticks() >= *deadline) return;
        m.host.wait(m.vga, m.keyboard, deadline);
    }
}

std::string read_line(const std::string& prompt) {
    for (;;) {
        write_text(prompt + "? ");
        const std::string typed = type_line();
        write_text("", true);
        if (auto answer = parse_input_line(typed)) return *answer;
        write_text("Redo from start", true);
    }
}

}  // namespace platform
