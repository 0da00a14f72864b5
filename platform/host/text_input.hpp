// Text the user types into a host (UTF-8, as a window system or a browser delivers it) as the
// characters the PC's keyboard would give: code page 437.
#pragma once

#include <string>

namespace platform {

// Typed text as code page 437 characters; characters the code page lacks are dropped, and so are
// control characters (their keys arrive as keys, not as text).
std::string text_to_cp437(const char* utf8);

}  // namespace platform
