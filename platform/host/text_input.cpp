// Typed text, UTF-8 to code page 437, through the program's one codec.
#include "platform/host/text_input.hpp"

#include <optional>

#include "platform/pc/utf8.hpp"

namespace platform {

std::string text_to_cp437(const char* utf8) {
    return utf8_to_cp437(utf8, Cp437Controls::Unknown, std::nullopt);
}

}  // namespace platform
