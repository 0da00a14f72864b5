// Reading the palettes of host files, past the picture cap from their last 768 bytes alone.
#include "cli/host_palettes.hpp"

#include <algorithm>
#include <string>

#include "cli/batch_command_list.hpp"
#include "cli/batch_console.hpp"
#include "cli/batch_files.hpp"
#include "cli/batch_streams.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/file_names.hpp"
#include "platform/dos/host_files.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHead = 128;  // enough for every signature of a format

// Past the cap only a palette in the last 768 bytes is read; a file whose first bytes tell another
// kind, or whose name a picture's or a background's, is too large.
void check_past_cap(const fs::path& path, const platform::HostFileEnds& ends) {
    const interchange::FileFormat* format = interchange::file_format_of(path, ends.head);
    const interchange::FileFormat* named = interchange::format_named_by(path);
    if (format || (named && named->picture)) {
        const std::string ext = interchange::lower_extension(path);
        throw BatchError("too large to read as a " +
                         ext.substr(std::min<std::size_t>(1, ext.size())) + " file (" +
                         std::to_string(ends.size) + " bytes; at most " +
                         std::to_string(platform::kPictureFileCap >> 20) + " MiB are read)");
    }
}

}  // namespace

interchange::SourcePalette read_host_palette(const fs::path& path, interchange::LevelsChoice levels,
                                             interchange::KindChoice kind) {
    const PaletteTarget file = read_palette_target(path, kind);
    if (kind == interchange::KindChoice::PaletteFile)
        return interchange::read_source_palette(path, file.bytes, levels, kind);
    if (file.whole) return interchange::read_source_palette(path, file.bytes, levels);
    return interchange::read_tail_palette(path, file.bytes, levels);
}

std::vector<std::uint8_t> palette_file_tail(const fs::path& path) {
    platform::HostFileEnds ends = platform::read_host_file_ends(path, interchange::kPaletteBytes, 0,
                                                                interchange::kPaletteBytes);
    return ends.whole ? std::move(ends.head) : std::move(ends.tail);
}

interchange::KindChoice kind_choice(const BatchArguments& args) {
    return args.flag("--raw") ? interchange::KindChoice::PaletteFile
                              : interchange::KindChoice::Told;
}

interchange::SourcePalette read_palette_named(BatchConsole& console, const std::string& name,
                                              interchange::LevelsChoice levels,
                                              interchange::KindChoice kind) {
    try {
        if (!is_standard_stream(name)) return read_host_palette(name, levels, kind);
        return interchange::read_source_palette(name, read_operand(console, name), levels, kind);
    } catch (const BatchUsageError&) {
        throw;
    } catch (const interchange::LevelsChoiceError& error) {
        throw BatchUsageError(error.what());
    } catch (const platform::HostFileError&) {
        throw;
    } catch (const std::exception& error) {
        throw BatchError(failure_text(error, shown_name(name)));
    }
}

void tell_narrowing(BatchConsole& console, const std::string& command, const std::string& name,
                    const interchange::SourcePalette& source) {
    const std::string narrowed = interchange::narrowing_text(source);
    if (!narrowed.empty()) {
        report_batch_error(console, command, "warning: " + shown_name(name) + ": " + narrowed);
    }
}

platform::PaletteImage read_six_bit_palette_named(BatchConsole& console, const std::string& command,
                                                  const std::string& name,
                                                  interchange::KindChoice kind, bool checked) {
    const interchange::SourcePalette source =
        read_palette_named(console, name, interchange::LevelsChoice::Told, kind);
    tell_narrowing(console, command, name, source);
    const platform::PaletteImage palette =
        interchange::six_bit_palette(source, platform::PaletteImage{});
    const std::string bad = interchange::first_level_above_63(palette);
    if (checked && !bad.empty()) {
        throw BatchError(shown_name(name) + ": " + bad +
                         ", above 63: not a palette of 6-bit levels" +
                         interchange::levels_hint(source));
    }
    return palette;
}

PaletteTarget read_palette_target(const fs::path& path, interchange::KindChoice kind) {
    if (kind == interchange::KindChoice::PaletteFile) return {palette_file_tail(path), false};
    platform::HostFileEnds ends = platform::read_host_file_ends(path, platform::kPictureFileCap,
                                                                kHead, interchange::kPaletteBytes);
    if (ends.whole) return {std::move(ends.head), true};
    check_past_cap(path, ends);
    return {std::move(ends.tail), false};
}

}  // namespace cli
