// Notices and the window title: what the program tells the user outside the emulated screen.
// Both go to the host of the running machine and do nothing when there is none.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A notice in code page 437 (the program's own texts and DOS paths), e.g. "Saved C:\GAME\A.PRC".
void notice(std::string_view cp437);
// A notice in UTF-8 (host paths, for the platform's own devices).
void host_notice(const std::string& utf8);
// The window title's part after the program's name, in code page 437; empty for none.
void set_window_title(std::string_view cp437);

}  // namespace platform
