// Where the window puts the picture: a 4:3 area as on a VGA monitor, letterboxed, and the
// information line under it. By default the picture fills the exact 4:3 area, scaled first by the
// largest whole number that fits and then the rest of the way with linear filtering, so every
// emulated pixel has the same size to within one output pixel; or it is scaled by whole numbers
// alone.
#pragma once

namespace platform {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

enum class ScaleRule {
    Sharp,    // the exact 4:3 area: whole numbers first, then linear filtering the rest of the way
    Integer,  // whole numbers only, the monitor's shape kept as near as they allow
};

struct PictureLayout {
    PixelRect picture;   // in the window's output pixels
    PixelRect info;      // the information line's band under the picture; empty without one
    int info_scale = 0;  // output pixels per pixel of the line's 8 x 16 glyphs
    // The whole numbers the frame is scaled by first (the integer step of the sharp scaling).
    int factor_x = 0, factor_y = 0;
    // Whether the picture is exactly the frame times the factors (no filtering).
    bool integer = false;
};

// Height of the information line's band in a window `out_w` output pixels wide: 20 pixels (a
// glyph of 16 and a margin of 2 above and below) times its scale.
int info_band_height(int out_w);
inline constexpr int kInfoGlyphWidth = 8;
inline constexpr int kInfoGlyphHeight = 16;
inline constexpr int kInfoMargin = 2;

// The picture of `frame_w` x `frame_h` pixels in an output of `out_w` x `out_h` pixels, with the
// information line's band under it when `info_line`; the two are centred together.
PictureLayout layout_picture(int out_w, int out_h, int frame_w, int frame_h, ScaleRule rule,
                             bool info_line = false);

// The emulated pixel under an output pixel; false outside the picture.
bool frame_pixel_at(const PictureLayout& layout, int frame_w, int frame_h, int out_x, int out_y,
                    int& frame_x, int& frame_y);

// The window's size at `scale` x 320 x 240, with the information line's band when `info_line`.
struct WindowSize {
    int w = 0, h = 0;
};
WindowSize window_size(int scale, bool info_line);

// The largest scale from `wanted` (at least 1) down whose window, with `border_w` x `border_h`
// pixels of the desktop's decorations around it, fits in `room_w` x `room_h`; 1 when none does.
int fitting_scale(int wanted, int room_w, int room_h, int border_w, int border_h, bool info_line);

// Where a notice goes while the information line is hidden: a band of the line's shape in the
// room outside the picture (under it, else over it, else at the foot of the wider side bar when
// that holds kNoticeSideColumns cells), and the scale of its glyphs; an empty band when there is
// no such room.
struct NoticePlace {
    PixelRect band;
    int scale = 0;
};
inline constexpr int kNoticeSideColumns = 16;
NoticePlace notice_place(const PictureLayout& layout, int out_w, int out_h);

}  // namespace platform
