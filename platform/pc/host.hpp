// What the emulated PC needs of the machine it runs on: a place to show frames, a source of key
// presses and a clock. The window host, the headless host and the browser's canvas implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/pc/info_line.hpp"

namespace platform {

class Vga;
class Keyboard;

class Host {
  public:
    virtual ~Host() = default;

    // Shows the display if it changed since the last frame, then blocks until a key goes down or
    // the PC timer reaches `deadline_tick` (no deadline: until a key). Presses go to the keyboard.
    virtual void wait(Vga& vga, Keyboard& keyboard, std::optional<std::uint64_t> deadline_tick) = 0;
    // Delivers pending events without blocking (the window host); the headless host does nothing.
    virtual void pump(Vga& vga, Keyboard& keyboard) = 0;
    // PC timer ticks since the host started.
    virtual std::uint64_t ticks() = 0;
    // While set, a request to close the window arrives as Esc instead of ending the program.
    virtual void set_close_acts_as_esc(bool on) { close_acts_as_esc_ = on; }
    // A short message for the user outside the emulated screen (UTF-8): the window shows it over
    // the picture for a moment, the headless host writes it to standard error. It never touches
    // display memory or the colour registers.
    virtual void notice(const std::string& /*utf8*/) {}
    // What the window's title says about the program's work (UTF-8; empty: just the program).
    virtual void set_title(const std::string& /*utf8*/) {}
    // The information line outside the emulated screen: the window draws it under the picture
    // (while the user has it on), the headless host pictures it when a script asks. It replaces
    // the line shown before and stays until the next one.
    virtual void show_info_line(const InfoLine& /*line*/) {}
    // The program has ended on the screen `vga` shows (the headless host takes the snapshots the
    // script asks for after the last key; the page says that the program has ended).
    virtual void finish(const Vga& /*vga*/) {}

  protected:
    bool close_acts_as_esc_ = false;
};

// Thrown by a host when the user closes the window outside the editor: the program quits.
struct QuitRequested {};
// Thrown by the headless host when the program wants a key and the script has none left.
struct KeysRanOut {};

}  // namespace platform
