// Where the window puts the picture: a 4:3 area as on a VGA monitor, letterboxed, either filling
// the window or scaled by whole numbers so that every emulated pixel is the same size.
#pragma once

namespace platform {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class ScaleRule {
    Automatic,  // whole numbers when they give at least twice the picture's size, else fill
    Integer,    // whole numbers at every size the picture fits in
};

struct PictureLayout {
    PixelRect picture;  // in the window's output pixels
    bool integer = false;
    int factor_x = 0, factor_y = 0;  // output pixels per emulated pixel when integer
};

// The picture of `frame_w` x `frame_h` pixels in an output of `out_w` x `out_h` pixels.
PictureLayout layout_picture(int out_w, int out_h, int frame_w, int frame_h, ScaleRule rule);

// The emulated pixel under an output pixel; false outside the picture.
bool frame_pixel_at(const PictureLayout& layout, int frame_w, int frame_h, int out_x, int out_y,
                    int& frame_x, int& frame_y);

}  // namespace platform
