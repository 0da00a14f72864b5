// The command interpreter of the emulated DOS, the program's own: dir (with a pattern and a
// redirection), cd / chdir, del / erase and copy. Nothing is ever handed to a system shell.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Drive;

// Carries out `line` on `drive`. Commands that fail report nothing (as an interpreter's messages,
// nobody reads them); lines it does not know are refused and change nothing. A line longer than
// 124 characters raises "Illegal function call". Returns whether the command took effect.
bool interpret_command(Drive& drive, std::string_view line);

}  // namespace platform
