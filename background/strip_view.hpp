// The background strip at the foot of the editing screen and its commands F3, F9 and F10.
#pragma once

namespace background {

void draw_background_strip();
void load_background_command();  // F3
void strip_left();               // F9
void strip_right();              // F10

}  // namespace background
