// Standard streams, -n, -v and the progress line of the batch commands.
#include "cli/batch_streams.hpp"

#include "cli/batch_command_list.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/shown_names.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

constexpr double kQuietSeconds = 1.0;    // a batch this short shows no progress
constexpr double kRefreshSeconds = 0.1;  // the line is rewritten at most this often

}  // namespace

bool is_standard_stream(const std::string& name) {
    return name == kStandardStream;
}

std::string shown_name(const std::string& name) {
    return is_standard_stream(name) ? "standard input" : platform::escaped_name(name);
}

// `read_input` may be unset, which is reported as an error rather than called. Standard input is
// consumed by the call, hence check_standard_input_once.
std::vector<std::uint8_t> read_operand(BatchConsole& console, const std::string& name) {
    if (!is_standard_stream(name)) return platform::read_whole_host_file(name);
    if (!console.read_input) throw BatchError("standard input cannot be read");
    return console.read_input();
}

void check_standard_input_once(const BatchArguments& args,
                               const std::vector<std::string>& options) {
    // Operands and the values of the listed options share one count: an operand "-" together with
    // --palette - makes 2 and is refused. An option that can name a file to read must be listed by
    // the caller to be counted.
    std::size_t count = 0;
    for (const std::string& operand : args.operands) count += is_standard_stream(operand);
    for (const std::string& option : options) {
        if (args.has(option)) count += is_standard_stream(args.value(option));
    }
    if (count > 1) throw BatchUsageError("standard input (-) can be read only once");
}

// `command` is stored as a pointer and not copied, so the text must outlive this object; a string
// literal does.
OutputFiles::OutputFiles(BatchConsole& console, const BatchArguments& args, const char* command)
    : console_(console),
      command_(command),
      no_clobber_(args.flag("-n")),
      verbose_(args.flag("-v")) {}

void OutputFiles::reads(const fs::path& path) {
    if (!is_standard_stream(path.string())) inputs_.add(path);
}

bool OutputFiles::keeps(const fs::path& path) const {
    if (!would_keep(path)) return false;
    kept(path);
    return true;
}

// Standard output is never kept, even if a file named "-" exists.
bool OutputFiles::would_keep(const fs::path& path) const {
    return no_clobber_ && !is_standard_stream(path.string()) && platform::host_file_exists(path);
}

std::optional<std::string> OutputFiles::kept_line(const fs::path& path) const {
    if (!verbose_) return std::nullopt;
    return std::string("vgapal ") + command_ + ": kept " + path.string();
}

void OutputFiles::kept(const fs::path& path) const {
    if (const auto line = kept_line(path)) message_line(console_, *line);
}

// Standard output is handled first and passes by -n, the input check and the -v message.
void OutputFiles::write(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (is_standard_stream(path.string())) {
        console_.write_output(bytes);
        return;
    }
    if (keeps(path)) return;
    // With -n a file that another process makes meanwhile is kept too.
    if (platform::write_host_output(path, bytes, inputs_, !no_clobber_)) {
        written(path);
    } else {
        // A false result is reported as a kept file, just as if it had been found by the check
        // above.
        kept(path);
    }
}

void OutputFiles::written(const fs::path& path) const {
    if (verbose_)
        message_line(console_, std::string("vgapal ") + command_ + ": wrote " + shown_name(path));
}

ProgressLine::ProgressLine(BatchConsole& console, const char* command, std::size_t total)
    : console_(console), command_(command), total_(total) {
    // Without a clock the start stays 0, and step shows nothing.
    if (console_.seconds) start_ = console_.seconds();
}

ProgressLine::~ProgressLine() {
    clear();
}

void ProgressLine::clear() {
    // A width of 0 means no line is on the screen, so clearing twice, or in the destructor after
    // an explicit clear, writes nothing.
    if (shown_width_ == 0) return;
    *console_.errors << "\r" + std::string(shown_width_, ' ') + "\r" << std::flush;
    shown_width_ = 0;
}

void ProgressLine::step(std::size_t done) {
    if (!console_.errors_are_terminal || !console_.seconds || total_ < 2) return;
    const double now = console_.seconds();
    // With a start at 10.0, a step at 10.9 shows nothing and one at 11.0 shows the line. A step at
    // 11.05 is then skipped by the next check, unless it is the last file, which is shown
    // regardless of the refresh interval.
    if (now - start_ < kQuietSeconds) return;
    if (last_shown_ != 0 && now - last_shown_ < kRefreshSeconds && done < total_) return;
    last_shown_ = now;
    const std::string line = std::string("vgapal ") + command_ + ": " + std::to_string(done) +
                             " of " + std::to_string(total_) + " files";
    *console_.errors << "\r" + line << std::flush;
    // Keeps the widest line written since the last clear, so the blanks in clear cover all of it.
    shown_width_ = std::max(shown_width_, line.size());
}

}  // namespace cli
