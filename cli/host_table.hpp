// The hosts the program runs on, one row each: the first whose condition the command line meets
// is the one opened. A new host is a file of platform/host/ and a row here.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#include "cli/command_line.hpp"
#include "platform/dos/machine.hpp"
#include "platform/pc/host.hpp"

namespace cli {

// A problem with the options or the set-up, reported before the program starts.
struct SetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct HostChoice {
    std::string_view name;
    // Whether this host is the one the command line asks for.
    bool (*chosen)(const CommandLine& options);
    // Opens it; raises platform::NoDisplay when there is nowhere to show the picture and
    // SetupError for options it cannot use.
    std::unique_ptr<platform::Host> (*open)(const CommandLine& options,
                                            const platform::MachineConfig& config);
    // Whether a run-time error stays on the screen until a key is pressed, for a user to read.
    bool shows_errors = false;
};

// The rows of this build, in the order they are tried.
std::span<const HostChoice> host_table();

// The first row whose condition `options` meets.
const HostChoice& choose_host(const CommandLine& options);

}  // namespace cli
