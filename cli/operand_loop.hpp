// The one loop of the batch commands that make a file of each operand (import, export): a
// progress line, the operands refused before anything is written, the staged files placed in
// time, each failure reported without stopping the others, and the exit status. What each
// operand needs of the files present is settled on the command's thread in the order of the
// operands; the rest of its work runs on the conversion threads, several operands at once, and
// its messages and its file come out in the order of the operands all the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_console.hpp"
#include "cli/batch_conversions.hpp"
#include "cli/batch_outputs.hpp"
#include "platform/dos/host_files.hpp"

namespace cli {

// The rest of one operand's work, which may run on a conversion thread at the same time as other
// operands' work: it converts with that thread's converter and returns the bytes of the output,
// telling its lines through `told` (shown before its failure, if any, in the order of the
// operands). It reads only what the command's thread made ready for it (see
// BatchOutputs::ready_to_read) and touches no other state the command shares.
using OperandWork = std::function<std::vector<std::uint8_t>(PictureConverter& converter,
                                                            std::vector<std::string>& told)>;

struct OperandCommand {
    const char* name = "";  // "import"
    // Every input of the call: an output that is one of them is refused.
    platform::HostInputs inputs;
    // Where the file made from an operand goes, its name looked up in `names`.
    std::function<std::filesystem::path(const std::filesystem::path& operand,
                                        platform::HostNamesIgnoringCase& names)>
        output_of;
    // What the command does with one operand, on the command's thread and in the order of the
    // operands: it looks at the files present (their names, -n, the inputs it reads, through
    // `outputs`) and gives the work that makes the bytes of `out`, or nothing when `out` is kept.
    std::function<std::optional<OperandWork>(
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
