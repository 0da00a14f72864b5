// The key table of the browser's canvas host. The DOM names a key by what it does under the
// user's layout ("ArrowUp", "Home" for the keypad's 7 without NumLock), so one table by name
// covers the cursor block and the keypad alike; printable keys arrive as their character.
#include "platform/host/dom_keys.hpp"

#include <string>

#include "platform/host/text_input.hpp"

namespace platform {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", key::Enter},    {"Escape", key::Esc},
    {"Esc", key::Esc},        {"Backspace", key::Backspace},
    {"Tab", key::Tab},        {"F1", key::F1},
    {"F2", key::F2},          {"F3", key::F3},
    {"F4", key::F4},          {"F5", key::F5},
    {"F6", key::F6},          {"F7", key::F7},
    {"F8", key::F8},          {"F9", key::F9},
    {"F10", key::F10},        {"Home", key::Home},
    {"ArrowUp", key::Up},     {"Up", key::Up},
    {"PageUp", key::PgUp},    {"ArrowLeft", key::Left},
    {"Left", key::Left},      {"ArrowRight", key::Right},
    {"Right", key::Right},    {"End", key::End},
    {"ArrowDown", key::Down}, {"Down", key::Down},
    {"PageDown", key::PgDn},  {"Insert", key::Ins},
    {"Delete", key::Del},     {"Del", key::Del},
};

// Whether `key` is one character (one code point in UTF-8), as the DOM gives a printable key.
bool one_character(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                                                       : 4;
    return key.size() == length;
}

}  // namespace

DomKeyAction translate_dom_key(const DomKeyDown& event) {
    DomKeyAction action;
    if (event.meta) return action;
    if (event.alt && !event.ctrl && event.key == "Enter") {
        if (!event.repeat) action.kind = DomKeyAction::Kind::ToggleFullscreen;
        return action;
    }
    if (event.key == "F12") {
        if (!event.repeat) action.kind = DomKeyAction::Kind::Screenshot;
        return action;
    }
    // Ctrl and a letter give the control codes 1..26, as the PC's keyboard does; Ctrl+Shift+Z
    // gives Ctrl+Y's code, so it redoes as Ctrl+Y does. Ctrl with Alt is AltGr: it types.
    const bool ctrl = event.ctrl && !event.alt;
    if (ctrl && event.key.size() == 1) {
        const char c = event.key[0];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower >= 'a' && lower <= 'z') {
            action.kind = DomKeyAction::Kind::Keys;
            action.keys.push_back(lower == 'z' && event.shift ? KeyCode{25}
                                                              : KeyCode{lower - 'a' + 1});
        }
        return action;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == event.key) {
            action.kind = DomKeyAction::Kind::Keys;
            action.keys.push_back(named.code);
            return action;
        }
    }
    if (ctrl || !one_character(event.key)) return action;
    const std::string cp437 = text_to_cp437(std::string(event.key).c_str());
    for (const char c : cp437) action.keys.push_back(static_cast<unsigned char>(c));
    if (!action.keys.empty()) action.kind = DomKeyAction::Kind::Keys;
    return action;
}

}  // namespace platform
