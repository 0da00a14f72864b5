// Frames of the emulated display as 8-bit RGB and the raw display dumps (their PNG files are
// frame_png.cpp's).
#include "platform/pc/frame.hpp"

#include <array>

#include "platform/pc/font.hpp"
#include "platform/pc/types.hpp"

namespace platform {

namespace {

using Lookup = std::array<std::array<std::uint8_t, 3>, 256>;

// The screen colour of every register, widened once per frame.
Lookup register_colours(const Vga& vga) {
    const auto& regs = vga.registers();
    Lookup lookup{};
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t k = 0; k < 3; ++k) lookup[i][k] = level6_to_8(regs[3 * i + k]);
    }
    return lookup;
}

void render_graphics(const Vga& vga, const Lookup& lookup, Frame& frame) {
    const auto memory = vga.memory();
    std::uint8_t* out = frame.rgb.data();
    for (const std::uint8_t index : memory) {
        const auto& colour = lookup[index];
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
        out += 3;
    }
}

// Text cells drawn with the 8 x 16 font: foreground from the attribute's low 4 bits, background
// from bits 4-6; blinking characters are shown steady.
void render_text(const Vga& vga, const Lookup& lookup, Frame& frame) {
    const ModeInfo& info = vga.info();
    const auto memory = vga.memory();
    const auto stride = static_cast<std::size_t>(frame.width) * 3;
    for (int row = 0; row < info.text_rows; ++row) {
        for (int column = 0; column < info.text_columns; ++column) {
            const auto at = static_cast<std::size_t>((row * info.text_columns + column) * 2);
            const std::uint8_t attribute = memory[at + 1];
            const auto& fg = lookup[attribute & 0x0F];
            const auto& bg = lookup[(attribute >> 4) & 0x07];
            const Glyph16& glyph = glyph16(memory[at]);
            for (int gy = 0; gy < 16; ++gy) {
                std::uint8_t* out = frame.rgb.data() +
                                    static_cast<std::size_t>(row * 16 + gy) * stride +
                                    static_cast<std::size_t>(column * 8) * 3;
                const std::uint8_t bits = glyph.rows[static_cast<std::size_t>(gy)];
                for (int gx = 0; gx < 8; ++gx) {
                    const auto& colour = (bits & (0x80 >> gx)) ? fg : bg;
                    out[0] = colour[0];
                    out[1] = colour[1];
                    out[2] = colour[2];
                    out += 3;
                }
            }
        }
    }
}

}  // namespace

Frame render_frame(const Vga& vga) {
    Frame frame;
    render_frame_into(vga, frame);
    return frame;
}

void render_frame_into(const Vga& vga, Frame& frame) {
    const ModeInfo& info = vga.info();
    frame.width = info.width_px;
    frame.height = info.height_px;
    frame.rgb.resize(static_cast<std::size_t>(frame.width) *
                     static_cast<std::size_t>(frame.height) * 3);
    const Lookup lookup = register_colours(vga);
    if (info.graphics) {
        render_graphics(vga, lookup, frame);
    } else {
        render_text(vga, lookup, frame);
    }
}

std::vector<std::uint8_t> dump_display(const Vga& vga) {
    const auto memory = vga.memory();
    const auto& regs = vga.registers();
    std::vector<std::uint8_t> dump;
    dump.reserve(memory.size() + regs.size());
    dump.insert(dump.end(), memory.begin(), memory.end());
    dump.insert(dump.end(), regs.begin(), regs.end());
    return dump;
}

}  // namespace platform
