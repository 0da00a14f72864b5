// The key script of the headless host: white-space separated tokens, '#' to the end of a line a
// comment. Key names (Enter, Esc, Tab, Backspace, Space, Up, Down, Left, Right, Home, End, PgUp,
// PgDn, Ins, Del, F1..F10), "text" typed character by character, key:N, wait:S, snap:FILE.png,
// dump:FILE, and the mouse: click:X,Y, dclick:X,Y and wheel:N@X,Y in the pixels of the picture a
// snapshot shows.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/pointer.hpp"
#include "platform/pc/types.hpp"

namespace platform {

struct ScriptStep {
    enum class Kind { Key, Wait, Snap, Dump, Pointer };
    Kind kind = Kind::Key;
    KeyCode key = 0;       // Key
    PointerEvent pointer;  // Pointer
    double seconds = 0.0;  // Wait
    std::string path;      // Snap, Dump: relative to the start directory
};

struct KeyScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises KeyScriptError naming the line of a bad token.
std::vector<ScriptStep> parse_key_script(std::string_view text);

}  // namespace platform
