// The window's picture composed in memory from the same pieces the window draws, band by band.
#include "platform/host/window_picture.hpp"

#include <algorithm>

#include "platform/host/info_line_image.hpp"

namespace platform {

int info_columns(const PictureLayout& layout) {
    if (layout.info_scale <= 0) return 0;
    return layout.info.w / (kInfoGlyphWidth * layout.info_scale);
}

void put_scaled(const Frame& image, int scale, int x, int y, Frame& out) {
    for (int oy = std::max(0, y); oy < std::min(out.height, y + image.height * scale); ++oy) {
        const int iy = (oy - y) / scale;
        for (int ox = std::max(0, x); ox < std::min(out.width, x + image.width * scale); ++ox) {
            const int ix = (ox - x) / scale;
            const std::uint8_t* from =
                image.rgb.data() + (static_cast<std::size_t>(iy) * image.width + ix) * 3;
            std::uint8_t* to = out.rgb.data() + (static_cast<std::size_t>(oy) * out.width + ox) * 3;
            std::copy(from, from + 3, to);
        }
    }
}

WindowPicture::WindowPicture(const Vga& vga, const Frame& screen, int out_w, int out_h,
                             ScaleRule rule, const std::optional<InfoLine>& info)
    : width_(std::max(out_w, 0)), height_(std::max(out_h, 0)), screen_(screen) {
    layout_ =
        layout_picture(width_, height_, screen_.width, screen_.height, rule, info.has_value());
    const PixelRect& p = layout_.picture;
    scaler_ =
        SharpScaler(screen_.width, screen_.height, layout_.factor_x, layout_.factor_y, p.w, p.h);
    if (!info) return;
    dashes_ = box_dashes(p.w, p.h, screen_.width, screen_.height, info->boxes);
    if (layout_.info_scale > 0)
        info_image_ = info_line_image(*info, info_columns(layout_), vga.registers());
}

void WindowPicture::rows(int first, Frame& band) const {
    const PixelRect& p = layout_.picture;
    // The band's rows of the picture, then the rings over them, then the line.
    scaler_.scale(screen_, {0, first - p.y, p.w, band.height}, band, p.x, p.y - first);
    draw_dashes(dashes_, band, p.x, p.y - first);
    if (!info_image_.rgb.empty()) {
        put_scaled(info_image_, layout_.info_scale, layout_.info.x, layout_.info.y - first, band);
    }
}

Frame WindowPicture::whole() const {
    Frame window;
    window.width = width_;
    window.height = height_;
    window.rgb.assign(static_cast<std::size_t>(width_) * height_ * 3, 0);
    rows(0, window);
    return window;
}

void WindowPicture::write_png(const std::string& host_path) const {
    platform::write_png(
        width_, height_, [this](int first, Frame& band) { rows(first, band); }, host_path);
}

Frame window_picture(const Vga& vga, int out_w, int out_h, ScaleRule rule,
                     const std::optional<InfoLine>& info) {
    const Frame screen = render_frame(vga);
    return WindowPicture(vga, screen, out_w, out_h, rule, info).whole();
}

}  // namespace platform
