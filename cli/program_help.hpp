// What the reference of the vgapal command says besides its tables of options, keys and
// commands: the synopsis, the description, the FILE to start beside and the exit statuses.
// `vgapal --help` (usage_text) and the manual page are both written from them.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct ProgramReference {
    std::vector<const char*> synopsis;  // "[OPTION]... [FILE]", each a way to call the program
    const char* description;            // paragraphs, one a line
    const char* start_file;             // what FILE does
    const char* exit_status;
};

const ProgramReference& program_reference();

// `vgapal --help` without the commands' part.
std::string usage_text();

}  // namespace cli
