// Where a frame differs from the one before it, as a few rectangles of whole tiles, so that a
// host draws again only what a key changed (a moved cursor, a rewritten field) and not the screen.
// What the frame before was is kept as a 64-bit digest of each tile, not as its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/picture_layout.hpp"
#include "platform/pc/frame.hpp"

namespace platform {

inline constexpr int kChangeTileWidth = 16;
inline constexpr int kChangeTileHeight = 8;

class FrameChanges {
  public:
    // The parts of `frame` that differ from the frame given before, in its pixels: tiles of
    // 16 x 8 pixels that hold a difference, joined into rectangles along rows of tiles and then
    // down runs of equal spans. The whole frame the first time and after a change of size.
    std::vector<PixelRect> since_last(const Frame& frame);

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint64_t> digests_;  // tile by tile, row of tiles after row of tiles
};

}  // namespace platform
