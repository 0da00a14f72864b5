// What the name of a file tells: its extension.
#pragma once

#include <string>

namespace interchange {

// The extension of the last component of a name or path, in lower case with its dot (".pcx"), or
// empty; a leading dot (".profile") starts no extension.
std::string lower_extension(const std::string& name);

}  // namespace interchange
