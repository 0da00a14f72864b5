// Numbers right-aligned in a fixed field, as the editor's info panel shows them.
#pragma once

#include <string>

namespace editor {

// `value` right-aligned in `width` characters; a number wider than its field is written as a
// percent sign followed by all its digits.
std::string number_field(int value, int width);

}  // namespace editor
