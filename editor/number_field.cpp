// Fixed-width number fields with the percent sign for numbers that do not fit.
#include "editor/number_field.hpp"

#include <cstddef>

namespace editor {

std::string number_field(int value, int width) {
    const std::string digits = std::to_string(value);
    const std::size_t field = static_cast<std::size_t>(width);
    if (digits.size() > field) return "%" + digits;
    return std::string(field - digits.size(), ' ') + digits;
}

}  // namespace editor
