// The palette printout: title with date and time, header, rule, five entries to a line, entry 255
// alone and a form feed, sent to the printer device "LPT1:".
#include "editor/printout.hpp"

#include <cstddef>
#include <string>

#include "platform/dos/machine.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

const std::string kLineEnd = "\r\n";
constexpr char kFormFeed = 12;
constexpr int kEntriesPerLine = 5;
constexpr int kTableLines = 51;  // entries 0..254; entry 255 follows alone

// `value` right-aligned with leading blanks in `width` characters.
std::string right_aligned(int value, std::size_t width) {
    const std::string digits = std::to_string(value);
    return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

std::string two_digits(int value) {
    const std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

// MM-DD-YYYY HH:MM:SS
std::string date_and_time(const platform::DateTime& now) {
    std::string year = std::to_string(now.year);
    if (year.size() < 4) year = std::string(4 - year.size(), '0') + year;
    return two_digits(now.month) + "-" + two_digits(now.day) + "-" + year + " " +
           two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second);
}

}  // namespace

std::string palette_entry_text(int n) {
    const auto& palette = state::palettes().working_palette;
    const std::size_t at = 3 * static_cast<std::size_t>(n);
    return right_aligned(n, 4) + " |" + right_aligned(palette[at], 3) +
           right_aligned(palette[at + 1], 3) + right_aligned(palette[at + 2], 3) + "|";
}

void print_palette_entry(platform::FileNumber printer, int n) {
    platform::write_text(printer, palette_entry_text(n));
}

void print_palette() {
    // The device layer never breaks a line by itself (line width 255), so the path may be of any
    // length.
    const platform::FileNumber printer = platform::free_file_number();
    platform::open_device("LPT1:", printer);
    const std::string title = "Palette for " + state::shell().palette_path + " " +
                              date_and_time(platform::machine().clock()) + kLineEnd;
    platform::write_text(printer, title);
    std::string header;
    for (int i = 0; i < kEntriesPerLine; ++i) header += "   #    r  g  b ";
    platform::write_text(printer, header + kLineEnd);
    platform::write_text(printer, std::string(80, '-') + kLineEnd);
    for (int r = 0; r < kTableLines; ++r) {
        for (int c = 0; c < kEntriesPerLine; ++c)
            print_palette_entry(printer, kEntriesPerLine * r + c);
        platform::write_text(printer, kLineEnd);
    }
    print_palette_entry(printer, 255);
    platform::write_text(printer, std::string(1, kFormFeed));
    platform::close_file(printer);
}

}  // namespace editor
