// What every way of drawing keeps of the picture and of the pictures beside it.
#include "platform/host/sdl_canvas.hpp"

namespace platform {

void SdlPictureCanvas::show_frame(const Frame& frame, const std::vector<PixelRect>& changed) {
    if (frame.width != frame_w_ || frame.height != frame_h_) whole_ = true;
    frame_ = &frame;
    frame_w_ = frame.width;
    frame_h_ = frame.height;
    changed_.insert(changed_.end(), changed.begin(), changed.end());
}

void SdlPictureCanvas::place_picture(const PictureLayout& layout) {
    layout_ = layout;
    whole_ = true;
    dashes_stale_ = true;
}

void SdlPictureCanvas::show_boxes(const std::vector<ScreenBox>& boxes) {
    boxes_ = boxes;
    dashes_stale_ = true;
}

const SharpScaler& SdlPictureCanvas::scaler() {
    const PixelRect& p = layout_.picture;
    if (!scaler_.prepared_for(frame_w_, frame_h_, layout_.factor_x, layout_.factor_y, p.w, p.h)) {
        scaler_ = SharpScaler(frame_w_, frame_h_, layout_.factor_x, layout_.factor_y, p.w, p.h);
        dashes_stale_ = true;
    }
    return scaler_;
}

const std::vector<BoxDash>& SdlPictureCanvas::dashes() {
    if (dashes_stale_) {
        dashes_ = box_dashes(layout_.picture.w, layout_.picture.h, frame_w_, frame_h_, boxes_);
        dashes_stale_ = false;
    }
    return dashes_;
}

void SdlOverlay::set(const Frame* picture, int at_x, int at_y, int at_scale) {
    shown = picture != nullptr;
    image = shown ? *picture : Frame{};
    x = at_x;
    y = at_y;
    scale = at_scale;
}

PixelRect SdlOverlay::area() const {
    if (!shown) return {};
    return {x, y, image.width * scale, image.height * scale};
}

}  // namespace platform
