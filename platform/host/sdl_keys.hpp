// Translation of SDL key events into the PC's KeyCodes: one table for the keys that give no text,
// and typed text (UTF-8) turned into code page 437 characters.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/pc/types.hpp"

namespace platform {

// The KeyCode of a key going down that types no text (Enter, Esc, Backspace, Tab, F1..F10, the
// cursor block, the keypad without NumLock, Ctrl and a letter); nothing for keys whose text
// arrives separately.
std::optional<KeyCode> translate_key_down(const SDL_Keysym& keysym);

// Typed text as code page 437 characters; an unknown (see platform/pc/utf8.hpp) types nothing,
// nor do the symbols of the control codes, which are keys.
std::string text_to_cp437(const char* utf8);

}  // namespace platform
