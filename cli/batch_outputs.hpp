// The new files of one batch command that converts many: staged beside their targets, placed
// together (synced, then renamed over the targets) at most a few hundred at a time, -n and -v
// followed. A file is read, and a name that depends on the files present is looked up, only after
// any staged file that would replace it is in place, so the command does what converting the
// files one after the other does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "cli/batch_console.hpp"
#include "cli/batch_streams.hpp"
#include "platform/dos/host_files.hpp"

namespace cli {

class BatchOutputs {
  public:
    BatchOutputs(BatchConsole& console, const BatchArguments& args, const char* command,
                 ProgressLine& progress);
    BatchOutputs(const BatchOutputs&) = delete;
    BatchOutputs& operator=(const BatchOutputs&) = delete;

    // Before `path` is read: the staged files are placed when one of them is to replace it.
    void ready_to_read(const std::filesystem::path& path);
    // The name `name_of` gives; when a staged file is to replace it, the staged files are placed
    // and the name is looked up again among the files now present.
    std::filesystem::path settled_name(const std::function<std::filesystem::path()>& name_of);
    // The names of the files in a directory, as they are with the files placed so far.
    platform::HostNamesIgnoringCase& names() { return names_; }
    // With -n, whether `path` exists or is staged already and is kept.
    bool keeps(const std::filesystem::path& path);
    // `bytes` as the new `path`: standard output and a stream the user named (-o /dev/stdout)
    // are written at once, any other file is staged.
    void stage(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // A line on standard error, the progress line out of its way.
    void tell(const std::string& line);
    // Places what is still staged; false when any file could not be placed.
    bool finish();

  private:
    BatchConsole& console_;
    const char* command_;
    OutputFiles files_;
    bool no_clobber_;
    ProgressLine& progress_;  // taken off the screen for the messages
    platform::HostFileReplacements staged_;
    std::vector<std::filesystem::path> pending_;  // staged, in order
    platform::HostNamesIgnoringCase names_;
    bool all_placed_ = true;

    // Each file that could not be placed is reported; with -v each placed one is named.
    void place();
};

}  // namespace cli
