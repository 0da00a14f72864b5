// Pointer positions of the menu items, turned into the menu's keys.
#include "shell/menu_pointer.hpp"

#include "state/program_state.hpp"

namespace shell {

namespace {
constexpr int kLeft = 181;
constexpr int kRight = 319;
constexpr int kTop = 106;
constexpr int kItemPitch = 16;
constexpr int kItems = 4;
}  // namespace

int menu_item_at(int x, int y) {
    if (x < kLeft || x > kRight || y < kTop || y >= kTop + kItems * kItemPitch) return -1;
    return (y - kTop) / kItemPitch;
}

std::vector<platform::KeyCode> menu_pointer_keys(const platform::PointerEvent& event) {
    std::vector<platform::KeyCode> keys;
    if (event.kind == platform::PointerEvent::Kind::Wheel) return keys;
    const int item = menu_item_at(event.x, event.y);
    if (item < 0) return keys;
    platform::append_steps(keys, state::shell().menu_choice, item, platform::key::Up,
                           platform::key::Down);
    keys.push_back(platform::key::Enter);
    return keys;
}

}  // namespace shell
