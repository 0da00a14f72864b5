// The key script of the headless host: white-space separated tokens, '#' to the end of a line a
// comment. Key names (Enter, Esc, Tab, Backspace, Space, Up, Down, Left, Right, Home, End, PgUp,
// PgDn, Ins, Del, F1..F10), "text" typed character by character, key:N, wait:S, snap:FILE.png,
// dump:FILE, and the mouse: click:X,Y, dclick:X,Y and wheel:N@X,Y in the pixels of the picture a
// snapshot shows, drop:FILE for a file dropped on the window. The window's own: window:FILE.png
// (or window:WxH:FILE.png) pictures the window as it shows the screen, F11 shows or hides its
// information line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/pointer.hpp"
#include "platform/pc/types.hpp"

namespace platform {

struct ScriptStep {
    enum class Kind { Key, Wait, Snap, Dump, Pointer, Window, InfoLine };
    Kind kind = Kind::Key;
    KeyCode key = 0;       // Key
    PointerEvent pointer;  // Pointer (a Drop's path is relative to the start directory)
    double seconds = 0.0;  // Wait
    std::string path;      // Snap, Dump, Window: relative to the start directory
    int width = 0;         // Window: the window's size; 0: the default window's
    int height = 0;
};

struct KeyScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises KeyScriptError naming the line of a bad token.
std::vector<ScriptStep> parse_key_script(std::string_view text);

}  // namespace platform
