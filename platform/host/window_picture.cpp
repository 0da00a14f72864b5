// The window's picture composed in memory from the same pieces the window draws.
#include "platform/host/window_picture.hpp"

#include <algorithm>

#include "platform/host/info_line_image.hpp"
#include "platform/host/screen_boxes.hpp"
#include "platform/host/sharp_scale.hpp"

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

Frame window_picture(const Vga& vga, int out_w, int out_h, ScaleRule rule,
                     const std::optional<InfoLine>& info) {
    Frame window;
    window.width = std::max(out_w, 0);
    window.height = std::max(out_h, 0);
    window.rgb.assign(static_cast<std::size_t>(window.width) * window.height * 3, 0);
    const Frame frame = render_frame(vga);
    const PictureLayout layout = layout_picture(window.width, window.height, frame.width,
                                                frame.height, rule, info.has_value());
    Frame scaled;
    sharp_scale(frame, layout.factor_x, layout.factor_y, layout.picture.w, layout.picture.h,
                scaled);
    if (info) mark_screen_boxes(scaled, frame.width, frame.height, info->boxes);
    put_scaled(scaled, 1, layout.picture.x, layout.picture.y, window);
    if (info && layout.info_scale > 0) {
        put_scaled(info_line_image(*info, info_columns(layout), vga.registers()), layout.info_scale,
                   layout.info.x, layout.info.y, window);
    }
    return window;
}

}  // namespace platform
