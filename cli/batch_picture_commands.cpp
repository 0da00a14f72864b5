// vgapal import and vgapal export. Each converts its files on one headless PC and places the new
// files together: staged beside their targets, synced together, then put into place. A file
// read from standard input is written to standard output unless -o names a file.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "cli/batch_command_list.hpp"
#include "cli/batch_conversions.hpp"
#include "cli/batch_files.hpp"
#include "cli/batch_palettes.hpp"
#include "cli/batch_streams.hpp"
#include "cli/colour_import.hpp"
#include "cli/file_kind.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/pc/run_time_error.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {

// Staged files placed at most this many at a time, so that an interrupted command leaves a
// bounded number of temporaries (and open descriptors) behind.
constexpr std::size_t kFilesPerSync = 256;

enum class PictureFormat { Pcx, Png };

// The export's format: --format, else the extension of `out` (standard output: PCX).
PictureFormat export_format(const BatchArguments& args, const fs::path& out) {
    if (args.has("--format")) {
        if (args.value("--format") == "pcx") return PictureFormat::Pcx;
        if (args.value("--format") == "png") return PictureFormat::Png;
        throw BatchUsageError("--format is pcx or png, not '" + args.value("--format") + "'");
    }
    if (is_standard_stream(out.string()) || platform::open_output_stream(out)) {
        return PictureFormat::Pcx;
    }
    const std::string ext = lower_extension(out);
    if (ext == ".pcx") return PictureFormat::Pcx;
    if (ext == ".png") return PictureFormat::Png;
    throw BatchUsageError("cannot tell the format of " + out.string() +
                          " from its extension: use .pcx or .png, or --format pcx|png");
}

// The import writes DZV backgrounds only: an output named otherwise is refused.
void check_import_output(const BatchArguments& args, bool into_directory) {
    if (args.has("--format") && args.value("--format") != "dzv") {
        throw BatchUsageError("--format of import is dzv, not '" + args.value("--format") + "'");
    }
    if (!args.has("-o") || into_directory || is_standard_stream(args.value("-o")) ||
        platform::open_output_stream(args.value("-o"))) {
        return;
    }
    if (lower_extension(args.value("-o")) != ".dzv" && !args.has("--format")) {
        throw BatchUsageError("cannot tell the format of " + args.value("-o") +
                              " from its extension: import writes .dzv (or give --format dzv)");
    }
}

// The palette of --palette: the 6-bit palette of any file palette put reads.
NamedPalette import_palette(BatchConsole& console, const std::string& name) {
    const auto bytes = read_operand(console, name);
    SourcePalette source;
    try {
        source = read_source_palette(name, bytes);
    } catch (const BatchError& error) {
        throw BatchError(failure_text(error, shown_name(name)));
    }
    NamedPalette palette{shown_name(name), six_bit_palette(source, platform::PaletteImage{})};
    const std::string bad = first_level_above_63(palette.palette);
    if (!bad.empty()) {
        throw BatchError(palette.name + ": " + bad + ", above 63: not a palette of 6-bit levels");
    }
    return palette;
}

// Where the file made from `input` goes: -o (a file, or a directory to write into with the
// input's name and `extension`), else beside the input with `extension`; for standard input,
// -o or standard output.
fs::path output_path(const BatchArguments& args, bool into_directory, const fs::path& input,
                     const char* extension, platform::HostNamesIgnoringCase& names) {
    if (is_standard_stream(input.string())) {
        if (into_directory) {
            throw BatchUsageError(
                "a file from standard input goes to -o FILE or to standard "
                "output, not into a directory");
        }
        return args.has("-o") ? fs::path(args.value("-o")) : fs::path(kStandardStream);
    }
    if (into_directory) {
        return related_path(fs::path(args.value("-o")) / input.filename(), extension, names);
    }
    if (args.has("-o")) return args.value("-o");
    return related_path(input, extension, names);
}

// The palette file of the picture's name beside it, when there is one that holds a palette and
// can be read (it serves only a warning).
std::optional<NamedPalette> palette_beside(const fs::path& picture,
                                           platform::HostNamesIgnoringCase& names) {
    try {
        const auto path = existing_related_path(picture, "PRC", names);
        if (!path) return std::nullopt;
        const auto palette = files::palette_of_file(palette_file_tail(*path));
        if (!palette) return std::nullopt;
        return NamedPalette{path->string(), *palette};
    } catch (const platform::RunTimeError&) {
        return std::nullopt;
    }
}

// The new files of one command. A file is read, and a name that depends on the files present
// is looked up, only after any staged file that would replace it is in place, so the command
// does what converting the files one after the other does.
class Outputs {
  public:
    Outputs(BatchConsole& console, const BatchArguments& args, const char* command,
            ProgressLine& progress)
        : console_(console),
          command_(command),
          files_(console, args, command),
          no_clobber_(args.flag("-n")),
          progress_(progress) {}
    ~Outputs() = default;
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    // Places the staged files first when one of them is to replace `path`; true when it did.
    bool settle(const fs::path& path) {
        if (!staged_.stages(path)) return false;
        place();
        return true;
    }
    // The names of the files in a directory, as they are with the files placed so far.
    platform::HostNamesIgnoringCase& names() { return names_; }
    // With -n, whether `path` exists or is staged already and is kept.
    bool keeps(const fs::path& path) {
        if (!no_clobber_) return false;
        if (staged_.stages(path)) return true;
        progress_.clear();  // -v names a file kept
        return files_.keeps(path);
    }
    void stage(const fs::path& path, std::span<const std::uint8_t> bytes) {
        if (is_standard_stream(path.string())) {
            console_.write_output(bytes);
            return;
        }
        // A stream the user named (-o /dev/stdout) is written at once, never replaced.
        if (platform::open_output_stream(path)) {
            platform::write_host_output(path, bytes, platform::HostInputs{});
            return;
        }
        // With -n a file that another process makes before the commit is kept too.
        staged_.stage(path, bytes, !no_clobber_);
        pending_.push_back(path);
        if (staged_.size() >= kFilesPerSync) place();
    }
    // Places what is still staged; false when any file could not be placed.
    bool finish() {
        place();
        return all_placed_;
    }

  private:
    BatchConsole& console_;
    const char* command_;
    OutputFiles files_;
    bool no_clobber_;
    ProgressLine& progress_;  // taken off the screen for the messages
    platform::HostFileReplacements staged_;
    std::vector<fs::path> pending_;  // staged, in order
    platform::HostNamesIgnoringCase names_;
    bool all_placed_ = true;

    // Each file that could not be placed is reported; with -v each placed one is named.
    void place() {
        progress_.clear();
        std::vector<fs::path> failed;
        for (const auto& failure : staged_.commit()) {
            report_batch_error(console_, command_, failure_text(failure.error, ""));
            failed.push_back(failure.path);
            all_placed_ = false;
        }
        const auto& kept = staged_.kept();
        for (const fs::path& path : pending_) {
            if (std::find(kept.begin(), kept.end(), path) != kept.end()) {
                files_.kept(path);
            } else if (std::find(failed.begin(), failed.end(), path) == failed.end()) {
                files_.written(path);
            }
        }
        pending_.clear();
        names_.clear();  // the directories have new entries
    }
};

// What refuses an operand before anything is written: its output is one of the call's inputs,
// or the output of another operand as well (names apart from case are one name). Each refused
// operand maps to its message.
std::map<std::string, std::string> refused_operands(
    const std::vector<std::string>& operands,
    const std::function<fs::path(const fs::path&)>& output_of, const platform::HostInputs& inputs) {
    std::map<std::string, std::string> refused;
    std::map<std::pair<fs::path, std::string>, std::vector<std::string>> by_output;
    std::map<std::string, fs::path> outputs;
    for (const std::string& operand : operands) {
        const fs::path out = output_of(operand);
        if (platform::open_output_stream(out)) continue;
        outputs[operand] = out;
        if (const auto input = inputs.input_at(out)) {
            refused[operand] = operand + ": its output " + out.string() +
                               " is an input of this command; refusing to overwrite it";
            continue;
        }
        by_output[inputs.key_of(out)].push_back(operand);
    }
    for (const auto& [key, sharing] : by_output) {
        if (sharing.size() < 2) continue;
        std::string names;
        for (const std::string& operand : sharing)
            names += (names.empty() ? "" : " and ") + operand;
        const std::string verb = sharing.size() == 2 ? " would both write " : " would all write ";
        for (const std::string& operand : sharing) {
            std::string why = operand + ": ";
            why += names;
            why += verb;
            why += outputs[operand].string();
            why += "; convert them in separate calls";
            refused[operand] = std::move(why);
        }
    }
    return refused;
}

platform::HostInputs inputs_of(const std::vector<std::string>& operands) {
    platform::HostInputs inputs;
    for (const std::string& operand : operands) {
        if (!is_standard_stream(operand)) inputs.add(operand);
    }
    return inputs;
}

}  // namespace

int batch_import(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a PICTURE");
    check_standard_input_once(args, {"--palette"});
    const bool into_directory = args.has("-o") && platform::is_host_directory(args.value("-o"));
    if (args.has("-o") && !into_directory && args.operands.size() > 1) {
        throw BatchUsageError("-o names one DZV file, or a directory for several pictures");
    }
    if (args.flag("--nearest") && !args.has("--palette")) {
        throw BatchUsageError("--nearest goes with --palette PRC");
    }
    check_import_output(args, into_directory);
    std::optional<NamedPalette> palette;
    if (args.has("--palette")) palette = import_palette(console, args.value("--palette"));
    PictureConverter converter;
    ProgressLine progress(console, "import", args.operands.size());
    Outputs outputs(console, args, "import", progress);
    const auto output_of = [&](const fs::path& picture) {
        return output_path(args, into_directory, picture, "DZV", outputs.names());
    };
    platform::HostInputs inputs = inputs_of(args.operands);
    if (args.has("--palette")) inputs.add(args.value("--palette"));
    const auto refused = refused_operands(args.operands, output_of, inputs);
    int status = kBatchDone;
    std::size_t done = 0;
    for (const std::string& operand : args.operands) {
        const fs::path picture = operand;
        const bool from_input = is_standard_stream(operand);
        const std::string name = shown_name(operand);
        try {
            if (refused.count(operand)) throw BatchError(refused.at(operand));
            if (!from_input) outputs.settle(picture);
            fs::path out = output_of(picture);
            if (outputs.settle(out)) out = output_of(picture);
            platform::check_output(out, inputs);
            if (!outputs.keeps(out)) {
                const auto bytes = read_operand(console, operand);
                std::vector<std::uint8_t> dzv;
                if (palette) {
                    ColourImport imported = import_by_colour(
                        name, bytes, palette->name, palette->palette, args.flag("--nearest"));
                    if (imported.moved != 0) {
                        progress.clear();
                        *console.errors << "vgapal import: " << name << ": " << imported.moved
                                        << (imported.moved == 1 ? " pixel" : " pixels")
                                        << " took the nearest colour of " << palette->name << "\n";
                    }
                    dzv = std::move(imported.dzv);
                } else {
                    dzv = converter.import_picture(name, bytes);
                    const auto beside =
                        from_input ? std::nullopt : palette_beside(picture, outputs.names());
                    for (const std::string& warning : index_import_warnings(name, bytes, beside)) {
                        progress.clear();
                        *console.errors << "vgapal import: warning: " << warning << "\n";
                    }
                }
                outputs.stage(out, dzv);
            }
        } catch (const BatchUsageError&) {
            throw;
        } catch (const std::exception& error) {
            progress.clear();
            report_batch_error(console, "import", failure_text(error, name));
            status = kBatchFailed;
        }
        progress.step(++done);
    }
    return outputs.finish() ? status : kBatchFailed;
}

int batch_export(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a PALETTE");
    check_standard_input_once(args, {"--background"});
    const bool several = args.operands.size() > 1;
    const bool into_directory = args.has("-o") && platform::is_host_directory(args.value("-o"));
    if (several && args.has("-o") && !into_directory) {
        throw BatchUsageError("with several palettes, -o names a directory");
    }
    if (several && args.has("--background")) {
        throw BatchUsageError("--background goes with one palette");
    }
    if (args.has("-o") && !into_directory) export_format(args, args.value("-o"));
    // Without -o the picture's extension follows --format.
    const char* extension =
        args.has("--format") && export_format(args, "") == PictureFormat::Png ? "PNG" : "PCX";
    PictureConverter converter;
    ProgressLine progress(console, "export", args.operands.size());
    Outputs outputs(console, args, "export", progress);
    const auto output_of = [&](const fs::path& palette) {
        return output_path(args, into_directory, palette, extension, outputs.names());
    };
    platform::HostInputs inputs = inputs_of(args.operands);
    if (args.has("--background") && !is_standard_stream(args.value("--background"))) {
        inputs.add(args.value("--background"));
    }
    const auto refused = refused_operands(args.operands, output_of, inputs);
    int status = kBatchDone;
    std::size_t done = 0;
    for (const std::string& operand : args.operands) {
        const fs::path palette = operand;
        const bool from_input = is_standard_stream(operand);
        const std::string name = shown_name(operand);
        try {
            if (from_input && !args.has("--background")) {
                throw BatchUsageError("a palette from standard input needs --background DZV");
            }
            if (refused.count(operand)) throw BatchError(refused.at(operand));
            if (!from_input) outputs.settle(palette);
            fs::path out = output_of(palette);
            if (outputs.settle(out)) out = output_of(palette);
            if (!outputs.keeps(out)) {
                // The export reads only the palette, the file's last 768 bytes.
                const auto palette_bytes =
                    from_input ? read_operand(console, operand) : palette_file_tail(palette);
                fs::path dzv;
                if (args.has("--background")) {
                    dzv = args.value("--background");
                    if (!is_standard_stream(dzv.string())) outputs.settle(dzv);
                } else {
                    dzv = related_path(palette, "DZV", outputs.names());
                    if (outputs.settle(dzv)) dzv = related_path(palette, "DZV", outputs.names());
                    if (!platform::host_file_exists(dzv)) {
                        throw BatchError("no background for " + name + ": " + dzv.string() +
                                         " does not exist (name one with --background)");
                    }
                }
                const auto dzv_bytes = read_operand(console, dzv.string());
                platform::check_output(out, inputs);
                if (!is_standard_stream(dzv.string())) {
                    platform::HostInputs background;  // this palette's own input too
                    background.add(dzv);
                    platform::check_output(out, background);
                }
                std::vector<std::uint8_t> picture;
                try {
                    picture = export_format(args, out) == PictureFormat::Png
                                  ? converter.export_png(palette_bytes, dzv_bytes)
                                  : converter.export_pcx(palette_bytes, dzv_bytes);
                } catch (const platform::HostFileError&) {
                    throw;
                } catch (const std::exception& error) {
                    throw BatchError(name + ": " + error.what());
                }
                outputs.stage(out, picture);
            }
        } catch (const BatchUsageError&) {
            throw;
        } catch (const std::exception& error) {
            progress.clear();
            report_batch_error(console, "export", failure_text(error, ""));
            status = kBatchFailed;
        }
        progress.step(++done);
    }
    return outputs.finish() ? status : kBatchFailed;
}

}  // namespace shell
