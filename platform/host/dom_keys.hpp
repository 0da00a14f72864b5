// Translation of the browser's key events (the DOM's KeyboardEvent: its `key` value and its
// modifiers) into what the PC's keyboard gives, for the browser's canvas host: one table for the
// keys that type no text, typed text in code page 437, and the two keys the host keeps for itself
// as the window does (Alt+Enter for full screen, F12 for a screenshot).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/types.hpp"

namespace platform {

struct DomKeyDown {
    std::string_view key;  // KeyboardEvent.key: "a", "A", "Enter", "ArrowUp", "F5", "Dead", ...
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
    bool repeat = false;  // held down: the browser's repeat
};

struct DomKeyAction {
    enum class Kind { None, Keys, ToggleFullscreen, Screenshot };
    Kind kind = Kind::None;
    std::vector<KeyCode> keys;  // Keys: pressed in order (a typed character is one key)
};

// What a key going down does. Nothing for a modifier alone, a dead key, a key the PC lacks, or a
// combination with the system's own key (Meta), which belongs to the desktop.
DomKeyAction translate_dom_key(const DomKeyDown& event);

}  // namespace platform
