// vgapal palette get, vgapal palette put and vgapal print.
#include <filesystem>

#include "editor/printout.hpp"
#include "platform/dos/host_files.hpp"
#include "cli/batch_command_list.hpp"
#include "cli/batch_files.hpp"
#include "cli/batch_palettes.hpp"
#include "cli/batch_pc.hpp"
#include "shell/program_state.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {

// The colour names of a GIMP palette: the description file beside `file`, when there is one.
std::vector<std::string> colour_names(const fs::path& file) {
    const auto descriptions = existing_related_path(file, "CDT");
    if (!descriptions) return {};
    std::vector<std::string> lines = read_description_file(*descriptions).lines;
    lines.resize(files::kPaletteEntries);
    std::vector<std::string> names;
    for (const std::string& line : lines) names.push_back(cp437_to_utf8(line));
    return names;
}

// To standard output, or to -o: never over `input`, the file the command read.
void deliver(BatchConsole& console, const BatchArguments& args, std::span<const std::uint8_t> bytes,
             const fs::path& input) {
    if (!args.has("-o") || args.value("-o") == "-") {
        console.write_output(bytes);
    } else {
        platform::HostInputs inputs;
        inputs.add(input);
        platform::write_host_output(args.value("-o"), bytes, inputs);
    }
}

// The palette of `file`; a failure names the file.
SourcePalette read_palette_named(const fs::path& file) {
    try {
        return read_host_palette(file);
    } catch (const platform::HostFileError&) {
        throw;
    } catch (const std::exception& error) {
        throw BatchError(failure_text(error, file.string()));
    }
}

}  // namespace

int batch_palette_get(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.size() != 1) throw BatchUsageError("needs one FILE");
    PaletteFormat format = PaletteFormat::Gpl;
    if (args.has("-o") && args.value("-o") != "-") {
        const auto chosen = palette_format_of(args.value("-o"));
        if (!chosen) {
            throw BatchUsageError("cannot tell the format of " + args.value("-o") +
                                  " from its extension: use " + palette_formats_text());
        }
        format = *chosen;
    }
    const fs::path file = args.operands[0];
    const SourcePalette source = read_palette_named(file);
    std::vector<std::string> names;
    if (format == PaletteFormat::Gpl) names = colour_names(file);
    std::vector<std::uint8_t> encoded;
    try {
        encoded = encode_palette(source, format, file.stem().string(), names);
    } catch (const BatchError& error) {
        throw BatchError(file.string() + ": " + error.what());
    }
    deliver(console, args, encoded, file);
    return kBatchDone;
}

int batch_palette_put(const BatchArguments& args, BatchConsole&) {
    if (args.operands.size() != 1) throw BatchUsageError("needs one FILE");
    if (!args.has("--from")) throw BatchUsageError("needs --from SOURCE");
    const fs::path file = args.operands[0];
    const fs::path from = args.value("--from");
    const auto old_palette = files::palette_of_file(palette_file_tail(file));
    if (!old_palette) {
        throw BatchError(file.string() + " holds no palette: it is shorter than 768 bytes");
    }
    const SourcePalette source = read_palette_named(from);
    const platform::PaletteImage palette = six_bit_palette(source, *old_palette);
    // The bytes in front are copied file to file: memory stays bounded whatever the size.
    platform::replace_host_file_tail(file, palette);
    return kBatchDone;
}

int batch_print(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.size() != 1) throw BatchUsageError("needs one PALETTE");
    const fs::path file = args.operands[0];
    const auto palette = files::palette_of_file(palette_file_tail(file));
    if (!palette) {
        throw BatchError(file.string() + " holds no palette: it is shorter than 768 bytes");
    }
    BatchPc pc("", console.clock);
    state().working_palette = *palette;
    // The title names the palette file by its full host path.
    state().palette_path = platform::full_host_path(file).string();
    editor::print_palette();
    const std::vector<std::uint8_t> printout = pc.printed();
    deliver(console, args, printout, file);
    return kBatchDone;
}

}  // namespace shell
