// Pointer positions as text cells, and the key steps screens turn a pointer event into.
#include "platform/pc/pointer.hpp"

#include "platform/pc/pc.hpp"

namespace platform {

namespace {
constexpr int kCellWidth = 8;
}  // namespace

TextCell text_cell_at(const PointerEvent& event) {
    const ModeInfo& info = pc().vga.info();
    return {event.y / info.cell_height + 1, event.x / kCellWidth + 1};
}

void append_steps(std::vector<KeyCode>& keys, int from, int to, KeyCode back, KeyCode forward) {
    for (int at = from; at < to; ++at) keys.push_back(forward);
    for (int at = from; at > to; --at) keys.push_back(back);
}

}  // namespace platform
