// vgapal palette get, vgapal palette put and vgapal print.
#include <filesystem>

#include "cli/batch_command_list.hpp"
#include "cli/batch_files.hpp"
#include "cli/batch_pc.hpp"
#include "cli/batch_streams.hpp"
#include "cli/host_palettes.hpp"
#include "editor/printout.hpp"
#include "interchange/description_names.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/palette_put.hpp"
#include "interchange/source_palette.hpp"
#include "platform/dos/host_files.hpp"
#include "state/program_state.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The --levels option: Told when it is not given.
interchange::LevelsChoice levels_choice(const BatchArguments& args) {
    // The option's text is compared as it stands, so "6" and "8" are the only spellings taken;
    // "06" or an empty value ends as a usage error.
    if (!args.has("--levels")) return interchange::LevelsChoice::Told;
    if (args.value("--levels") == "6") return interchange::LevelsChoice::Six;
    if (args.value("--levels") == "8") return interchange::LevelsChoice::Eight;
    throw BatchUsageError("--levels is 6 or 8, not '" + args.value("--levels") + "'");
}

// The output format of palette get: --format, else the extension of `out` (standard output: a
// GIMP palette).
const interchange::FileFormat& output_format(const BatchArguments& args, const std::string& out) {
    // An explicit --format wins over the extension: with --format gpl and -o colours.act the
    // result is a GIMP palette. An unknown word is refused here and does not fall back to the
    // extension.
    if (args.has("--format")) {
        const auto* named = interchange::palette_format_named(args.value("--format"));
        if (!named) {
            throw BatchUsageError("unknown --format '" + args.value("--format") + "': use " +
                                  interchange::palette_words_text(false));
        }
        return *named;
    }
    // This test comes before the extension is looked at, because a stream such as /dev/stdout has
    // no extension that could tell a format.
    if (is_standard_stream(out) || platform::open_output_stream(out)) {
        return *interchange::palette_format_named("gpl");
    }
    const auto* chosen = interchange::palette_format_of(out);
    if (!chosen) {
        throw BatchUsageError("cannot tell the format of " + shown_name(out) +
                              " from its extension: use " + interchange::palette_extensions_text() +
                              "; or --format " + interchange::palette_words_text(true));
    }
    return *chosen;
}

// A 6-bit source with a level above 63 cannot be put into a palette file.
void check_six_bit_levels(const std::string& shown, const interchange::SourcePalette& source) {
    // Only a source held as 6-bit levels is checked. An empty string from first_level_above_63
    // means that every level fits: 63 passes, 64 is refused.
    if (source.levels != interchange::SourcePalette::Levels::Six) return;
    const std::string bad = interchange::first_level_above_63(source.six);
    if (!bad.empty()) {
        throw BatchError(shown + ": " + bad + ", above 63, the largest 6-bit level" +
                         interchange::levels_hint(source));
    }
}

// palette put --names: the palette file and its description file, named by `names`, replaced
// together: both or neither.
int put_with_names(BatchConsole& console, const std::string& file,
                   const std::vector<std::string>& names, const platform::PaletteImage& palette,
                   const OutputFiles& outputs) {
    const fs::path descriptions =
        related_path(file, interchange::related_extension(interchange::description_file_format()));
    // FILE is read whole again here because the caller may hold only its last bytes, while a
    // staged replacement needs the full contents. A description file that does not exist yet is
    // passed on as no value. Reading and staging stand outside the try block, so their failures
    // leave as exceptions and only a failed commit becomes a message and a status.
    platform::HostFileReplacements both;
    both.stage(file, interchange::with_palette(platform::read_whole_host_file(file), palette));
    both.stage(descriptions, interchange::descriptions_with_names(
                                 names, platform::read_host_file_if_present(descriptions)));
    try {
        both.commit_together();
    } catch (const platform::HostFileError& error) {
        report_batch_error(console, "palette put",
                           failure_text(error, "") + " (" + shown_name(file) + " and " +
                               shown_name(descriptions.string()) + " are as they were)");
        return kBatchFailed;
    }
    // Both files are reported only after the joint commit, so neither is named as written when the
    // pair was not placed.
    outputs.written(file);
    outputs.written(descriptions);
    return kBatchDone;
}

// Writes the file put_palette made: to standard output, with its description file (--names),
// or over FILE (only its last bytes where its size stays).
int write_put(BatchConsole& console, const BatchArguments& args, const PaletteTarget& target,
              interchange::PalettePut& put, const interchange::SourcePalette& source) {
    const std::string& file = args.operands[0];
    OutputFiles outputs(console, args, "palette put");
    if (is_standard_stream(file)) {
        std::vector<std::uint8_t> out = std::move(put.bytes);
        // Standard output needs the complete file, but without put.whole the put bytes are only
        // its end. The front is taken from the target: with 800 target bytes and 768 new ones,
        // front is 32, and the first 32 old bytes go ahead of the new ones to make 800 again. This
        // relies on the target having been read whole, which batch_palette_put does for standard
        // input.
        if (!put.whole) {
            const auto front = static_cast<std::ptrdiff_t>(target.bytes.size() - out.size());
            out.insert(out.begin(), target.bytes.begin(), target.bytes.begin() + front);
        }
        outputs.write(file, out);
        return kBatchDone;
    }
    // Only a palette file gets a description file beside it. A target that took the names into its
    // own bytes goes on to the ordinary write below. The copy relies on put.bytes being no longer
    // than a PaletteImage; entries it does not reach stay 0.
    if (args.flag("--names") && put.palette_file) {
        platform::PaletteImage palette{};
        std::copy(put.bytes.begin(), put.bytes.end(), palette.begin());
        return put_with_names(console, file, source.eight.names, palette, outputs);
    }
    if (put.whole) {
        platform::write_host_file_atomically(file, put.bytes);
    } else {
        // The target may have been read only from its tail, so its front is not in memory to be
        // written again; just the end of the file on disk is replaced.
        platform::replace_host_file_tail(file, put.bytes);
    }
    outputs.written(file);
    return kBatchDone;
}

// Without -o the result is the standard stream's name, so callers handle the default and a given
// -o by the same path.
std::string output_of(const BatchArguments& args) {
    return args.has("-o") ? args.value("-o") : kStandardStream;
}

}  // namespace

// Converts the palette of FILE to another format. The output format is settled first, so a bad
// --format or extension is refused before FILE is read. All encoding is done in memory, and the
// output is written only once it has succeeded.
int batch_palette_get(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.size() != 1) throw BatchUsageError("needs one FILE");
    const std::string out = output_of(args);
    const interchange::FileFormat& format = output_format(args, out);
    const std::string file = args.operands[0];
    OutputFiles outputs(console, args, "palette get");
    outputs.reads(file);
    // A kept output counts as success and ends the command before the palette is read, so a
    // malformed palette in FILE is not reported then.
    if (outputs.keeps(out)) return kBatchDone;
    const interchange::SourcePalette source =
        read_palette_named(console, file, levels_choice(args), kind_choice(args));
    // --plain: nothing that depends on where FILE lies, so that the same colours give the same
    // text (git's textconv meets the same palette under names of its own).
    const bool plain = args.flag("--plain");
    std::vector<std::string> names;
    // The names stay empty when the format cannot hold them or --plain is given, and the encoder
    // then gets none.
    if (format.keeps_names && !plain) names = colour_names(file);
    std::vector<std::uint8_t> encoded;
    // For art/sunset.pal the title is "sunset". --plain is tested first, so it gives "palette" for
    // standard input too.
    const std::string title = plain                      ? std::string("palette")
                              : is_standard_stream(file) ? std::string("standard input")
                                                         : fs::path(file).stem().string();
    try {
        encoded = interchange::encode_palette(source, format, title, names);
    } catch (const BatchError& error) {
        // The message is raised again with the file's name in front and the hint about levels
        // behind, both of which depend on this command's source.
        throw BatchError(shown_name(file) + ": " + error.what() + interchange::levels_hint(source));
    }
    outputs.write(out, encoded);
    return kBatchDone;
}

// Puts the colours of SOURCE into FILE. Reading, checking and building the new bytes all come
// before write_put, so a refusal on the way leaves FILE as it was.
int batch_palette_put(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.size() != 1) throw BatchUsageError("needs one FILE");
    if (!args.has("--from")) throw BatchUsageError("needs --from SOURCE");
    // Standard input can be consumed only once, so FILE and --from cannot both take it.
    check_standard_input_once(args, {"--from"});
    const std::string file = args.operands[0];
    const std::string from = args.value("--from");
    const bool to_output = is_standard_stream(file);
    const bool with_names = args.flag("--names");
    if (to_output && with_names) {
        throw BatchUsageError("--names writes the description file beside FILE: FILE cannot be -");
    }
    const interchange::KindChoice kind = kind_choice(args);
    // Of a host file no more is read than its kind needs: a palette file past the picture cap is
    // read from its last 768 bytes, and the bytes in front are copied file to file.
    PaletteTarget target;
    try {
        // Standard input cannot be read from its end, so it is read in full and marked whole. For
        // a host file target.whole tells put_palette whether the front is present too.
        target = to_output ? PaletteTarget{read_operand(console, file), true}
                           : read_palette_target(file, kind);
    } catch (const BatchError& error) {
        throw BatchError(failure_text(error, shown_name(file)));
    }
    const interchange::SourcePalette source =
        read_palette_named(console, from, levels_choice(args));
    check_six_bit_levels(shown_name(from), source);
    if (with_names && source.eight.names.empty()) {
        throw BatchError(shown_name(from) + " names no colours: --names takes the names of a " +
                         "palette that names its colours (" +
                         interchange::name_keeping_formats_text() + ")");
    }
    interchange::PalettePut put;
    try {
        put =
            interchange::put_palette(file, target.bytes, target.whole, kind, source,
                                     with_names ? source.eight.names : std::vector<std::string>{});
    } catch (const interchange::FormatError& error) {
        throw BatchError(shown_name(file) + ": " + error.what());
    }
    // This can be tested only now, because put_palette is what finds out which kind of file FILE
    // is. Nothing has been written yet.
    if (with_names && !put.palette_file && !put.took_names) {
        throw BatchUsageError(
            "--names writes the colour names beside a palette file or into a "
            "GIMP palette; " +
            shown_name(file) + " is a " + put.kind);
    }
    if (put.narrowed) tell_narrowing(console, "palette put", from, source);
    // This is a warning and does not change the status: with room for 16 colours and 4 left out,
    // the message names the last 4 and the put goes ahead.
    if (put.left_out != 0) {
        message_line(console, "vgapal palette put: warning: " + shown_name(file) + " holds " +
                                  std::to_string(put.room) + " colours: the last " +
                                  std::to_string(put.left_out) + " of " + shown_name(from) +
                                  " are left out");
    }
    return write_put(console, args, target, put, source);
}

// Prints a palette by running the editor's own print procedure on a headless PC, then copies what
// its printer received to the output. The palette is read before the PC is made, so an unreadable
// one is refused without setting up a machine.
int batch_print(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.size() != 1) throw BatchUsageError("needs one PALETTE");
    const std::string file = args.operands[0];
    const std::string out = output_of(args);
    OutputFiles outputs(console, args, "print");
    outputs.reads(file);
    if (outputs.keeps(out)) return kBatchDone;
    // Any palette as its 6-bit levels; entries a palette of fewer colours lacks are 0.
    const platform::PaletteImage palette =
        read_six_bit_palette_named(console, "print", file, kind_choice(args));
    // The constructor installs the machine and resets the program's state, so the palette and path
    // must be set after it. The PC must also outlive the call to printed(), since its destructor
    // drops the folder that holds the printer's file.
    BatchPc pc("", console.clock);
    state::palettes().working_palette = palette;
    // The title names the palette file by its full host path.
    state::shell().palette_path = is_standard_stream(file)
                                      ? std::string("standard input")
                                      : platform::full_host_path(file).string();
    editor::print_palette();
    // When the printer received nothing this is empty, and an empty output is written.
    const std::vector<std::uint8_t> printout = pc.printed();
    outputs.write(out, printout);
    return kBatchDone;
}

}  // namespace cli
