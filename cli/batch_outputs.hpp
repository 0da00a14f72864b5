// The new files of one batch command that converts many: staged beside their targets, placed
// together (synced, then renamed over the targets) at most a few hundred at a time, -n and -v
// followed. A file is read, and a name that depends on the files present is looked up, only after
// any file that would replace it is staged and in place (the work under way that makes it is
// finished first), so the command does what converting the files one after the other does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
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

    // Before `path` is read: the staged files are placed when one of them, or the output of work
    // under way, is to replace it.
    void ready_to_read(const std::filesystem::path& path);
    // The name `name_of` gives; when a staged file (or the output of work under way) is to
    // replace it, the staged files are placed and the name is looked up again among the files now
    // present.
    std::filesystem::path settled_name(const std::function<std::filesystem::path()>& name_of);
    // The names of the files in a directory, as they are with the files placed so far.
    platform::HostNamesIgnoringCase& names() { return names_; }
    // With -n, whether `path` exists or is staged already and is kept.
    bool keeps(const std::filesystem::path& path);
    // `bytes` as the new `path`: standard output and a stream the user named (-o /dev/stdout)
    // are written at once, any other file is staged.
    void stage(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // The same for a `path` known to be such a stream or not.
    void stage_known(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     bool stream);
    // The new file for `path` begun on any thread, to be written there and staged with
    // stage_begun(), where it needs nothing but its folder; nothing where it needs more, and then
    // its bytes are staged (see HostFileReplacements::begin_beside); `path` is no stream.
    static std::optional<platform::HostFileReplacements::Begun> begin_beside(
        const std::filesystem::path& path);
    void stage_begun(const std::filesystem::path& path, platform::HostFileReplacements::Begun file);
    // Raises HostFileError when `output` is one of `inputs` (see platform::check_output); an
    // output the operand loop looked at already is not looked at again.
    void check_output(const std::filesystem::path& output, const platform::HostInputs& inputs);
    // A line on standard error, the progress line out of its way; while lines are held (see
    // hold_lines), it is held with them.
    void tell(const std::string& line);
    // Places what is still staged; false when any file could not be placed.
    bool finish();

    // For the operand loop. The work under way: `finish_all` ends it, staging what it made.
    void set_work_under_way(std::function<void()> finish_all);
    // `path` is the output of work under way, until settled() says it is staged or failed.
    void expect(const std::filesystem::path& path);
    void settled(const std::filesystem::path& path);
    // From now on the lines told go to `lines` (nullptr: to standard error again), to be told
    // later in the order of the operands.
    void hold_lines(std::vector<std::string>* lines) { held_lines_ = lines; }
    // The current operand's output `path` was looked at before anything was written: a stream
    // the program holds or none, and no input of the call but perhaps as such a stream (empty
    // path: none was).
    void looked_at(const std::filesystem::path& path, bool stream) {
        looked_at_ = path;
        looked_at_stream_ = stream;
    }
    // Raises HostFileError when `output` is the file `input` (as check_output does for one input).
    void check_apart(const std::filesystem::path& output, const std::filesystem::path& input);
    // Whether `path` names a stream the program holds (see platform::open_output_stream).
    bool is_stream(const std::filesystem::path& path) const;

  private:
    using Key = std::pair<std::filesystem::path, std::string>;

    BatchConsole& console_;
    const char* command_;
    OutputFiles files_;
    bool no_clobber_;
    ProgressLine& progress_;  // taken off the screen for the messages
    // The staged files, a few hundred to a group, and the paths they were staged for in order:
    // the group being filled and the one before it, whose files sync meanwhile.
    struct Group {
        platform::HostFileReplacements files;
        std::vector<std::filesystem::path> paths;
    };
    std::unique_ptr<Group> filling_ = std::make_unique<Group>();
    std::unique_ptr<Group> syncing_;
    platform::HostNamesIgnoringCase names_;
    bool all_placed_ = true;
    std::function<void()> finish_work_under_way_;
    // The outputs of work under way: where each lies and its name in upper case, and the same of
    // the file a link among them leads to.
    std::multiset<Key> expected_;
    std::multimap<std::filesystem::path, std::vector<Key>> expected_keys_;  // by output
    platform::HostInputs keys_;
    platform::HostInputs one_input_;  // for check_apart
    std::vector<std::string>* held_lines_ = nullptr;
    std::filesystem::path looked_at_;
    bool looked_at_stream_ = false;

    // Whether a staged file or the output of work under way is to replace `path`.
    bool will_replace(const std::filesystem::path& path) const;
    // Ends the work under way and places every staged file.
    void place_everything();
    std::vector<Key> keys_of_output(const std::filesystem::path& path);
    // Places every staged file.
    void place();
    // A full group's files start syncing while the next group fills; the group before it is placed
    // first.
    void hand_over();
    // Places the group's files (once they are synced): each file that could not be placed is
    // reported; with -v each placed one is named.
    void place_group(std::unique_ptr<Group>& group);
};

}  // namespace cli
