// The key table of the window host. Printable characters come as SDL text input (so Shift and the
// keyboard layout apply, and held keys repeat; see text_input.hpp); this table covers the keys that
// type no text.
#include "platform/host/sdl_keys.hpp"

namespace platform {

namespace {

struct KeyTranslation {
    SDL_Keycode sym;        // matched by the layout's key symbol...
    SDL_Scancode scancode;  // ...or, on the keypad, by the key's position
    KeyCode code;
    bool text_with_numlock;  // keypad digit or point: with NumLock on it arrives as text instead
};

constexpr KeyTranslation kKeys[] = {
    {SDLK_RETURN, SDL_SCANCODE_UNKNOWN, key::Enter, false},
    {SDLK_ESCAPE, SDL_SCANCODE_UNKNOWN, key::Esc, false},
    {SDLK_BACKSPACE, SDL_SCANCODE_UNKNOWN, key::Backspace, false},
    {SDLK_TAB, SDL_SCANCODE_UNKNOWN, key::Tab, false},
    {SDLK_F1, SDL_SCANCODE_UNKNOWN, key::F1, false},
    {SDLK_F2, SDL_SCANCODE_UNKNOWN, key::F2, false},
    {SDLK_F3, SDL_SCANCODE_UNKNOWN, key::F3, false},
    {SDLK_F4, SDL_SCANCODE_UNKNOWN, key::F4, false},
    {SDLK_F5, SDL_SCANCODE_UNKNOWN, key::F5, false},
    {SDLK_F6, SDL_SCANCODE_UNKNOWN, key::F6, false},
    {SDLK_F7, SDL_SCANCODE_UNKNOWN, key::F7, false},
    {SDLK_F8, SDL_SCANCODE_UNKNOWN, key::F8, false},
    {SDLK_F9, SDL_SCANCODE_UNKNOWN, key::F9, false},
    {SDLK_F10, SDL_SCANCODE_UNKNOWN, key::F10, false},
    {SDLK_HOME, SDL_SCANCODE_UNKNOWN, key::Home, false},
    {SDLK_UP, SDL_SCANCODE_UNKNOWN, key::Up, false},
    {SDLK_PAGEUP, SDL_SCANCODE_UNKNOWN, key::PgUp, false},
    {SDLK_LEFT, SDL_SCANCODE_UNKNOWN, key::Left, false},
    {SDLK_RIGHT, SDL_SCANCODE_UNKNOWN, key::Right, false},
    {SDLK_END, SDL_SCANCODE_UNKNOWN, key::End, false},
    {SDLK_DOWN, SDL_SCANCODE_UNKNOWN, key::Down, false},
    {SDLK_PAGEDOWN, SDL_SCANCODE_UNKNOWN, key::PgDn, false},
    {SDLK_INSERT, SDL_SCANCODE_UNKNOWN, key::Ins, false},
    {SDLK_DELETE, SDL_SCANCODE_UNKNOWN, key::Del, false},
    // The keypad: Enter always; the digits and point give the cursor keys while NumLock is off.
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_ENTER, key::Enter, false},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_7, key::Home, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_8, key::Up, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_9, key::PgUp, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_4, key::Left, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_6, key::Right, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_1, key::End, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_2, key::Down, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_3, key::PgDn, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_0, key::Ins, true},
    {SDLK_UNKNOWN, SDL_SCANCODE_KP_PERIOD, key::Del, true},
};

bool is_keypad(SDL_Scancode scancode) {
    return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
}

}  // namespace

std::optional<KeyCode> translate_key_down(const SDL_Keysym& keysym) {
    // Ctrl and a letter give the control codes 1..26, as the PC's keyboard does (no text comes
    // for them). Ctrl+Shift+Z gives Ctrl+Y's code, so it redoes as Ctrl+Y does.
    const bool ctrl = (keysym.mod & KMOD_CTRL) != 0 && (keysym.mod & (KMOD_ALT | KMOD_MODE)) == 0;
    if (ctrl && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
        if (keysym.sym == SDLK_z && (keysym.mod & KMOD_SHIFT) != 0) return KeyCode{25};
        return static_cast<KeyCode>(keysym.sym - SDLK_a + 1);
    }
    const bool keypad = is_keypad(keysym.scancode);
    for (const KeyTranslation& k : kKeys) {
        const bool match =
            keypad ? k.scancode == keysym.scancode : (k.sym != SDLK_UNKNOWN && k.sym == keysym.sym);
        if (!match) continue;
        if (k.text_with_numlock && (keysym.mod & KMOD_NUM) != 0) return std::nullopt;
        return k.code;
    }
    return std::nullopt;
}

}  // namespace platform
