// Dashed rings along the boxes' edges, a quarter of an emulated pixel wide (one output pixel at
// least), as runs of one colour: along a row a dash is up to kDash pixels wide and one tall, down
// a column one wide and up to kDash tall.
#include "platform/host/screen_boxes.hpp"

#include <algorithm>

namespace platform {

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 85};
constexpr int kDash = 3;  // output pixels of each colour along the ring

// The dashes of a line from `from` to `to` (both included) along one axis, at `across` on the
// other, each kDash long in turn light and black.
void add_line(std::vector<BoxDash>& dashes, bool along_x, int from, int to, int across,
              const Rgb& light) {
    for (int at = from; at <= to; at += kDash) {
        const int length = std::min(kDash, to - at + 1);
        const Rgb& colour = ((at - from) / kDash) % 2 == 0 ? light : kBlack;
        const PixelRect rect =
            along_x ? PixelRect{at, across, length, 1} : PixelRect{across, at, 1, length};
        dashes.push_back({rect, colour});
    }
}

// `rect` clipped to a picture of `w` x `h`.
PixelRect clipped(const PixelRect& rect, int w, int h) {
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, w), y1 = std::min(rect.y + rect.h, h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::vector<BoxDash> box_dashes(int picture_w, int picture_h, int frame_w, int frame_h,
                                const std::vector<ScreenBox>& boxes) {
    std::vector<BoxDash> dashes;
    if (frame_w <= 0 || frame_h <= 0) return dashes;
    const int thickness = std::max(1, picture_w / frame_w / 4);
    for (const ScreenBox& box : boxes) {
        const Rgb& light = box.kind == ScreenBox::Kind::Cursor ? kWhite : kYellow;
        const int x1 = box.x1 * picture_w / frame_w;
        const int x2 = (box.x2 + 1) * picture_w / frame_w - 1;
        const int y1 = box.y1 * picture_h / frame_h;
        const int y2 = (box.y2 + 1) * picture_h / frame_h - 1;
        for (int t = 0; t < thickness; ++t) {
            add_line(dashes, true, x1, x2, y1 + t, light);
            add_line(dashes, true, x1, x2, y2 - t, light);
            add_line(dashes, false, y1, y2, x1 + t, light);
            add_line(dashes, false, y1, y2, x2 - t, light);
        }
    }
    // What lies outside the picture is not drawn.
    std::vector<BoxDash> inside;
    for (BoxDash& dash : dashes) {
        dash.rect = clipped(dash.rect, picture_w, picture_h);
        if (dash.rect.w > 0) inside.push_back(dash);
    }
    return inside;
}

PixelRect box_area(const ScreenBox& box, int frame_w, int frame_h) {
    return clipped({box.x1 - 1, box.y1 - 1, box.x2 - box.x1 + 3, box.y2 - box.y1 + 3}, frame_w,
                   frame_h);
}

void draw_dashes(const std::vector<BoxDash>& dashes, Frame& out, int x, int y) {
    for (const BoxDash& dash : dashes) {
        const PixelRect at = clipped({dash.rect.x + x, dash.rect.y + y, dash.rect.w, dash.rect.h},
                                     out.width, out.height);
        for (int row = at.y; row < at.y + at.h; ++row) {
            for (int column = at.x; column < at.x + at.w; ++column) {
                std::copy(
                    dash.colour.begin(), dash.colour.end(),
                    out.rgb.begin() + 3 * (static_cast<std::ptrdiff_t>(row) * out.width + column));
            }
        }
    }
}

void mark_screen_boxes(Frame& picture, int frame_w, int frame_h,
                       const std::vector<ScreenBox>& boxes) {
    draw_dashes(box_dashes(picture.width, picture.height, frame_w, frame_h, boxes), picture, 0, 0);
}

}  // namespace platform
