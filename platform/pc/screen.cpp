// The display services of the program, forwarded to the VGA of the installed machine.
#include "platform/pc/screen.hpp"

#include <stdexcept>

#include "platform/pc/pc.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/types.hpp"

namespace platform {

namespace {

Vga& vga() {
    return pc().vga;
}

// Display memory of the 256-colour mode; the other modes have none at segment 0xA000 here.
std::span<std::uint8_t> mode13_memory() {
    require(vga().mode() == mode::Graphics320x200x256);
    return vga().memory();
}

}  // namespace

void set_screen_mode(int code) {
    vga().set_screen_mode(code);
}
int screen_mode() {
    return vga().mode();
}
void reset_palette() {
    vga().reset_palette();
}
void clear_screen() {
    vga().clear_screen();
}

void move_text_cursor(std::optional<int> row, std::optional<int> column) {
    vga().move_text_cursor(row, column);
}

void write_text(std::string_view cp437, bool line_end) {
    vga().write_text(cp437, line_end);
}

void set_text_colour(int foreground, std::optional<int> background) {
    vga().set_text_colour(foreground, background);
}

void draw_line(int x1, int y1, int x2, int y2, int colour) {
    vga().draw_line(x1, y1, x2, y2, colour);
}

void draw_box(int x1, int y1, int x2, int y2, int colour) {
    vga().draw_box(x1, y1, x2, y2, colour);
}

void fill_box(int x1, int y1, int x2, int y2, int colour) {
    vga().fill_box(x1, y1, x2, y2, colour);
}

void put_image(int x, int y, std::span<const std::uint8_t> block) {
    vga().put_image(x, y, block);
}

void set_colour_register(int index, int red, int green, int blue) {
    vga().set_colour_register(index, red, green, blue);
}

std::uint8_t peek_display(std::size_t offset) {
    const std::span<std::uint8_t> memory = mode13_memory();
    require(offset < memory.size());
    return memory[offset];
}

void poke_display(std::size_t offset, std::uint8_t value) {
    const std::span<std::uint8_t> memory = mode13_memory();
    require(offset < memory.size());
    memory[offset] = value;
    vga().touch();
}

std::span<std::uint8_t> display_memory() {
    return mode13_memory();
}

void show_info_line(const InfoLine& line) {
    Host* host = nullptr;
    try {
        host = &pc().host;
    } catch (const std::logic_error&) {
        return;  // no machine installed (a test of one device alone)
    }
    host->show_info_line(line);
}

void touch_display() {
    vga().touch();
}

}  // namespace platform
