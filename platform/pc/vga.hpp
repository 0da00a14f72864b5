// The emulated VGA: display modes, display memory, the 256 colour registers, the text cursor and
// the drawing operations. Out-of-range arguments raise "Illegal function call".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

struct ModeInfo {
    int code;          // 0, 1, 11, 12 or 13
    int width_px;      // graphics width; 640 in text mode (80 cells of 8)
    int height_px;     // graphics height; 400 in text mode (25 cells of 16)
    int text_rows;     // 25 or 30
    int text_columns;  // 40 or 80
    int cell_height;   // 8 or 16 pixels; cells are 8 wide
    int colours;       // number of colour indices a pixel can take (16 in text mode)
    bool graphics;
};

// Mode table; raises "Illegal function call" for any other code.
const ModeInfo& mode_info(int code);

class Vga {
  public:
    Vga();  // starts in mode 0 with the default colours

    int mode() const { return info_->code; }
    const ModeInfo& info() const { return *info_; }

    void set_screen_mode(int code);
    void reset_palette();
    void clear_screen();
    void move_text_cursor(std::optional<int> row, std::optional<int> column);
    // Writes code page 437 bytes at the cursor, every byte as its glyph; with a line end the cursor
    // goes to column 1 of the next row, scrolling on the last row. Writing the last column leaves a
    // wrap pending, so the screen scrolls only when another character follows.
    void write_text(std::string_view cp437, bool line_end);
    void set_text_colour(int foreground, std::optional<int> background = std::nullopt);
    void draw_line(int x1, int y1, int x2, int y2, int colour);
    void draw_box(int x1, int y1, int x2, int y2, int colour);
    void fill_box(int x1, int y1, int x2, int y2, int colour);
    // Block: word 0 width in bits, word 1 rows, then the pixel bytes in the mode's layout.
    void put_image(int x, int y, std::span<const std::uint8_t> block);
    void set_colour_register(int index, int red, int green, int blue);

    // Display memory as the host and the dumps see it. Mode 13: 64,000 bytes, pixel (x, y) at
    // 320 y + x. Modes 11 and 12: 640 x 480 bytes, mode 1: 320 x 200 bytes, one colour index per
    // pixel. Mode 0: 4,000 bytes, character and attribute of each cell, row by row.
    std::span<std::uint8_t> memory() { return memory_; }
    std::span<const std::uint8_t> memory() const { return memory_; }
    // Colour registers, 256 x (red, green, blue) of 6-bit levels.
    const std::array<std::uint8_t, 768>& registers() const { return registers_; }

    // Text cursor, 1-based; a column of text_columns + 1 means a wrap is pending.
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }

    // Whether a screen shows this display (the default). Off for a PC that no one sees, whose
    // drawing then checks its arguments and moves the text cursor as ever but puts no pixel or
    // character into the memory: the program's procedures run there as they do on a screen, but
    // for the pictures of it.
    void set_shown(bool shown) { shown_ = shown; }
    bool shown() const { return shown_; }

    // Changes whenever memory or registers may have changed; hosts present a frame when it moves.
    std::uint64_t generation() const { return generation_; }
    // Direct writes to memory() must call this so the next frame shows them.
    void touch() { ++generation_; }

  private:
    void put_pixel(int x, int y, int colour);
    std::uint8_t text_attribute() const;  // attribute byte of the current text colours
    void put_character(std::uint8_t code);
    void draw_character(std::uint8_t code);  // at the cursor
    void next_line();
    void scroll_up();

    const ModeInfo* info_;
    std::vector<std::uint8_t> memory_;
    std::array<std::uint8_t, 768> registers_{};
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    std::uint64_t generation_ = 0;
    bool shown_ = true;
};

// Default colour registers of a mode (mode 13: the standard VGA 256-colour table).
std::array<std::uint8_t, 768> default_registers(int mode);

}  // namespace platform
