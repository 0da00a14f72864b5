// The window's picture as a whole, as the window shows it: the emulated screen sharply scaled to
// its place with the line's boxes marked on it, the information line under it, black around them.
// The window host's F12 saves it beside the raw screen; the headless host's window: pictures it.
#pragma once

#include <optional>

#include "platform/host/picture_layout.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/info_line.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

// The window of `out_w` x `out_h` pixels showing `vga` by `rule`, with `info` under the picture
// when there is one.
Frame window_picture(const Vga& vga, int out_w, int out_h, ScaleRule rule,
                     const std::optional<InfoLine>& info);

// The columns of the information line in its band.
int info_columns(const PictureLayout& layout);

// `image` with every pixel a `scale` x `scale` block, copied into `out` at (x, y), clipped.
void put_scaled(const Frame& image, int scale, int x, int y, Frame& out);

}  // namespace platform
