// vgapal import and vgapal export. Each converts its files on one headless PC and places the new
// files together: staged beside their targets, each synced, then renamed into place.
#include <filesystem>

#include "cli/batch_command_list.hpp"
#include "cli/batch_conversions.hpp"
#include "cli/batch_files.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/pc/run_time_error.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {

// Staged files placed at most this many at a time, so that an interrupted command leaves a
// bounded number of temporaries (and open descriptors) behind.
constexpr std::size_t kFilesPerSync = 256;

bool ends_in_png(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return ext == ".png";
}

// The new files of one command. A file is read, and a name that depends on the files present
// is looked up, only after any staged file that would replace it is in place, so the command
// does what converting the files one after the other does.
class Outputs {
  public:
    Outputs(BatchConsole& console, const char* command) : console_(console), command_(command) {}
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
    void stage(const fs::path& path, std::span<const std::uint8_t> bytes) {
        staged_.stage(path, bytes);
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
    platform::HostFileReplacements staged_;
    platform::HostNamesIgnoringCase names_;
    bool all_placed_ = true;

    // Each file that could not be placed is reported.
    void place() {
        for (const auto& failure : staged_.commit()) {
            report_batch_error(console_, command_, failure_text(failure.error, ""));
            all_placed_ = false;
        }
        names_.clear();  // the directories have new entries
    }
};

}  // namespace

int batch_import(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a PICTURE");
    const bool into_directory = args.has("-o") && platform::is_host_directory(args.value("-o"));
    if (args.has("-o") && !into_directory && args.operands.size() > 1) {
        throw BatchUsageError("-o names one DZV file, or a directory for several pictures");
    }
    PictureConverter converter;
    Outputs outputs(console, "import");
    const auto output_of = [&](const fs::path& picture) {
        if (into_directory) {
            return related_path(fs::path(args.value("-o")) / picture.filename(), "DZV",
                                outputs.names());
        }
        if (args.has("-o")) return fs::path(args.value("-o"));
        return related_path(picture, "DZV", outputs.names());
    };
    int status = kBatchDone;
    for (const std::string& operand : args.operands) {
        const fs::path picture = operand;
        try {
            outputs.settle(picture);
            fs::path out = output_of(picture);
            if (outputs.settle(out)) out = output_of(picture);
            const auto bytes = platform::read_whole_host_file(picture);
            const auto dzv = converter.import_picture(operand, bytes);
            outputs.stage(out, dzv);
        } catch (const std::exception& error) {
            report_batch_error(console, "import", failure_text(error, operand));
            status = kBatchFailed;
        }
    }
    return outputs.finish() ? status : kBatchFailed;
}

int batch_export(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a PALETTE");
    const bool several = args.operands.size() > 1;
    const bool into_directory = args.has("-o") && platform::is_host_directory(args.value("-o"));
    if (several && args.has("-o") && !into_directory) {
        throw BatchUsageError("with several palettes, -o names a directory");
    }
    if (several && args.has("--background")) {
        throw BatchUsageError("--background goes with one palette");
    }
    PictureConverter converter;
    Outputs outputs(console, "export");
    const auto output_of = [&](const fs::path& palette) {
        if (into_directory) {
            return related_path(fs::path(args.value("-o")) / palette.filename(), "PCX",
                                outputs.names());
        }
        if (args.has("-o")) return fs::path(args.value("-o"));
        return related_path(palette, "PCX", outputs.names());
    };
    int status = kBatchDone;
    for (const std::string& operand : args.operands) {
        const fs::path palette = operand;
        try {
            outputs.settle(palette);
            const auto palette_bytes = platform::read_whole_host_file(palette);
            fs::path dzv;
            if (args.has("--background")) {
                dzv = args.value("--background");
                outputs.settle(dzv);
            } else {
                dzv = related_path(palette, "DZV", outputs.names());
                if (outputs.settle(dzv)) dzv = related_path(palette, "DZV", outputs.names());
                if (!platform::host_file_exists(dzv)) {
                    throw BatchError("no background for " + palette.string() + ": " + dzv.string() +
                                     " does not exist (name one with --background)");
                }
            }
            const auto dzv_bytes = platform::read_whole_host_file(dzv);
            fs::path out = output_of(palette);
            if (outputs.settle(out)) out = output_of(palette);
            std::vector<std::uint8_t> picture;
            try {
                picture = ends_in_png(out) ? converter.export_png(palette_bytes, dzv_bytes)
                                           : converter.export_pcx(palette_bytes, dzv_bytes);
            } catch (const platform::HostFileError&) {
                throw;
            } catch (const std::exception& error) {
                throw BatchError(palette.string() + ": " + error.what());
            }
            outputs.stage(out, picture);
        } catch (const std::exception& error) {
            report_batch_error(console, "export", failure_text(error, ""));
            status = kBatchFailed;
        }
    }
    return outputs.finish() ? status : kBatchFailed;
}

}  // namespace shell
