// vgapal import and vgapal export.
#include <filesystem>

#include "platform/host_files.hpp"
#include "platform/run_time_error.hpp"
#include "shell/batch_command_list.hpp"
#include "shell/batch_conversions.hpp"
#include "shell/batch_files.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {

bool ends_in_png(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return ext == ".png";
}

}  // namespace

int batch_import(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a PICTURE");
    const bool into_directory = args.has("-o") && platform::is_host_directory(args.value("-o"));
    if (args.has("-o") && !into_directory && args.operands.size() > 1) {
        throw BatchUsageError("-o names one DZV file, or a directory for several pictures");
    }
    int status = kBatchDone;
    for (const std::string& operand : args.operands) {
        const fs::path picture = operand;
        try {
            fs::path out = related_path(picture, "DZV");
            if (into_directory) {
                out = related_path(fs::path(args.value("-o")) / picture.filename(), "DZV");
            } else if (args.has("-o")) {
                out = args.value("-o");
            }
            const auto bytes = platform::read_whole_host_file(picture);
            const auto dzv = import_picture(operand, bytes);
            platform::write_host_file_atomically(out, dzv);
        } catch (const std::exception& error) {
            report_batch_error(console, "import", failure_text(error, operand));
            status = kBatchFailed;
        }
    }
    return status;
}

int batch_export(const BatchArguments& args, BatchConsole&) {
    if (args.operands.size() != 1) throw BatchUsageError("needs one PALETTE");
    const fs::path palette = args.operands[0];
    const auto palette_bytes = platform::read_whole_host_file(palette);
    fs::path dzv;
    if (args.has("--background")) {
        dzv = args.value("--background");
    } else if (const auto found = existing_related_path(palette, "DZV")) {
        dzv = *found;
    } else {
        throw BatchError("no background for " + palette.string() + ": " +
                         related_path(palette, "DZV").string() +
                         " does not exist (name one with --background)");
    }
    const auto dzv_bytes = platform::read_whole_host_file(dzv);
    const fs::path out = args.has("-o") ? fs::path(args.value("-o")) : related_path(palette, "PCX");
    std::vector<std::uint8_t> picture;
    try {
        picture = ends_in_png(out) ? export_png(palette_bytes, dzv_bytes)
                                   : export_pcx(palette_bytes, dzv_bytes);
    } catch (const platform::HostFileError&) {
        throw;
    } catch (const std::exception& error) {
        throw BatchError(palette.string() + ": " + error.what());
    }
    platform::write_host_file_atomically(out, picture);
    return kBatchDone;
}

}  // namespace shell
