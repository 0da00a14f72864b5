// Text the user types into a host (UTF-8, as a window system or a browser delivers it) as the
// characters the PC's keyboard would give: code page 437.
#pragma once

#include <string>

namespace platform {

// Typed text as code page 437 characters; an unknown (see platform/pc/utf8.hpp) types nothing,
// nor do the symbols of the control codes, which are keys.
std::string text_to_cp437(const char* utf8);

}  // namespace platform
