// The window's frame buffer as its canvas: the picture sharply scaled into the window's pixels by
// the program, and only the output pixels a change reaches scaled again and sent to the display,
// so a key that moves a cursor costs a few tiles, not the screen.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/host/pixels32.hpp"
#include "platform/host/sdl_canvas.hpp"

namespace platform {

namespace {

SDL_Rect sdl_rect(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

class FramebufferCanvas : public SdlPictureCanvas {
  public:
    explicit FramebufferCanvas(SDL_Window* window) : window_(window) {}

    const char* drawing() const override { return "framebuffer"; }

    OutputSize output_size() override {
        OutputSize size;
        SDL_GetWindowSizeInPixels(window_, &size.w, &size.h);
        return size;
    }

    // The pixels under the old rings and under the new ones are scaled again.
    void show_boxes(const std::vector<ScreenBox>& boxes) override {
        if (frame_ != nullptr) {
            for (const ScreenBox& box : boxes_)
                changed_.push_back(box_area(box, frame_->width, frame_->height));
            for (const ScreenBox& box : boxes)
                changed_.push_back(box_area(box, frame_->width, frame_->height));
        }
        SdlPictureCanvas::show_boxes(boxes);
    }

    void show_info(const Frame* image, int x, int y, int scale) override {
        show_overlay(info_, image, x, y, scale);
    }
    void show_notice(const Frame* image, int x, int y, int scale) override {
        show_overlay(notice_, image, x, y, scale);
    }

    void present() override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        if (surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_) {
            surface_ = surface;
            surface_w_ = surface->w;
            surface_h_ = surface->h;
            whole_ = true;
        }
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        const Pixels32 pixels = pixels_of(*surface);
        std::vector<PixelRect> sent;
        if (whole_) {
            fill(pixels, pixels.bounds, 0, 0, 0);
            cleared_.clear();
            changed_.assign(1, {0, 0, frame_ != nullptr ? frame_->width : 0,
                                frame_ != nullptr ? frame_->height : 0});
        }
        for (const PixelRect& rect : cleared_) {
            fill(pixels, rect, 0, 0, 0);
            sent.push_back(rect);
        }
        draw_picture(pixels, sent);
        if (whole_ || info_dirty_) draw_overlay(pixels, info_, sent);
        if (whole_ || notice_dirty_) draw_overlay(pixels, notice_, sent);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        send(sent, pixels.bounds);
        whole_ = false;
        info_dirty_ = notice_dirty_ = false;
        cleared_.clear();
        changed_.clear();
    }

  private:
    void show_overlay(SdlOverlay& overlay, const Frame* image, int x, int y, int scale) {
        if (overlay.shown) cleared_.push_back(overlay.area());
        overlay.set(image, x, y, scale);
        (&overlay == &info_ ? info_dirty_ : notice_dirty_) = true;
    }

    // What changed of the frame, scaled again, and the rings over it.
    void draw_picture(const Pixels32& pixels, std::vector<PixelRect>& sent) {
        const PixelRect& p = layout_.picture;
        if (frame_ == nullptr || p.w <= 0 || p.h <= 0 || changed_.empty()) return;
        Pixels32 picture = pixels.shifted(p.x, p.y);
        picture.bounds = intersection(picture.bounds, {0, 0, p.w, p.h});
        for (const PixelRect& rect : changed_) {
            const PixelRect out = scaler().reach(rect);
            if (out.w <= 0) continue;
            scaler().scale(*frame_, out, picture);
            sent.push_back({out.x + p.x, out.y + p.y, out.w, out.h});
        }
        for (const BoxDash& dash : dashes()) {
            fill(picture, dash.rect, dash.colour[0], dash.colour[1], dash.colour[2]);
        }
    }

    static Pixels32 pixels_of(const SDL_Surface& surface) {
        Pixels32 pixels;
        pixels.pixels = static_cast<std::uint32_t*>(surface.pixels);
        pixels.pitch = surface.pitch / 4;
        pixels.bounds = {0, 0, surface.w, surface.h};
        pixels.red_shift = surface.format->Rshift;
        pixels.green_shift = surface.format->Gshift;
        pixels.blue_shift = surface.format->Bshift;
        pixels.fixed = surface.format->Amask;
        return pixels;
    }

    // What was drawn, to the display: all of the window after a whole frame, else its parts.
    void send(const std::vector<PixelRect>& sent, const PixelRect& bounds) const {
        if (whole_) {
            SDL_UpdateWindowSurface(window_);
            return;
        }
        std::vector<SDL_Rect> rects;
        for (const PixelRect& rect : sent) {
            const PixelRect inside = intersection(rect, bounds);
            if (inside.w > 0) rects.push_back(sdl_rect(inside));
        }
        if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }

    static void draw_overlay(const Pixels32& pixels, const SdlOverlay& overlay,
                             std::vector<PixelRect>& sent) {
        if (!overlay.shown) return;
        put_scaled(pixels, overlay.image, overlay.scale, overlay.x, overlay.y);
        sent.push_back(overlay.area());
    }

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;
    int surface_w_ = 0, surface_h_ = 0;
    SdlOverlay info_;
    SdlOverlay notice_;
    bool info_dirty_ = false, notice_dirty_ = false;
    std::vector<PixelRect> cleared_;  // in window pixels: where an overlay was
};

}  // namespace

std::unique_ptr<SdlCanvas> open_framebuffer_canvas(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return nullptr;
    return std::make_unique<FramebufferCanvas>(window);
}

}  // namespace platform
