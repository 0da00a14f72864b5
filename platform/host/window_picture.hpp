// The window's picture as a whole, as the window shows it: the emulated screen sharply scaled to
// its place with the line's boxes marked on it, the information line under it, black around them.
// The window host's F12 saves it beside the raw screen; the headless host's window: pictures it.
// It is made a band of rows at a time, so a file of it never needs the whole picture in memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/picture_layout.hpp"
#include "platform/host/screen_boxes.hpp"
#include "platform/host/sharp_scale.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/info_line.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

class WindowPicture {
  public:
    // The window of `out_w` x `out_h` pixels showing `screen`, the frame of `vga`, by `rule`,
    // with `info` under the picture when there is one. `screen` must outlive it.
    WindowPicture(const Vga& vga, const Frame& screen, int out_w, int out_h, ScaleRule rule,
                  const std::optional<InfoLine>& info);

    // `band` (the window's width) filled with the window's rows from row `first` on.
    void rows(int first, Frame& band) const;
    Frame whole() const;
    // As a PNG file; raises "Path/File access error" on failure.
    void write_png(const std::string& host_path) const;

  private:
    int width_ = 0, height_ = 0;
    const Frame& screen_;
    PictureLayout layout_;
    SharpScaler scaler_;
    std::vector<BoxDash> dashes_;
    Frame info_image_;  // empty without the line
};

// The whole window's picture of `vga`.
Frame window_picture(const Vga& vga, int out_w, int out_h, ScaleRule rule,
                     const std::optional<InfoLine>& info);

// The columns of the information line in its band.
int info_columns(const PictureLayout& layout);

// `image` with every pixel a `scale` x `scale` block, copied into `out` at (x, y), clipped.
void put_scaled(const Frame& image, int scale, int x, int y, Frame& out);

}  // namespace platform
