// The one loop of the batch commands that make a file of each operand (import, export): a
// progress line, the operands refused before anything is written, the staged files placed in
// time, each failure reported without stopping the others, and the exit status.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_console.hpp"
#include "cli/batch_outputs.hpp"
#include "platform/dos/host_files.hpp"

namespace cli {

struct OperandCommand {
    const char* name = "";  // "import"
    // Every input of the call: an output that is one of them is refused.
    platform::HostInputs inputs;
    // Where the file made from an operand goes, its name looked up in `names`.
    std::function<std::filesystem::path(const std::filesystem::path& operand,
                                        platform::HostNamesIgnoringCase& names)>
        output_of;
    // What the command does with one operand: the bytes of `out`, or nothing when `out` is kept.
    // It reads its inputs and looks up the names of its other files through `outputs`.
    std::function<std::optional<std::vector<std::uint8_t>>(
        const std::string& operand, const std::filesystem::path& out, BatchOutputs& outputs)>
        convert;
    // Whether the messages of a failure begin with the operand's name (else the failure's own
    // message names what failed).
    bool failures_name_the_operand = false;
};

// Runs `command` on every operand in turn: 0 when all went well, 1 when any failed. A usage
// error ends the call at once.
int convert_each_operand(const BatchArguments& args, BatchConsole& console,
                         const OperandCommand& command);

// The inputs of a call among its operands (not standard input).
platform::HostInputs inputs_of(const std::vector<std::string>& operands);

}  // namespace cli
