// Turns the emulated display into the pixels a monitor shows: 8-bit RGB, one triple per pixel, at
// the mode's own resolution (text mode: 640 x 400 drawn with the 8 x 16 font).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/vga.hpp"

namespace platform {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
};

Frame render_frame(const Vga& vga);
void render_frame_into(const Vga& vga, Frame& frame);  // reuses the buffer

// Writes a frame as a PNG file at a host path; raises "Path/File access error" on failure.
void write_png(const Frame& frame, const std::string& host_path);

// Fills `band` (the picture's width, a few rows) with the picture's rows from row `first` on.
using PictureRows = std::function<void(int first, Frame& band)>;
// Writes a picture of `width` x `height` as a PNG file, taking its rows a band at a time from
// `rows` (into a band that starts black), so that a large picture is never held whole; fails as
// write_png does.
void write_png(int width, int height, const PictureRows& rows, const std::string& host_path);

// The raw dump of the display: memory of the current mode, then the 768 register bytes.
std::vector<std::uint8_t> dump_display(const Vga& vga);

}  // namespace platform
