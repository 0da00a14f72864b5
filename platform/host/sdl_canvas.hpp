// How the window draws what the presenter shows. Three ways, by what the window can do: into the
// window's own frame buffer with the program's sharp scaling, only where a frame changed (SDL's
// software drawing, the default: no graphics library in the process); with a renderer's render
// targets, the screen as a texture scaled by whole numbers with nearest filtering, then drawn to
// the 4:3 area with linear filtering on the graphics card; and, for a renderer without render
// targets, the program's sharp scaling into a texture of the picture's size.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/host/picture_layout.hpp"
#include "platform/host/presenter.hpp"
#include "platform/host/screen_boxes.hpp"
#include "platform/host/sharp_scale.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/info_line.hpp"

namespace platform {

class SdlCanvas {
  public:
    virtual ~SdlCanvas() = default;

    // "framebuffer", "targets" or "streaming", and the renderer's name (none for the first).
    virtual const char* drawing() const = 0;
    virtual const char* renderer() const { return ""; }

    virtual OutputSize output_size() = 0;
    // `frame` stays as it is until the next call.
    virtual void show_frame(const Frame& frame, const std::vector<PixelRect>& changed) = 0;
    virtual void place_picture(const PictureLayout& layout) = 0;
    virtual void show_boxes(const std::vector<ScreenBox>& boxes) = 0;
    // A picture drawn beside the emulated screen (the information line, a notice): null hides it.
    virtual void show_info(const Frame* image, int x, int y, int scale) = 0;
    virtual void show_notice(const Frame* image, int x, int y, int scale) = 0;
    virtual void present() = 0;
    // What the window showed is lost (it was resized or exposed, the device was reset): the next
    // present draws all of it.
    virtual void invalidate() = 0;
};

// What every way of drawing keeps of the picture: the frame and where it changed since the last
// present, the picture's place, the sharp scaling for that place and the boxes' rings at its size.
class SdlPictureCanvas : public SdlCanvas {
  public:
    void show_frame(const Frame& frame, const std::vector<PixelRect>& changed) override;
    void place_picture(const PictureLayout& layout) override;
    void show_boxes(const std::vector<ScreenBox>& boxes) override;
    void invalidate() override { whole_ = true; }

  protected:
    // The sharp scaling from the frame to the picture's place.
    const SharpScaler& scaler();
    // The rings of the boxes, in the picture's pixels.
    const std::vector<BoxDash>& dashes();

    const Frame* frame_ = nullptr;
    PictureLayout layout_;
    std::vector<ScreenBox> boxes_;
    std::vector<PixelRect> changed_;  // in frame pixels, since the last present
    bool whole_ = true;               // all of it at the next present

  private:
    int frame_w_ = 0, frame_h_ = 0;
    SharpScaler scaler_;
    std::vector<BoxDash> dashes_;
    bool dashes_stale_ = true;
};

// A picture drawn beside the emulated screen, as it was last shown.
struct SdlOverlay {
    Frame image;
    int x = 0, y = 0, scale = 0;
    bool shown = false;

    void set(const Frame* picture, int at_x, int at_y, int at_scale);
    PixelRect area() const;
};

// Drawing into the window's frame buffer; null when its pixels are not of 32 bits.
std::unique_ptr<SdlCanvas> open_framebuffer_canvas(SDL_Window* window);
// Drawing with a renderer: with render targets where it has them and `targets` allows them.
// Raises NoDisplay when no renderer can be made.
std::unique_ptr<SdlCanvas> open_renderer_canvas(SDL_Window* window, bool targets);

}  // namespace platform
