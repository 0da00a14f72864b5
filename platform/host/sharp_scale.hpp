// The picture scaled to its place in the window: every emulated pixel first made a block of the
// layout's whole-number factors, then that scaled the rest of the way with linear filtering
// ("sharp bilinear"). Inside an emulated pixel the colour stays its own; only the output pixels
// where two emulated pixels meet (one or two) mix them, so every pixel keeps the same size to
// within one output pixel. The window's screenshots and the headless host's window pictures scale
// whole pictures; the window's own frame buffer scales only what a frame changed, into its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/picture_layout.hpp"
#include "platform/host/pixels32.hpp"
#include "platform/pc/frame.hpp"

namespace platform {

// `frame` as `out_w` x `out_h` pixels, after scaling by `factor_x` x `factor_y` (at least 1).
// Reuses `out`'s buffer.
void sharp_scale(const Frame& frame, int factor_x, int factor_y, int out_w, int out_h, Frame& out);

// Sharp scaling prepared for one size of frame and picture, the weights of each axis worked out
// once; it scales any part of the picture exactly as a whole picture scales.
class SharpScaler {
  public:
    // One output coordinate: the frame pixel of the blocks under its centre and, near a block's
    // edge, the next one it mixes with.
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;  // of `second`, 0..256
    };

    SharpScaler() = default;
    SharpScaler(int frame_w, int frame_h, int factor_x, int factor_y, int out_w, int out_h);

    int out_width() const { return static_cast<int>(across_.size()); }
    int out_height() const { return static_cast<int>(down_.size()); }
    // Whether it was prepared for these sizes.
    bool prepared_for(int frame_w, int frame_h, int factor_x, int factor_y, int out_w,
                      int out_h) const;

    // The output pixels that the frame pixels in `changed` colour (empty when none).
    PixelRect reach(const PixelRect& changed) const;
    // The output pixels in `area` (clipped to the picture) from `frame`; into 32-bit pixels, only
    // what lies in their bounds.
    void scale(const Frame& frame, const PixelRect& area, const Pixels32& out) const;
    // Into RGB pixels, picture pixel (x, y) at (x + out_x, y + out_y) of `out`, what lands in it.
    void scale(const Frame& frame, const PixelRect& area, Frame& out, int out_x = 0,
               int out_y = 0) const;

  private:
    template <class Put>
    void scale_with(const Frame& frame, const PixelRect& area, Put put) const;

    int frame_w_ = 0, frame_h_ = 0, factor_x_ = 0, factor_y_ = 0;
    std::vector<Tap> across_;
    std::vector<Tap> down_;
};

}  // namespace platform
