// The display services of the running machine as the program calls them: plain procedures over
// the one emulated VGA (see vga.hpp for what each does).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/pc/info_line.hpp"

namespace platform {

void set_screen_mode(int code);
int screen_mode();
void reset_palette();
void clear_screen();
void move_text_cursor(std::optional<int> row, std::optional<int> column);
void write_text(std::string_view cp437, bool line_end = false);
void set_text_colour(int foreground, std::optional<int> background = std::nullopt);
void draw_line(int x1, int y1, int x2, int y2, int colour);
void draw_box(int x1, int y1, int x2, int y2, int colour);
void fill_box(int x1, int y1, int x2, int y2, int colour);
void put_image(int x, int y, std::span<const std::uint8_t> block);
void set_colour_register(int index, int red, int green, int blue);
// Byte access to the display memory of mode 13 (segment 0xA000); other modes raise
// "Illegal function call".
std::uint8_t peek_display(std::size_t offset);
void poke_display(std::size_t offset, std::uint8_t value);
std::span<std::uint8_t> display_memory();  // mode 13 only; call touch_display() after writes
void touch_display();
// Hands the information line to the host, which shows it outside the emulated screen (nothing
// when no machine is installed).
void show_info_line(const InfoLine& line);

}  // namespace platform
