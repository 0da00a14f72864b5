// Frames of the emulated display as 8-bit RGB, their PNG files and the raw display dumps.
#include "platform/pc/frame.hpp"

#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/pc/font.hpp"
#include "platform/pc/run_time_error.hpp"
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

// libpng reports errors by a long jump back here; only trivially destructible state lives in
// this function, so nothing is skipped by the jump.
bool write_png_stream(std::FILE* file, const Frame& frame) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto stride = static_cast<std::size_t>(frame.width) * 3;
    for (int y = 0; y < frame.height; ++y) {
        png_write_row(png, frame.rgb.data() + static_cast<std::size_t>(y) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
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

void write_png(const Frame& frame, const std::string& host_path) {
    const bool sound = frame.width > 0 && frame.height > 0 &&
                       frame.rgb.size() == static_cast<std::size_t>(frame.width) *
                                               static_cast<std::size_t>(frame.height) * 3;
    if (!sound) raise(ErrorCode::PathFileAccessError, host_path);
    std::FILE* file = std::fopen(host_path.c_str(), "wb");
    if (file == nullptr) raise(ErrorCode::PathFileAccessError, host_path);
    const bool written = write_png_stream(file, frame);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::error_code ignored;
        std::filesystem::remove(host_path, ignored);
        raise(ErrorCode::PathFileAccessError, host_path);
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
