// The browser's key events as the PC's keys: the table of keys that type no text, Ctrl and a
// letter, typed characters in code page 437, the host's own keys, and what gives nothing.
#include "platform/host/dom_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/text_input.hpp"
#include "platform/pc/types.hpp"

namespace {

using platform::DomKeyAction;
using platform::DomKeyDown;
using platform::KeyCode;
namespace key = platform::key;

// One row of the table: the event given to the translation and both parts of the action expected
// back. `what` only labels a failure.
struct Case {
    const char* what;
    DomKeyDown event;
    DomKeyAction::Kind kind;
    std::vector<KeyCode> keys;
};

// Builds a key press from the browser's key name. Shift does not change the name, so a capital
// needs both "R" and shift set. The flags come in the order ctrl, alt, shift, so `down("Enter",
// false, true)` is Alt+Enter. `meta` and `repeat` are not parameters; a test that needs them sets
// them on the returned event.
DomKeyDown down(const char* name, bool ctrl = false, bool alt = false, bool shift = false) {
    DomKeyDown event;
    event.key = name;
    event.ctrl = ctrl;
    event.alt = alt;
    event.shift = shift;
    return event;
}

TEST(DomKeys, EveryKeyOfTheWindowGivesThePcsCode) {
    using K = DomKeyAction::Kind;
    // Ctrl and a letter gives the letter's place in the alphabet: a is 1, w is 23, z is 26.
    // Ctrl+Shift+Z is the exception, giving 25, the code of Ctrl+Y. With Alt held as well, Ctrl no
    // longer makes a control code, so "@" stays itself. Names outside ASCII are written as UTF-8
    // bytes: C3 A9 is one character and must give the single code 0x82.
    const Case cases[] = {
        {"Enter", down("Enter"), K::Keys, {key::Enter}},
        {"Esc", down("Escape"), K::Keys, {key::Esc}},
        {"Backspace", down("Backspace"), K::Keys, {key::Backspace}},
        {"Tab", down("Tab"), K::Keys, {key::Tab}},
        {"F1", down("F1"), K::Keys, {key::F1}},
        {"F5, the browser's reload", down("F5"), K::Keys, {key::F5}},
        {"F10", down("F10"), K::Keys, {key::F10}},
        {"Home", down("Home"), K::Keys, {key::Home}},
        {"Up", down("ArrowUp"), K::Keys, {key::Up}},
        {"PgUp", down("PageUp"), K::Keys, {key::PgUp}},
        {"Left", down("ArrowLeft"), K::Keys, {key::Left}},
        {"Right", down("ArrowRight"), K::Keys, {key::Right}},
        {"End", down("End"), K::Keys, {key::End}},
        {"Down", down("ArrowDown"), K::Keys, {key::Down}},
        {"PgDn", down("PageDown"), K::Keys, {key::PgDn}},
        {"Ins", down("Insert"), K::Keys, {key::Ins}},
        {"Del", down("Delete"), K::Keys, {key::Del}},
        {"Shift+arrow: the arrow", down("ArrowUp", false, false, true), K::Keys, {key::Up}},
        {"Ctrl+Enter: Enter", down("Enter", true), K::Keys, {key::Enter}},
        {"a letter", down("r"), K::Keys, {'r'}},
        {"a capital", down("R", false, false, true), K::Keys, {'R'}},
        {"space", down(" "), K::Keys, {32}},
        {"the keypad's 7 with NumLock", down("7"), K::Keys, {'7'}},
        {"Ctrl+Z: undo", down("z", true), K::Keys, {26}},
        {"Ctrl+Y: redo", down("y", true), K::Keys, {25}},
        {"Ctrl+Shift+Z: redo as Ctrl+Y", down("Z", true, false, true), K::Keys, {25}},
        {"Ctrl+A", down("a", true), K::Keys, {1}},
        {"Ctrl+W, a browser key", down("w", true), K::Keys, {23}},
        {"AltGr (Ctrl+Alt) types", down("@", true, true), K::Keys, {'@'}},
        {"a character of the upper half", down("\xC3\xA9"), K::Keys, {0x82}},  // é
        {"Alt+Enter: full screen", down("Enter", false, true), K::ToggleFullscreen, {}},
        {"F12: a screenshot", down("F12"), K::Screenshot, {}},
        {"a character the code page lacks", down("\xE2\x82\xAC"), K::None, {}},  // €
        {"Ctrl and a digit", down("1", true), K::None, {}},
        {"a modifier alone", down("Shift"), K::None, {}},
        {"a dead key", down("Dead"), K::None, {}},
        {"F11, not a key of the program", down("F11"), K::None, {}},
        {"an unknown name", down("AudioVolumeUp"), K::None, {}},
    };
    for (const Case& c : cases) {
        const DomKeyAction action = platform::translate_dom_key(c.event);
        EXPECT_EQ(action.kind, c.kind) << c.what;
        // Compared for every kind, so a host action or an ignored key must also leave the list
        // empty and pass no key to the program.
        EXPECT_EQ(action.keys, c.keys) << c.what;
    }
}

TEST(DomKeys, TheDesktopsKeyAndHeldHostKeysGiveNothing) {
    // The table expects 26 for this same event without `meta`, so the flag alone must turn it into
    // nothing.
    DomKeyDown meta = down("z", true);
    meta.meta = true;
    EXPECT_EQ(platform::translate_dom_key(meta).kind, DomKeyAction::Kind::None);
    DomKeyDown held = down("F12");
    // A first F12 press gives a screenshot; its repeats must not, or holding the key would save
    // one after another.
    held.repeat = true;
    EXPECT_EQ(platform::translate_dom_key(held).kind, DomKeyAction::Kind::None);
    held = down("Enter", false, true);
    // The assignment above replaced the whole event, so the flag has to be set again. Without it,
    // Alt+Enter toggles full screen.
    held.repeat = true;
    EXPECT_EQ(platform::translate_dom_key(held).kind, DomKeyAction::Kind::None);
    // A held ordinary key repeats, as on the PC.
    held = down("ArrowRight");
    held.repeat = true;
    EXPECT_EQ(platform::translate_dom_key(held).keys, std::vector<KeyCode>{key::Right});
}

TEST(TextInput, TypedTextBecomesCodePage437) {
    struct TextCase {
        const char* utf8;
        std::string cp437;
    };
    // A character that cannot be converted is dropped with no placeholder, and the text after it
    // is kept: a stray 0x80 before "x" leaves "x". The euro row splits its literal because a hex
    // escape takes every hex digit that follows, and "b" would be read as part of \xAC.
    const TextCase cases[] = {
        {"Hills 2", "Hills 2"},
        {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},  // été
        {"\xE2\x96\x91", "\xB0"},            // ░
        {"\xC3\x9F", "\xE1"},                // ß
        {"a\xE2\x82\xAC"
         "b",
         "ab"},              // € is not in the code page
        {"\t\r\n\x7F", ""},  // control characters are keys, not text
        {"\xC3", ""},        // a sequence cut short
        {"\x80x", "x"},      // a stray continuation byte
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(platform::text_to_cp437(c.utf8), c.cp437) << c.utf8;
    }
}

}  // namespace
