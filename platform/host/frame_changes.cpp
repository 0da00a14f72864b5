// Tile digests of frames, and the runs of tiles whose digest changed.
#include "platform/host/frame_changes.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// A 64-bit digest of bytes, eight at a time: each word mixed in by an odd multiplication whose
// high half folds back into the low, so that a changed byte changes the digest but for about one
// chance in 2^64.
struct Digest {
    std::uint64_t state = 0x9E3779B97F4A7C15u;

    void add(const std::uint8_t* bytes, std::size_t count) {
        std::size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            mix(word);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes + i, count - i);
        mix(tail ^ (static_cast<std::uint64_t>(count - i) << 56));
    }
    void mix(std::uint64_t word) {
        state = (state ^ word) * 0xD6E8FEB86659FD93u;
        state ^= state >> 32;
    }
};

}  // namespace

std::vector<PixelRect> FrameChanges::since_last(const Frame& frame) {
    const int w = frame.width, h = frame.height;
    if (w <= 0 || h <= 0) return {};
    const int across = (w + kChangeTileWidth - 1) / kChangeTileWidth;
    const int down = (h + kChangeTileHeight - 1) / kChangeTileHeight;
    const bool fresh = w != width_ || h != height_;
    width_ = w;
    height_ = h;
    digests_.resize(static_cast<std::size_t>(across) * down);
    std::vector<PixelRect> areas;
    std::vector<Digest> row(static_cast<std::size_t>(across));
    for (int tile_y = 0; tile_y < down; ++tile_y) {
        const int top = tile_y * kChangeTileHeight;
        const int rows = std::min(kChangeTileHeight, h - top);
        std::fill(row.begin(), row.end(), Digest{});
        for (int y = top; y < top + rows; ++y) {
            const std::uint8_t* line = frame.rgb.data() + static_cast<std::size_t>(y) * w * 3;
            for (int t = 0; t < across; ++t) {
                const int x = t * kChangeTileWidth;
                row[static_cast<std::size_t>(t)].add(
                    line + static_cast<std::size_t>(x) * 3,
                    static_cast<std::size_t>(std::min(kChangeTileWidth, w - x)) * 3);
            }
        }
        for (int t = 0; t < across;) {
            // The run of changed tiles from t, their digests kept for the next frame.
            int end = t;
            while (end < across) {
                std::uint64_t& kept = digests_[static_cast<std::size_t>(tile_y) * across + end];
                const std::uint64_t now = row[static_cast<std::size_t>(end)].state;
                if (!fresh && kept == now) break;
                kept = now;
                ++end;
            }
            if (end == t) {
                ++t;
                continue;
            }
            const PixelRect run{t * kChangeTileWidth, top,
                                std::min(end * kChangeTileWidth, w) - t * kChangeTileWidth, rows};
            // A run under one of the same span in the row of tiles above grows that one.
            const auto above = std::find_if(areas.begin(), areas.end(), [&](const PixelRect& a) {
                return a.x == run.x && a.w == run.w && a.y + a.h == run.y;
            });
            if (above != areas.end()) {
                above->h += run.h;
            } else {
                areas.push_back(run);
            }
            t = end;
        }
    }
    return areas;
}

}  // namespace platform
