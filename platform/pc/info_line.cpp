// The information line's parts.
#include "platform/pc/info_line.hpp"

namespace platform {

InfoLine& InfoLine::add(std::string_view cp437, std::uint8_t attribute) {
    parts.push_back({std::string(cp437), attribute, -1});
    return *this;
}

InfoLine& InfoLine::add_swatch(int colour_register, int cells) {
    parts.push_back({std::string(static_cast<std::size_t>(cells), ' '), 0x07, colour_register});
    return *this;
}

std::string InfoLine::text() const {
    std::string all;
    for (const Part& part : parts) all += part.text;
    return all;
}

}  // namespace platform
