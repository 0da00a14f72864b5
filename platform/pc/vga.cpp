// The emulated VGA: mode table, display memory, colour registers, text output and drawing.
#include "platform/pc/vga.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/pc/font.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/types.hpp"

namespace platform {

namespace {

// For each row of glyph bits, the eight pixels it sets as 0xFF bytes (left pixel first), so a
// row of a character is drawn with a few word operations instead of eight tests.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kGlyphRowMasks = [] {
    std::array<std::array<std::uint8_t, 8>, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (unsigned x = 0; x < 8; ++x) masks[bits][x] = (bits & (0x80u >> x)) ? 0xFF : 0x00;
    }
    return masks;
}();

constexpr std::array<ModeInfo, 5> kModes{{
    {mode::Text, 640, 400, 25, 80, 16, 16, false},
    {mode::Graphics320x200x4, 320, 200, 25, 40, 8, 4, true},
    {mode::Graphics640x480x2, 640, 480, 30, 80, 16, 2, true},
    {mode::Graphics640x480x16, 640, 480, 30, 80, 16, 16, true},
    {mode::Graphics320x200x256, 320, 200, 25, 40, 8, 256, true},
}};

constexpr std::uint8_t kBlank = 32;
constexpr int kTextCellBytes = 2;

std::size_t memory_size(const ModeInfo& m) {
    if (!m.graphics) return static_cast<std::size_t>(m.text_rows * m.text_columns * kTextCellBytes);
    return static_cast<std::size_t>(m.width_px) * static_cast<std::size_t>(m.height_px);
}

// Text colour a mode starts with after a change.
int default_foreground(int code) {
    switch (code) {
        case mode::Graphics320x200x256:
        case mode::Graphics640x480x16:
            return 15;
        case mode::Graphics640x480x2:
            return 1;
        case mode::Graphics320x200x4:
            return 3;
        default:
            return 7;
    }
}

// Colour index taken modulo the mode's colour count (negative values wrap too).
int wrap_colour(int colour, int colours) {
    const int c = colour % colours;
    return c < 0 ? c + colours : c;
}

int read_word(std::span<const std::uint8_t> block, std::size_t at) {
    return block[at] | (block[at + 1] << 8);
}

}  // namespace

const ModeInfo& mode_info(int code) {
    for (const ModeInfo& m : kModes) {
        if (m.code == code) return m;
    }
    raise(ErrorCode::IllegalFunctionCall);
}

Vga::Vga()
    : info_(&mode_info(mode::Text)),
      memory_(memory_size(*info_)),
      registers_(default_registers(mode::Text)) {
    foreground_ = default_foreground(mode::Text);
    clear_screen();
}

void Vga::set_screen_mode(int code) {
    const ModeInfo& next = mode_info(code);
    if (next.code == info_->code) return;
    info_ = &next;
    memory_.assign(memory_size(next), 0);
    registers_ = default_registers(next.code);
    foreground_ = default_foreground(next.code);
    background_ = 0;
    clear_screen();
}

void Vga::reset_palette() {
    registers_ = default_registers(info_->code);
    touch();
}

std::uint8_t Vga::text_attribute() const {
    // Bit 7 blink (from foreground 16..31), bits 4-6 background, bits 0-3 foreground.
    return static_cast<std::uint8_t>(((foreground_ & 16) << 3) | ((background_ & 7) << 4) |
                                     (foreground_ & 15));
}

void Vga::clear_screen() {
    if (shown_ && info_->graphics) {
        std::fill(memory_.begin(), memory_.end(), static_cast<std::uint8_t>(background_));
    } else if (shown_) {
        const std::uint8_t attribute = text_attribute();
        for (std::size_t i = 0; i + 1 < memory_.size(); i += kTextCellBytes) {
            memory_[i] = kBlank;
            memory_[i + 1] = attribute;
        }
    }
    cursor_row_ = 1;
    cursor_column_ = 1;
    touch();
}

void Vga::move_text_cursor(std::optional<int> row, std::optional<int> column) {
    if (row) require(*row >= 1 && *row <= info_->text_rows);
    if (column) require(*column >= 1 && *column <= info_->text_columns);
    if (row) cursor_row_ = *row;
    if (column) cursor_column_ = *column;
}

void Vga::write_text(std::string_view cp437, bool line_end) {
    for (const char c : cp437) put_character(static_cast<std::uint8_t>(c));
    if (line_end) next_line();
    touch();
}

void Vga::set_text_colour(int foreground, std::optional<int> background) {
    if (info_->graphics) {
        require(foreground >= 0 && foreground < info_->colours);
        if (background) require(*background >= 0 && *background < info_->colours);
    } else {
        require(foreground >= 0 && foreground <= 31);
        if (background) require(*background >= 0 && *background <= 15);
    }
    foreground_ = foreground;
    if (background) background_ = *background;
}

void Vga::put_pixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= info_->width_px || y >= info_->height_px) return;
    memory_[static_cast<std::size_t>(y) * static_cast<std::size_t>(info_->width_px) +
            static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
}

void Vga::draw_line(int x1, int y1, int x2, int y2, int colour) {
    require(info_->graphics);
    const int c = wrap_colour(colour, info_->colours);
    const int width = info_->width_px;
    const int height = info_->height_px;
    // Both ends beyond the same edge: nothing of the line is on the screen.
    if (!shown_ || (x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= width && x2 >= width) ||
        (y1 >= height && y2 >= height)) {
        touch();
        return;
    }
    // Bresenham's line, written as "minor = round(i * minor_delta / steps)" so that only the
    // steps whose major coordinate lies on the screen are visited.
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = x_major ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minor_delta = x_major ? std::llabs(dy) : std::llabs(dx);
    const std::int64_t major_start = x_major ? x1 : y1;
    const std::int64_t minor_start = x_major ? y1 : x1;
    const int major_sign = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int minor_sign = (x_major ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t major_limit = x_major ? width : height;
    // Steps i with 0 <= major_start + major_sign * i < major_limit.
    std::int64_t first = 0;
    std::int64_t last = steps;
    if (major_sign > 0) {
        first = std::max<std::int64_t>(first, -major_start);
        last = std::min<std::int64_t>(last, major_limit - 1 - major_start);
    } else {
        first = std::max<std::int64_t>(first, major_start - (major_limit - 1));
        last = std::min<std::int64_t>(last, major_start);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        // 128-bit: with coordinates far off the screen the product passes 64 bits.
        const auto minor_offset = static_cast<std::int64_t>(
            steps == 0 ? 0 : (__int128{2} * i * minor_delta + steps) / (__int128{2} * steps));
        const std::int64_t major = major_start + major_sign * i;
        const std::int64_t minor = minor_start + minor_sign * minor_offset;
        const std::int64_t x = x_major ? major : minor;
        const std::int64_t y = x_major ? minor : major;
        if (x >= 0 && y >= 0 && x < width && y < height) {
            put_pixel(static_cast<int>(x), static_cast<int>(y), c);
        }
    }
    touch();
}

void Vga::draw_box(int x1, int y1, int x2, int y2, int colour) {
    require(info_->graphics);
    draw_line(x1, y1, x2, y1, colour);
    draw_line(x1, y2, x2, y2, colour);
    draw_line(x1, y1, x1, y2, colour);
    draw_line(x2, y1, x2, y2, colour);
}

void Vga::fill_box(int x1, int y1, int x2, int y2, int colour) {
    require(info_->graphics);
    const auto c = static_cast<std::uint8_t>(wrap_colour(colour, info_->colours));
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), info_->width_px - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), info_->height_px - 1);
    const auto width = static_cast<std::size_t>(info_->width_px);
    for (int y = top; y <= bottom && shown_; ++y) {
        const auto row = memory_.begin() + static_cast<std::ptrdiff_t>(y * width);
        if (left <= right) std::fill(row + left, row + right + 1, c);
    }
    touch();
}

void Vga::put_image(int x, int y, std::span<const std::uint8_t> block) {
    require(info_->graphics);
    require(block.size() >= 4);
    const int width_bits = read_word(block, 0);
    const int rows = read_word(block, 2);
    const int code = info_->code;
    // Mode 12 keeps four planes of one bit; the others pack a pixel's bits together.
    const int bits_per_pixel = code == mode::Graphics320x200x256 ? 8
                               : code == mode::Graphics320x200x4 ? 2
                                                                 : 1;
    const int width_px = width_bits / bits_per_pixel;
    require(x >= 0 && y >= 0 && std::int64_t{x} + width_px <= info_->width_px &&
            std::int64_t{y} + rows <= info_->height_px);
    const std::size_t plane_bytes = static_cast<std::size_t>((width_px * bits_per_pixel + 7) / 8);
    const std::size_t row_bytes = code == mode::Graphics320x200x256
                                      ? static_cast<std::size_t>(width_px)
                                  : code == mode::Graphics640x480x16 ? 4 * plane_bytes
                                                                     : plane_bytes;
    require(block.size() - 4 >= row_bytes * static_cast<std::size_t>(rows));
    const auto screen_width = static_cast<std::size_t>(info_->width_px);
    for (int r = 0; r < rows && shown_; ++r) {
        const std::uint8_t* src = block.data() + 4 + row_bytes * static_cast<std::size_t>(r);
        std::uint8_t* dst = memory_.data() + static_cast<std::size_t>(y + r) * screen_width +
                            static_cast<std::size_t>(x);
        for (int i = 0; i < width_px; ++i) {
            int value = 0;
            if (code == mode::Graphics320x200x256) {
                value = src[i];
            } else if (code == mode::Graphics640x480x16) {
                const int bit = 7 - (i % 8);
                for (int plane = 0; plane < 4; ++plane) {
                    const std::uint8_t byte = src[plane_bytes * static_cast<std::size_t>(plane) +
                                                  static_cast<std::size_t>(i / 8)];
                    value |= ((byte >> bit) & 1) << plane;
                }
            } else {
                const int bit_offset = i * bits_per_pixel;
                const int shift = 8 - bits_per_pixel - (bit_offset % 8);
                value = (src[bit_offset / 8] >> shift) & ((1 << bits_per_pixel) - 1);
            }
            dst[i] = static_cast<std::uint8_t>(dst[i] ^ value);
        }
    }
    touch();
}

void Vga::set_colour_register(int index, int red, int green, int blue) {
    require(index >= 0 && index <= 255);
    // Only the low byte of each level reaches the DAC, which keeps 6 bits of it.
    const auto at = static_cast<std::size_t>(index) * 3;
    registers_[at] = static_cast<std::uint8_t>(red & 63);
    registers_[at + 1] = static_cast<std::uint8_t>(green & 63);
    registers_[at + 2] = static_cast<std::uint8_t>(blue & 63);
    touch();
}

void Vga::put_character(std::uint8_t code) {
    if (cursor_column_ > info_->text_columns) next_line();
    if (shown_) draw_character(code);
    ++cursor_column_;
}

void Vga::draw_character(std::uint8_t code) {
    const int row = cursor_row_ - 1;
    const int column = cursor_column_ - 1;
    if (info_->graphics) {
        const int cell_height = info_->cell_height;
        const std::uint8_t* rows =
            cell_height == 8 ? glyph8(code).rows.data() : glyph16(code).rows.data();
        const auto screen_width = static_cast<std::size_t>(info_->width_px);
        constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
        const std::uint64_t fg = kEveryByte * static_cast<std::uint8_t>(foreground_);
        const std::uint64_t bg = kEveryByte * static_cast<std::uint8_t>(background_);
        for (int gy = 0; gy < cell_height; ++gy) {
            std::uint8_t* dst = memory_.data() +
                                static_cast<std::size_t>(row * cell_height + gy) * screen_width +
                                static_cast<std::size_t>(column * 8);
            std::uint64_t mask = 0;
            std::memcpy(&mask, kGlyphRowMasks[rows[gy]].data(), sizeof mask);
            const std::uint64_t pixels = (fg & mask) | (bg & ~mask);
            std::memcpy(dst, &pixels, sizeof pixels);
        }
    } else {
        const auto at =
            static_cast<std::size_t>((row * info_->text_columns + column) * kTextCellBytes);
        memory_[at] = code;
        memory_[at + 1] = text_attribute();
    }
}

void Vga::next_line() {
    cursor_column_ = 1;
    if (cursor_row_ >= info_->text_rows) {
        scroll_up();
    } else {
        ++cursor_row_;
    }
}

void Vga::scroll_up() {
    if (!shown_) return;
    if (info_->graphics) {
        const std::size_t shift = static_cast<std::size_t>(info_->width_px) *
                                  static_cast<std::size_t>(info_->cell_height);
        std::copy(memory_.begin() + static_cast<std::ptrdiff_t>(shift), memory_.end(),
                  memory_.begin());
        std::fill(memory_.end() - static_cast<std::ptrdiff_t>(shift), memory_.end(), 0);
    } else {
        const auto shift = static_cast<std::ptrdiff_t>(info_->text_columns * kTextCellBytes);
        std::copy(memory_.begin() + shift, memory_.end(), memory_.begin());
        const std::uint8_t attribute = text_attribute();
        for (auto it = memory_.end() - shift; it != memory_.end(); it += kTextCellBytes) {
            *it = kBlank;
            *(it + 1) = attribute;
        }
    }
}

}  // namespace platform
