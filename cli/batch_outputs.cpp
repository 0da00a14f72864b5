// Staging and placing the new files of a batch command.
#include "cli/batch_outputs.hpp"

#include <algorithm>
#include <system_error>

#include "cli/batch_command_list.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

// Staged files placed at most this many at a time, so that an interrupted command leaves a
// bounded number of temporaries (and open descriptors) behind.
constexpr std::size_t kFilesPerSync = 256;
// A batch of at least this many files has its folders listed at the first look-up.
constexpr std::size_t kManyFiles = 64;

}  // namespace

BatchOutputs::BatchOutputs(BatchConsole& console, const BatchArguments& args, const char* command,
                           ProgressLine& progress)
    : console_(console),
      command_(command),
      files_(console, args, command),
      no_clobber_(args.flag("-n")),
      progress_(progress) {
    // A batch of many files looks up many names in few folders: each is listed at once.
    if (args.operands.size() >= kManyFiles) names_.list_at_first_look();
}

bool BatchOutputs::will_replace(const fs::path& path) const {
    return filling_->files.stages(path) || (syncing_ && syncing_->files.stages(path)) ||
           expected_.count(keys_.key_of(path)) != 0;
}

void BatchOutputs::place_everything() {
    if (finish_work_under_way_) finish_work_under_way_();
    place();
}

void BatchOutputs::ready_to_read(const fs::path& path) {
    if (will_replace(path)) place_everything();
}

fs::path BatchOutputs::settled_name(const std::function<fs::path()>& name_of) {
    fs::path first = name_of();
    if (!will_replace(first)) return first;
    place_everything();
    return name_of();
}

bool BatchOutputs::keeps(const fs::path& path) {
    if (!no_clobber_) return false;
    if (will_replace(path)) return true;
    if (!files_.would_keep(path)) return false;
    if (const auto line = files_.kept_line(path)) tell(*line);
    return true;
}

void BatchOutputs::stage(const fs::path& path, std::span<const std::uint8_t> bytes) {
    stage_known(path, bytes, platform::open_output_stream(path).has_value());
}

std::optional<platform::HostFileReplacements::Begun> BatchOutputs::begin_beside(
    const fs::path& path) {
    return platform::HostFileReplacements::begin_beside(path);
}

void BatchOutputs::stage_begun(const fs::path& path, platform::HostFileReplacements::Begun file) {
    // With -n a file that another process makes before the commit is kept too.
    filling_->files.stage_begun(path, std::move(file), !no_clobber_);
    filling_->paths.push_back(path);
    if (filling_->files.size() >= kFilesPerSync) hand_over();
}

void BatchOutputs::check_apart(const fs::path& output, const fs::path& input) {
    one_input_.clear();
    one_input_.add(input);
    platform::check_output(output, one_input_,
                           !names_.may_hold(output.parent_path(), output.filename().string()));
}

bool BatchOutputs::is_stream(const fs::path& path) const {
    if (path == looked_at_) return looked_at_stream_;
    return platform::open_output_stream(path).has_value();
}

void BatchOutputs::check_output(const fs::path& output, const platform::HostInputs& inputs) {
    if (output == looked_at_ && !looked_at_stream_) return;
    platform::check_output(output, inputs);
}

void BatchOutputs::stage_known(const fs::path& path, std::span<const std::uint8_t> bytes,
                               bool stream) {
    if (is_standard_stream(path.string())) {
        console_.write_output(bytes);
        return;
    }
    // A stream the user named (-o /dev/stdout) is written at once, never replaced.
    if (stream) {
        platform::write_host_output(path, bytes, platform::HostInputs{});
        return;
    }
    // With -n a file that another process makes before the commit is kept too.
    filling_->files.stage(path, bytes, !no_clobber_);
    filling_->paths.push_back(path);
    if (filling_->files.size() >= kFilesPerSync) hand_over();
}

void BatchOutputs::tell(const std::string& line) {
    if (held_lines_ != nullptr) {
        held_lines_->push_back(line);
        return;
    }
    progress_.clear();
    message_line(console_, line);
}

bool BatchOutputs::finish() {
    place();
    return all_placed_;
}

void BatchOutputs::set_work_under_way(std::function<void()> finish_all) {
    finish_work_under_way_ = std::move(finish_all);
}

std::vector<BatchOutputs::Key> BatchOutputs::keys_of_output(const fs::path& path) {
    std::vector<Key> keys{keys_.key_of(path)};
    // A link is replaced by the file it leads to, which is then what a read must wait for.
    if (names_.may_be_link(path.parent_path(), path.filename().string())) {
        std::error_code ec;
        const fs::path target = fs::weakly_canonical(path, ec);
        if (!ec) keys.push_back(keys_.key_of(target));
    }
    return keys;
}

void BatchOutputs::expect(const fs::path& path) {
    if (is_standard_stream(path.string())) return;
    std::vector<Key> keys = keys_of_output(path);
    expected_.insert(keys.begin(), keys.end());
    expected_keys_.emplace(path, std::move(keys));
}

void BatchOutputs::settled(const fs::path& path) {
    const auto keys = expected_keys_.find(path);
    if (keys == expected_keys_.end()) return;
    for (const Key& key : keys->second) {
        const auto found = expected_.find(key);
        if (found != expected_.end()) expected_.erase(found);
    }
    expected_keys_.erase(keys);
}

void BatchOutputs::place() {
    place_group(syncing_);
    place_group(filling_);
    filling_ = std::make_unique<Group>();
}

void BatchOutputs::hand_over() {
    place_group(syncing_);
    syncing_ = std::move(filling_);
    syncing_->files.start_syncing();
    filling_ = std::make_unique<Group>();
}

void BatchOutputs::place_group(std::unique_ptr<Group>& group) {
    if (!group) return;
    progress_.clear();
    std::vector<fs::path> failed;
    for (const auto& failure : group->files.commit()) {
        report_batch_error(console_, command_, failure_text(failure.error, ""));
        failed.push_back(failure.path);
        all_placed_ = false;
    }
    const auto& kept = group->files.kept();
    for (const fs::path& path : group->paths) {
        if (std::find(kept.begin(), kept.end(), path) != kept.end()) {
            files_.kept(path);
        } else if (std::find(failed.begin(), failed.end(), path) == failed.end()) {
            files_.written(path);
        }
    }
    // The directories' listings go on with the names placed in them.
    for (const fs::path& path : group->paths)
        names_.added(path.parent_path(), path.filename().string());
    group.reset();
}

}  // namespace cli
