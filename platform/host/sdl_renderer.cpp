// A renderer as the window's canvas. With render targets the screen is a texture of its own
// resolution, scaled by the layout's whole numbers with nearest filtering into a target texture
// (only the tiles a frame changed), which is drawn to the 4:3 area with linear filtering: the
// sharp scaling on the graphics card. Without them the program's sharp scaling fills a texture of
// the picture's size. Either way the rings, the information line and the notice are drawn over it
// at every frame.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/pixels32.hpp"
#include "platform/host/sdl_canvas.hpp"
#include "platform/host/window_options.hpp"

namespace platform {

namespace {

// 32-bit pixels without alpha: what every renderer takes and the screen's pixels become.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGB888;

SDL_Rect sdl_rect(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

class Texture {
  public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() { reset(); }

    SDL_Texture* get() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void reset(SDL_Texture* texture = nullptr, int width = 0, int height = 0) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = texture;
        width_ = texture != nullptr ? width : 0;
        height_ = texture != nullptr ? height : 0;
    }

  private:
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

// A texture of `width` x `height` for `renderer`, unless `texture` is one already.
bool ensure(Texture& texture, SDL_Renderer* renderer, int access, int width, int height,
            SDL_ScaleMode scale_mode) {
    if (texture.get() != nullptr && texture.width() == width && texture.height() == height)
        return true;
    texture.reset();
    if (width <= 0 || height <= 0) return false;
    SDL_Texture* made = SDL_CreateTexture(renderer, kPixelFormat, access, width, height);
    if (made == nullptr) return false;
    SDL_SetTextureScaleMode(made, scale_mode);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
    texture.reset(made, width, height);
    return true;
}

// A picture drawn beside the screen, as a texture made from it when it is shown.
struct OverlayTexture {
    SdlOverlay overlay;
    Texture texture;

    void set(SDL_Renderer* renderer, const Frame* image, int x, int y, int scale) {
        overlay.set(image, x, y, scale);
        texture.reset();
        if (image == nullptr || image->width <= 0 || image->height <= 0) return;
        SDL_Texture* made = SDL_CreateTexture(
            renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
        if (made == nullptr) return;
        SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
        SDL_UpdateTexture(made, nullptr, image->rgb.data(), image->width * 3);
        texture.reset(made, image->width, image->height);
    }

    void draw(SDL_Renderer* renderer) const {
        if (texture.get() == nullptr) return;
        const SDL_Rect where = sdl_rect(overlay.area());
        SDL_RenderCopy(renderer, texture.get(), nullptr, &where);
    }
};

class RendererCanvas : public SdlPictureCanvas {
  public:
    RendererCanvas(SDL_Renderer* renderer, bool targets) : renderer_(renderer), targets_(targets) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr) name_ = info.name;
    }
    ~RendererCanvas() override {
        source_.reset();
        scaled_.reset();
        info_.texture.reset();
        notice_.texture.reset();
        SDL_DestroyRenderer(renderer_);
    }

    const char* drawing() const override { return targets_ ? "targets" : "streaming"; }
    const char* renderer() const override { return name_.c_str(); }

    OutputSize output_size() override {
        OutputSize size;
        SDL_GetRendererOutputSize(renderer_, &size.w, &size.h);
        return size;
    }

    void show_info(const Frame* image, int x, int y, int scale) override {
        info_.set(renderer_, image, x, y, scale);
    }
    void show_notice(const Frame* image, int x, int y, int scale) override {
        notice_.set(renderer_, image, x, y, scale);
    }

    void present() override {
        const PixelRect& p = layout_.picture;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (frame_ != nullptr && p.w > 0 && p.h > 0) {
            SDL_Texture* picture = targets_ ? update_scaled() : update_streaming();
            if (picture != nullptr) {
                const SDL_Rect where = sdl_rect(p);
                SDL_RenderCopy(renderer_, picture, nullptr, &where);
            }
            draw_dashes();
        }
        info_.draw(renderer_);
        notice_.draw(renderer_);
        SDL_RenderPresent(renderer_);
    }

  private:
    // The changed tiles of the screen into its texture, and from there, by whole numbers, into
    // the target texture that is drawn to the picture's place with linear filtering.
    SDL_Texture* update_scaled() {
        const int fx = std::max(1, layout_.factor_x), fy = std::max(1, layout_.factor_y);
        const int w = frame_->width, h = frame_->height;
        const bool fresh = source_.width() != w || source_.height() != h ||
                           scaled_.width() != w * fx || scaled_.height() != h * fy;
        if (!ensure(source_, renderer_, SDL_TEXTUREACCESS_STREAMING, w, h, SDL_ScaleModeNearest) ||
            !ensure(scaled_, renderer_, SDL_TEXTUREACCESS_TARGET, w * fx, h * fy,
                    SDL_ScaleModeLinear))
            return nullptr;
        if (fresh || whole_) changed_.assign(1, {0, 0, w, h});
        whole_ = false;
        if (changed_.empty()) return scaled_.get();
        SDL_SetRenderTarget(renderer_, scaled_.get());
        for (const PixelRect& rect : changed_) {
            const PixelRect tile = intersection(rect, {0, 0, w, h});
            if (tile.w <= 0) continue;
            pixels_.resize(static_cast<std::size_t>(tile.w) * tile.h);
            Pixels32 out;
            out.pixels = pixels_.data();
            out.pitch = tile.w;
            out.origin_x = tile.x;
            out.origin_y = tile.y;
            out.bounds = tile;
            put_scaled(out, *frame_, 1, 0, 0);
            const SDL_Rect from = sdl_rect(tile);
            SDL_UpdateTexture(source_.get(), &from, pixels_.data(), tile.w * 4);
            const SDL_Rect to{tile.x * fx, tile.y * fy, tile.w * fx, tile.h * fy};
            SDL_RenderCopy(renderer_, source_.get(), &from, &to);
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        changed_.clear();
        return scaled_.get();
    }

    // The output pixels the changed tiles reach, scaled by the program into the picture's texture.
    SDL_Texture* update_streaming() {
        const PixelRect& p = layout_.picture;
        const bool fresh = picture_.width() != p.w || picture_.height() != p.h;
        if (!ensure(picture_, renderer_, SDL_TEXTUREACCESS_STREAMING, p.w, p.h,
                    SDL_ScaleModeNearest))
            return nullptr;
        if (fresh || whole_) changed_.assign(1, {0, 0, frame_->width, frame_->height});
        whole_ = false;
        for (const PixelRect& rect : changed_) {
            const PixelRect out = scaler().reach(rect);
            if (out.w <= 0) continue;
            const SDL_Rect area = sdl_rect(out);
            void* locked = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(picture_.get(), &area, &locked, &pitch) != 0) continue;
            Pixels32 pixels;
            pixels.pixels = static_cast<std::uint32_t*>(locked);
            pixels.pitch = pitch / 4;
            pixels.origin_x = out.x;
            pixels.origin_y = out.y;
            pixels.bounds = out;
            scaler().scale(*frame_, out, pixels);
            SDL_UnlockTexture(picture_.get());
        }
        changed_.clear();
        return picture_.get();
    }

    void draw_dashes() {
        const PixelRect& p = layout_.picture;
        for (const BoxDash& dash : dashes()) {
            SDL_SetRenderDrawColor(renderer_, dash.colour[0], dash.colour[1], dash.colour[2], 255);
            const SDL_Rect where{dash.rect.x + p.x, dash.rect.y + p.y, dash.rect.w, dash.rect.h};
            SDL_RenderFillRect(renderer_, &where);
        }
    }

    SDL_Renderer* renderer_;
    bool targets_;
    std::string name_;
    Texture source_;   // render targets: the screen at its own resolution
    Texture scaled_;   // and scaled by whole numbers
    Texture picture_;  // without: the picture, sharply scaled by the program
    std::vector<std::uint32_t> pixels_;
    OverlayTexture info_;
    OverlayTexture notice_;
};

}  // namespace

std::unique_ptr<SdlCanvas> open_renderer_canvas(SDL_Window* window, bool targets) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) throw NoDisplay(SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // SDL's own software renderer filters with fewer levels than the program's scaling: it counts
    // as having no render targets.
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                          (info.name != nullptr && std::string(info.name) == "software");
    const bool usable = targets && !software && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    return std::make_unique<RendererCanvas>(renderer, usable);
}

}  // namespace platform
