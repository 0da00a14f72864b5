// The picture's place in the window. A monitor showed every mode 4:3, so a 320 x 200 pixel is 1.2
// times as tall as it is wide. The sharp scaling fills the 4:3 area exactly; whole-number scaling
// keeps the shape as near as whole numbers allow, and never changes it by more than a quarter.
#include "platform/host/picture_layout.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kMonitorAspect = 4.0 / 3.0;
constexpr double kShapeTolerance = 0.25;
// Output pixels of window width per pixel of the information line's glyphs.
constexpr int kInfoWidthPerScale = 1600;

// The largest 4:3 area in `area_w` x `area_h`.
PixelRect four_by_three(int area_w, int area_h) {
    int w = area_w;
    int h = static_cast<int>(std::lround(area_w / kMonitorAspect));
    if (h > area_h) {
        h = area_h;
        w = static_cast<int>(std::lround(area_h * kMonitorAspect));
    }
    return {0, 0, w, h};
}

// The whole-number factors that give the largest picture of the monitor's shape (within the
// tolerance) in the area; 0 when none fits.
void whole_number_factors(int area_w, int area_h, int frame_w, int frame_h, int& best_x,
                          int& best_y) {
    // How much taller than wide an emulated pixel is on the monitor.
    const double pixel_shape = frame_w / (kMonitorAspect * frame_h);
    best_x = 0;
    best_y = 0;
    double best_error = 0.0;
    for (int fx = 1; fx * frame_w <= area_w; ++fx) {
        for (int fy = 1; fy * frame_h <= area_h; ++fy) {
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
}

}  // namespace

int info_band_height(int out_w) {
    const int scale = std::max(1, out_w / kInfoWidthPerScale);
    return (kInfoGlyphHeight + 2 * kInfoMargin) * scale;
}

PictureLayout layout_picture(int out_w, int out_h, int frame_w, int frame_h, ScaleRule rule,
                             bool info_line) {
    if (out_w <= 0 || out_h <= 0 || frame_w <= 0 || frame_h <= 0) return {};
    const int band = info_line ? std::min(info_band_height(out_w), out_h / 2) : 0;
    const int area_w = out_w;
    const int area_h = out_h - band;
    PictureLayout layout;
    PixelRect& p = layout.picture;
    int fx = 0, fy = 0;
    if (rule == ScaleRule::Integer) whole_number_factors(area_w, area_h, frame_w, frame_h, fx, fy);
    if (fx > 0) {
        p = {0, 0, fx * frame_w, fy * frame_h};
    } else {
        // The exact 4:3 area, reached from the largest whole-number scale that fits in it.
        p = four_by_three(area_w, area_h);
        fx = fy = std::max(1, std::min(p.w / frame_w, p.h / frame_h));
    }
    layout.factor_x = fx;
    layout.factor_y = fy;
    layout.integer = p.w == fx * frame_w && p.h == fy * frame_h;
    p.x = (area_w - p.w) / 2;
    p.y = (out_h - p.h - band) / 2;
    if (band > 0) {
        layout.info = {p.x, p.y + p.h, p.w, band};
        layout.info_scale = band / (kInfoGlyphHeight + 2 * kInfoMargin);
    }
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

WindowSize window_size(int scale, bool info_line) {
    const int w = 320 * scale;
    return {w, 240 * scale + (info_line ? info_band_height(w) : 0)};
}

int fitting_scale(int wanted, int room_w, int room_h, int border_w, int border_h, bool info_line) {
    int scale = std::max(1, wanted);
    while (scale > 1) {
        const WindowSize size = window_size(scale, info_line);
        if (size.w + border_w <= room_w && size.h + border_h <= room_h) break;
        --scale;
    }
    return scale;
}

NoticePlace notice_place(const PictureLayout& layout, int out_w, int out_h) {
    const PixelRect& p = layout.picture;
    if (p.w <= 0 || p.h <= 0) return {};
    const int band = info_band_height(out_w);
    const int scale = band / (kInfoGlyphHeight + 2 * kInfoMargin);
    if (out_h - (p.y + p.h) >= band) return {{p.x, p.y + p.h, p.w, band}, scale};
    if (p.y >= band) return {{p.x, p.y - band, p.w, band}, scale};
    const int side = out_w - (p.x + p.w);
    if (side >= kNoticeSideColumns * kInfoGlyphWidth * scale && out_h >= band)
        return {{p.x + p.w, out_h - band, side, band}, scale};
    return {};
}

}  // namespace platform
