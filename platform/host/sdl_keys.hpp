// Translation of SDL key events into the PC's KeyCodes: one table for the keys that give no text
// (typed text is text_input.hpp's).
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/pc/types.hpp"

namespace platform {

// The KeyCode of a key going down that types no text (Enter, Esc, Backspace, Tab, F1..F10, the
// cursor block, the keypad without NumLock, Ctrl and a letter); nothing for keys whose text
// arrives separately.
std::optional<KeyCode> translate_key_down(const SDL_Keysym& keysym);

}  // namespace platform
