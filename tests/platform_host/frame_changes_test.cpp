// Where a frame changed since the last: all of the first and of one of another size, nothing for
// the same frame, else the tiles of 16 x 8 that hold a change, joined along rows and down runs of
// the same span.
#include "platform/host/frame_changes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::PixelRect;

platform::Frame blank(int w, int h) {
    platform::Frame frame;
    frame.width = w;
    frame.height = h;
    frame.rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
    return frame;
}

void touch(platform::Frame& frame, int x, int y) {
    frame.rgb[3 * (static_cast<std::size_t>(y) * frame.width + x) + 1] ^= 0x40;
}

TEST(FrameChanges, TheTilesThatHoldAChange) {
    platform::FrameChanges changes;
    platform::Frame frame = blank(320, 200);
    EXPECT_EQ(changes.since_last(frame), (std::vector<PixelRect>{{0, 0, 320, 200}}));
    EXPECT_TRUE(changes.since_last(frame).empty());

    touch(frame, 17, 9);  // tile (1, 1)
    EXPECT_EQ(changes.since_last(frame), (std::vector<PixelRect>{{16, 8, 16, 8}}));
    EXPECT_TRUE(changes.since_last(frame).empty());

    // Tiles side by side make one run; the same run in the next row of tiles grows it; a run
    // of another span starts its own; the last tiles end at the frame's edge.
    touch(frame, 17, 9);
    touch(frame, 40, 9);   // tile (2, 1)
    touch(frame, 20, 20);  // tiles (1, 2) and (2, 2)
    touch(frame, 35, 23);
    touch(frame, 319, 199);  // tile (19, 24)
    touch(frame, 100, 22);   // tile (6, 2)
    EXPECT_EQ(changes.since_last(frame),
              (std::vector<PixelRect>{{16, 8, 32, 16}, {96, 16, 16, 8}, {304, 192, 16, 8}}));

    // A frame of another size is new everywhere, however alike.
    EXPECT_EQ(changes.since_last(blank(640, 400)), (std::vector<PixelRect>{{0, 0, 640, 400}}));
}

// Every single changed byte of a tile is seen, wherever it lies in the tile.
TEST(FrameChanges, AnyChangedByteIsSeen) {
    platform::FrameChanges changes;
    platform::Frame frame = blank(40, 20);  // tiles of the edge narrower and lower than 16 x 8
    changes.since_last(frame);
    for (std::size_t at = 0; at < frame.rgb.size(); ++at) {
        frame.rgb[at] ^= 1;
        const std::vector<PixelRect> seen = changes.since_last(frame);
        ASSERT_EQ(seen.size(), 1u) << at;
        const int x = static_cast<int>(at / 3) % 40, y = static_cast<int>(at / 3) / 40;
        EXPECT_TRUE(x >= seen[0].x && x < seen[0].x + seen[0].w && y >= seen[0].y &&
                    y < seen[0].y + seen[0].h)
            << at;
    }
}

}  // namespace
