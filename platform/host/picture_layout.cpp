// The picture's place in the window. A monitor showed every mode 4:3, so a 320 x 200 pixel is 1.2
// times as tall as it is wide; whole-number scaling keeps that shape as near as whole numbers
// allow, and never changes it by more than a quarter.
#include "platform/host/picture_layout.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kMonitorAspect = 4.0 / 3.0;
constexpr double kShapeTolerance = 0.25;

PictureLayout filled(int out_w, int out_h) {
    PictureLayout layout;
    int w = out_w;
    int h = static_cast<int>(std::lround(out_w / kMonitorAspect));
    if (h > out_h) {
        h = out_h;
        w = static_cast<int>(std::lround(out_h * kMonitorAspect));
    }
    layout.picture = {(out_w - w) / 2, (out_h - h) / 2, w, h};
    return layout;
}

}  // namespace

PictureLayout layout_picture(int out_w, int out_h, int frame_w, int frame_h, ScaleRule rule) {
    if (out_w <= 0 || out_h <= 0 || frame_w <= 0 || frame_h <= 0) return {};
    // How much taller than wide an emulated pixel is on the monitor.
    const double pixel_shape = frame_w / (kMonitorAspect * frame_h);
    int best_x = 0, best_y = 0;
    double best_error = 0.0;
    for (int fx = 1; fx * frame_w <= out_w; ++fx) {
        for (int fy = 1; fy * frame_h <= out_h; ++fy) {
            const double error = std::abs(static_cast<double>(fy) / fx / pixel_shape - 1.0);
            if (error > kShapeTolerance) continue;
            const bool larger = fx * fy > best_x * best_y;
            const bool same_size_truer = fx * fy == best_x * best_y && error < best_error;
            if (larger || same_size_truer) {
                best_x = fx;
                best_y = fy;
                best_error = error;
            }
        }
    }
    const bool integer = best_x > 0 && (rule == ScaleRule::Integer || (best_x >= 2 && best_y >= 2));
    if (!integer) return filled(out_w, out_h);
    PictureLayout layout;
    layout.integer = true;
    layout.factor_x = best_x;
    layout.factor_y = best_y;
    const int w = best_x * frame_w;
    const int h = best_y * frame_h;
    layout.picture = {(out_w - w) / 2, (out_h - h) / 2, w, h};
    return layout;
}

bool frame_pixel_at(const PictureLayout& layout, int frame_w, int frame_h, int out_x, int out_y,
                    int& frame_x, int& frame_y) {
    const PixelRect& p = layout.picture;
    if (p.w <= 0 || p.h <= 0 || out_x < p.x || out_y < p.y || out_x >= p.x + p.w ||
        out_y >= p.y + p.h) {
        return false;
    }
    frame_x =
        std::min(frame_w - 1, static_cast<int>(static_cast<long>(out_x - p.x) * frame_w / p.w));
    frame_y =
        std::min(frame_h - 1, static_cast<int>(static_cast<long>(out_y - p.y) * frame_h / p.h));
    return true;
}

}  // namespace platform
