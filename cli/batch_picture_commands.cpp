// vgapal import and vgapal export. Each converts its files on headless PCs, several at once, and
// places the new files together: staged beside their targets, synced together, then put into
// place. A file read from standard input is written to standard output unless -o names a file.
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_command_list.hpp"
#include "cli/batch_conversions.hpp"
#include "cli/batch_files.hpp"
#include "cli/batch_outputs.hpp"
#include "cli/batch_streams.hpp"
#include "cli/host_palettes.hpp"
#include "cli/operand_loop.hpp"
#include "interchange/colour_import.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/file_names.hpp"
#include "interchange/pcx_palette.hpp"
#include "interchange/source_palette.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/pc/run_time_error.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

enum class PictureFormat { Pcx, Png };

// The export's format: --format, else the extension of `out` (standard output or a stream the
// program holds, as `stream` tells: PCX).
PictureFormat export_format(const BatchArguments& args, const fs::path& out, bool stream) {
    if (args.has("--format")) {
        if (args.value("--format") == "pcx") return PictureFormat::Pcx;
        if (args.value("--format") == "png") return PictureFormat::Png;
        throw BatchUsageError("--format is pcx or png, not '" + args.value("--format") + "'");
    }
    if (is_standard_stream(out.string()) || stream) return PictureFormat::Pcx;
    const std::string ext = interchange::lower_extension(out);
    if (ext == ".pcx") return PictureFormat::Pcx;
    if (ext == ".png") return PictureFormat::Png;
    throw BatchUsageError("cannot tell the format of " + shown_name(out) +
                          " from its extension: use .pcx or .png, or --format pcx|png");
}

PictureFormat export_format(const BatchArguments& args, const fs::path& out) {
    return export_format(args, out, platform::open_output_stream(out).has_value());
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
    if (interchange::lower_extension(args.value("-o")) != ".dzv" && !args.has("--format")) {
        throw BatchUsageError("cannot tell the format of " + shown_name(args.value("-o")) +
                              " from its extension: import writes .dzv (or give --format dzv)");
    }
}

// The palette of --palette: the 6-bit palette of any file palette put reads.
interchange::NamedPalette import_palette(BatchConsole& console, const std::string& name) {
    return {shown_name(name), read_six_bit_palette_named(console, "import", name,
                                                         interchange::KindChoice::Told, true)};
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

// The palette of the palette file `path` (the one beside a picture), when it holds one and can be
// read (it serves only a warning).
std::optional<interchange::NamedPalette> palette_beside(const std::optional<fs::path>& path) {
    if (!path) return std::nullopt;
    try {
        const auto palette = interchange::palette_of_file(palette_file_tail(*path));
        if (!palette) return std::nullopt;
        return interchange::NamedPalette{shown_name(*path), *palette};
    } catch (const platform::RunTimeError&) {
        return std::nullopt;
    }
}

// The DZV background of one picture: by colour with --palette, else by its colour indices (with a
// warning when its palette is not the one its indices belong to). The names are looked up here;
// the picture is read and converted by the work.
OperandWork import_one(const BatchArguments& args, BatchConsole& console,
                       const std::optional<interchange::NamedPalette>& palette,
                       const std::string& operand, BatchOutputs& outputs) {
    const std::string name = shown_name(operand);
    const bool from_input = is_standard_stream(operand);
    // Standard input is read here, once; a file by the work.
    std::vector<std::uint8_t> input =
        from_input ? read_operand(console, operand) : std::vector<std::uint8_t>{};
    std::optional<fs::path> beside;
    if (!palette && !from_input)
        beside = existing_related_path(
            operand, interchange::related_extension(interchange::palette_file_format()),
            outputs.names());
    const bool nearest = args.flag("--nearest");
    return [=, &palette, input = std::move(input)](PictureConverter& converter,
                                                   std::vector<std::string>& told) mutable {
        std::vector<std::uint8_t> bytes =
            from_input ? std::move(input) : platform::read_whole_host_file(operand);
        if (palette) {
            interchange::ColourImport imported = interchange::import_by_colour(
                name, bytes, palette->name, palette->palette, nearest);
            if (imported.moved != 0) {
                told.push_back("vgapal import: " + name + ": " + std::to_string(imported.moved) +
                               (imported.moved == 1 ? " pixel" : " pixels") +
                               " took the nearest colour of " + palette->name);
            }
            return std::move(imported.dzv);
        }
        // Told only once the picture is converted.
        const std::vector<std::string> warnings =
            interchange::index_import_warnings(name, bytes, palette_beside(beside));
        std::vector<std::uint8_t> dzv = converter.import_picture(name, std::move(bytes));
        for (const std::string& warning : warnings)
            told.push_back("vgapal import: warning: " + warning);
        return dzv;
    };
}

// The background the export of one palette colours: --background, else the DZV file of the
// palette's name beside it.
fs::path export_background(const BatchArguments& args, const fs::path& palette,
                           const std::string& name, BatchOutputs& outputs) {
    if (args.has("--background")) {
        fs::path dzv = args.value("--background");
        if (!is_standard_stream(dzv.string())) outputs.ready_to_read(dzv);
        return dzv;
    }
    fs::path dzv =
        outputs.settled_name([&] { return related_path(palette, "DZV", outputs.names()); });
    if (!outputs.names().holds_file(dzv.parent_path(), dzv.filename().string())) {
        throw BatchError("no background for " + name + ": " + shown_name(dzv) +
                         " does not exist (name one with --background)");
    }
    return dzv;
}

// The picture of one palette, in the format of `out`: the files are read here, the picture made
// by the work.
std::optional<OperandWork> export_one(const BatchArguments& args, BatchConsole& console,
                                      const platform::HostInputs& inputs,
                                      const std::string& operand, const fs::path& out,
                                      BatchOutputs& outputs) {
    const bool from_input = is_standard_stream(operand);
    const std::string name = shown_name(operand);
    if (from_input && !args.has("--background")) {
        throw BatchUsageError("a palette from standard input needs --background DZV");
    }
    if (outputs.keeps(out)) return std::nullopt;
    // Any palette as its 6-bit levels (a level above 63 stays, for the export to refuse); entries
    // a palette of fewer colours lacks are black.
    // What reading the palette tells (a warning) is told in the order of the operands.
    std::ostringstream told;
    BatchConsole telling = console;
    telling.errors = &told;
    const platform::PaletteImage palette =
        read_six_bit_palette_named(telling, "export", operand, kind_choice(args));
    std::istringstream lines(told.str());
    for (std::string line; std::getline(lines, line);) outputs.tell(line);
    std::vector<std::uint8_t> palette_bytes(palette.begin(), palette.end());
    const fs::path dzv = export_background(args, operand, name, outputs);
    // Standard input is read here; a file by the work, which then tells what refuses the output
    // (found here, but told after the read as ever).
    const bool dzv_from_input = is_standard_stream(dzv.string());
    std::vector<std::uint8_t> dzv_input =
        dzv_from_input ? read_operand(console, dzv.string()) : std::vector<std::uint8_t>{};
    std::exception_ptr refused;
    bool png = false;
    try {
        outputs.check_output(out, inputs);
        if (!dzv_from_input) outputs.check_apart(out, dzv);  // this palette's own input too
        try {
            png = export_format(args, out, outputs.is_stream(out)) == PictureFormat::Png;
        } catch (const std::exception& error) {
            throw BatchError(name + ": " + error.what());
        }
    } catch (const std::exception&) {
        refused = std::current_exception();
    }
    return [=, palette_bytes = std::move(palette_bytes), dzv_input = std::move(dzv_input)](
               PictureConverter& converter, std::vector<std::string>&) mutable {
        std::vector<std::uint8_t> dzv_bytes =
            dzv_from_input ? std::move(dzv_input) : platform::read_whole_host_file(dzv);
        if (refused) std::rethrow_exception(refused);
        try {
            return png ? converter.export_png(palette_bytes, dzv_bytes)
                       : converter.export_pcx(palette_bytes, std::move(dzv_bytes));
        } catch (const platform::HostFileError&) {
            throw;
        } catch (const std::exception& error) {
            throw BatchError(name + ": " + error.what());
        }
    };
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
    std::optional<interchange::NamedPalette> palette;
    if (args.has("--palette")) palette = import_palette(console, args.value("--palette"));
    OperandCommand command;
    command.name = "import";
    command.inputs = inputs_of(args.operands);
    if (args.has("--palette")) command.inputs.add(args.value("--palette"));
    command.output_of = [&](const fs::path& picture, platform::HostNamesIgnoringCase& names) {
        return output_path(args, into_directory, picture, "DZV", names);
    };
    command.convert = [&](const std::string& operand, const fs::path& out,
                          BatchOutputs& outputs) -> std::optional<OperandWork> {
        outputs.check_output(out, command.inputs);
        if (outputs.keeps(out)) return std::nullopt;
        return import_one(args, console, palette, operand, outputs);
    };
    command.failures_name_the_operand = true;
    return convert_each_operand(args, console, command);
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
    OperandCommand command;
    command.name = "export";
    command.inputs = inputs_of(args.operands);
    if (args.has("--background") && !is_standard_stream(args.value("--background"))) {
        command.inputs.add(args.value("--background"));
    }
    command.output_of = [&](const fs::path& palette, platform::HostNamesIgnoringCase& names) {
        return output_path(args, into_directory, palette, extension, names);
    };
    command.convert = [&](const std::string& operand, const fs::path& out, BatchOutputs& outputs) {
        return export_one(args, console, command.inputs, operand, out, outputs);
    };
    return convert_each_operand(args, console, command);
}

}  // namespace cli
