// A file dropped on the window, as the screen that takes it sees it: a key of its own (no key of
// the PC gives it) that the screen's key table binds, with the file's DOS path kept as the
// dropped file of the shell's state. A file outside drive C: (or without a DOS name) is said in
// a notice and gives no key.
// State: writes state::shell().dropped_path.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/pointer.hpp"

namespace files {

inline constexpr platform::KeyCode kDropKey = 0x10000;

// The keys of a Drop event: kDropKey with the file's DOS path kept, or none.
std::vector<platform::KeyCode> drop_keys(const platform::PointerEvent& event);

// A DOS path split into its directory (ending in a backslash) and its last name.
struct DosPathParts {
    std::string directory;
    std::string name;
};
DosPathParts split_dos_path(const std::string& dos_path);

}  // namespace files
