// JSON strings for any bytes: valid UTF-8 is kept, control characters, quotes and backslashes
// are escaped, and each byte that is not part of valid UTF-8 is written as the escape \udcXX
// (U+DC80 + the byte, the convention of Python's "surrogateescape", so os.fsencode() of the
// parsed string gives the original bytes back). The result is always valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace interchange {

std::string json_string(std::string_view bytes);

}  // namespace interchange
