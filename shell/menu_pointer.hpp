// The mouse in the main menu, as the keys it stands for: a click on an item moves the highlight
// there with Up or Down and presses Enter.
// State: reads state::shell().menu_choice.
#pragma once

#include <vector>

#include "platform/pc/pointer.hpp"

namespace shell {

// The menu item (0..3) at a pixel of the title screen, or -1: item m owns the 16 rows from its
// outline's top, x 181..319.
int menu_item_at(int x, int y);

std::vector<platform::KeyCode> menu_pointer_keys(const platform::PointerEvent& event);

}  // namespace shell
