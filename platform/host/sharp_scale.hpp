// The picture scaled to its place in the window: every emulated pixel first made a block of the
// layout's whole-number factors, then that scaled the rest of the way with linear filtering
// ("sharp bilinear"). Inside an emulated pixel the colour stays its own; only the output pixels
// where two emulated pixels meet (one or two) mix them, so every pixel keeps the same size to
// within one output pixel. The window, its screenshots and the headless host's window pictures all
// use it.
#pragma once

#include "platform/pc/frame.hpp"

namespace platform {

// `frame` as `out_w` x `out_h` pixels, after scaling by `factor_x` x `factor_y` (at least 1).
// Reuses `out`'s buffer.
void sharp_scale(const Frame& frame, int factor_x, int factor_y, int out_w, int out_h, Frame& out);

}  // namespace platform
