// vgapal remap: backgrounds and indexed pictures rewritten for another palette, every pixel on the
// entry of the new palette that shows its colour under the old one. The files go through the
// one operand loop of the batch commands: staged, synced and put in place as every output is.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_command_list.hpp"
#include "cli/batch_streams.hpp"
#include "cli/entry_options.hpp"
#include "cli/host_palettes.hpp"
#include "cli/indexed_files.hpp"
#include "cli/operand_loop.hpp"
#include "interchange/entry_pixels.hpp"
#include "interchange/entry_ranges.hpp"
#include "interchange/file_info.hpp"
#include "interchange/palette_text.hpp"
#include "interchange/remap_plan.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

using interchange::InfoRecord;

// --map 3:40,4:41.
std::map<int, int> moves_option(const BatchArguments& args) {
    std::map<int, int> moves;
    if (!args.has("--map")) return moves;
    const std::string& text = args.value("--map");
    std::size_t start = 0;
    // The bound is `<=`, so an empty text or one ending in a comma still yields a last, empty
    // part, which the check below refuses. With "3:40," the second pass starts at 5, the size of
    // the text, and throws. After the real last part, `start` becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const std::size_t colon = part.find(':');
        const auto from = colon == std::string::npos
                              ? std::nullopt
                              : interchange::parse_entry_ranges(part.substr(0, colon));
        const auto to = colon == std::string::npos
                            ? std::nullopt
                            : interchange::parse_entry_ranges(part.substr(colon + 1));
        // Each side must parse and name exactly one entry. The hyphen test also refuses a range of
        // a single entry such as 3-3. This check has to come before std::stoi, which would throw
        // its own exception on text without a number and stop quietly at the first character that
        // is no digit.
        if (!from || !to || from->count() != 1 || to->count() != 1 ||
            part.find('-') != std::string::npos) {
            throw BatchUsageError(
                "--map takes moves ENTRY:ENTRY of 0..255 such as 3:40,4:41, not '" + text + "'");
        }
        const int source = std::stoi(part.substr(0, colon));
        // emplace leaves an entry that is already there alone and returns false, so a repeated
        // source is refused even when both moves agree, as in 3:40,3:40. Several sources may share
        // one target.
        if (!moves.emplace(source, std::stoi(part.substr(colon + 1))).second) {
            throw BatchUsageError("--map moves entry " + std::to_string(source) + " twice");
        }
        start = comma + 1;
    }
    return moves;
}

// Reads --avoid and --map and refuses combinations that contradict each other before any palette
// is read. An avoided entry may still be the source of a move; only its use as a target is
// refused.
interchange::RemapRules rules_of(const BatchArguments& args) {
    interchange::RemapRules rules;
    rules.avoid = entry_set_option(args, "--avoid");
    rules.moves = moves_option(args);
    // With every entry avoided no target would remain for the plan.
    if (rules.avoid.all()) throw BatchUsageError("--avoid leaves no entry to move to");
    for (const auto& [from, to] : rules.moves) {
        if (rules.avoid[static_cast<std::size_t>(to)]) {
            throw BatchUsageError("--map moves entry " + std::to_string(from) + " to " +
                                  std::to_string(to) + ", which --avoid keeps free");
        }
    }
    return rules;
}

// The levels of one entry, for messages. An entry takes three consecutive bytes, so entry 5 is
// read from bytes 15, 16 and 17; `entry` must lie within the palette.
std::string levels_text(const platform::PaletteImage& palette, std::size_t entry) {
    return interchange::three_levels(
        {palette[3 * entry], palette[3 * entry + 1], palette[3 * entry + 2]}, "%u %u %u");
}

const char* kind_text(IndexedFile::Kind kind) {
    switch (kind) {
        case IndexedFile::Kind::Dzv:
            return "DZV background";
        case IndexedFile::Kind::Pcx:
            return "PCX picture";
        case IndexedFile::Kind::Png:
            return "PNG picture";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a new kind
    // needs its own case here.
    return "";
}

// The state shared by all files of one run. batch_remap fills the rules, the palettes and the plan
// before the operand loop starts; after that convert only reads them and appends to `records`. It
// holds references to the arguments and the console, which must outlive it.
struct Remap {
    Remap(const BatchArguments& arguments, BatchConsole& batch_console)
        : args(arguments), console(batch_console) {}

    const BatchArguments& args;
    BatchConsole& console;
    platform::PaletteImage from{}, to{};
    std::string to_name;
    interchange::RemapRules rules;
    // Indexed by old entry: where its pixels go and how far the new colour is from the old one. It
    // depends on the palettes and rules alone, so one plan serves every file.
    interchange::RemapPlan plan{};
    bool exact = false;
    std::vector<InfoRecord> records;  // one a file, for --json

    // The remapped file, or nothing when it stays as it is; raises BatchError for a file that is
    // no background or picture of 8-bit indices, or (--exact) uses an entry without its equal.
    std::optional<std::vector<std::uint8_t>> convert(const std::string& operand,
                                                     const fs::path& out, BatchOutputs& outputs) {
        // The original bytes are kept beside the decoded file, because the rewrite starts from
        // them and the test for an unchanged picture compares against them.
        const std::vector<std::uint8_t> bytes = read_operand(console, operand);
        const IndexedFile file = read_indexed_file(bytes);
        if (!file.rewritable) {
            throw BatchError(
                "is a PCX picture of fewer than 8 bits a pixel; remap rewrites "
                "DZV backgrounds, 8-bit PCX pictures and indexed PNG pictures");
        }
        // The number of pixels on each entry. The statistics below are built from these counts, so
        // the pixels themselves are walked again only for the rewrite.
        const std::vector<std::int32_t> used = interchange::entry_pixels(file.pixels);
        std::int64_t changed = 0;
        int largest = 0;
        std::vector<std::string> without_equal;
        interchange::InfoList moves;
        std::int64_t entries_used = 0, not_exact = 0;
        for (std::size_t e = 0; e < used.size(); ++e) {
            // Entries without a pixel are left out of the report and cannot make --exact fail,
            // however poorly the new palette matches them.
            if (used[e] == 0) continue;
            ++entries_used;
            const interchange::EntryMove& move = plan[e];
            // Counts pixels whose index changes, not those whose colour does: 500 pixels moved
            // from entry 3 to an equal colour at entry 40 add 500 here and leave `largest` as it
            // was.
            if (move.to != e) changed += used[e];
            largest = std::max(largest, move.distance);
            if (move.distance != 0) {
                ++not_exact;
                // A move given with --map is the user's own choice, so --exact accepts it at any
                // distance. It still counts in `not_exact` and in the largest distance.
                if (!plan_is_explicit(e)) {
                    without_equal.push_back(std::to_string(e) + " (" + levels_text(from, e) + ")");
                }
            }
            InfoRecord entry;
            entry.add("entry", static_cast<std::int64_t>(e));
            entry.add("to", static_cast<std::int64_t>(move.to));
            entry.add("distance", static_cast<std::int64_t>(move.distance));
            entry.add("pixels", static_cast<std::int64_t>(used[e]));
            moves.items.push_back(std::move(entry));
        }
        // Thrown before the record and the summary line are made, so a refused file gets only the
        // error record that batch_remap adds. The list stops at eight entries: with ten, eight are
        // shown, then ", ...", while the count still says 10.
        if (exact && !without_equal.empty()) {
            std::string list;
            for (std::size_t i = 0; i < without_equal.size() && i < 8; ++i) {
                list += (i == 0 ? "" : ", ") + without_equal[i];
            }
            if (without_equal.size() > 8) list += ", ...";
            throw BatchError(
                std::to_string(without_equal.size()) +
                (without_equal.size() == 1 ? " entry it uses has" : " entries it uses have") +
                " no equal in " + to_name + ": " + list + " (--exact); it is left as it was");
        }
        const std::string name = shown_name(operand);
        InfoRecord record;
        record.add("file", operand);
        record.add("kind", std::string(kind_text(file.kind)));
        record.add("pixels", static_cast<std::int64_t>(file.pixels.size()));
        record.add("pixels_changed", changed);
        record.add("entries_used", entries_used);
        record.add("entries_not_exact", not_exact);
        record.add("largest_distance", static_cast<std::int64_t>(largest));
        record.add("moves", std::move(moves));
        records.push_back(std::move(record));
        // With --json the same figures go out in one object at the end, so the text line is left
        // out to keep standard output pure JSON.
        if (!args.json) {
            const std::string line =
                name + ": " + std::to_string(changed) + " of " +
                std::to_string(file.pixels.size()) + " pixels changed entry, " +
                std::to_string(not_exact) + " of " + std::to_string(entries_used) +
                " entries used not exact, largest distance " + std::to_string(largest) + "\n";
            // A file written to standard output has it to itself.
            if (is_standard_stream(out.string())) {
                *console.errors << line;
            } else {
                write_text(console, line);
            }
        }
        // Asked only after the report, so a file that -n keeps is still read, checked and counted;
        // just the rewrite is skipped.
        if (outputs.keeps(out)) return std::nullopt;
        // Every pixel is looked up in the plan by its old index, into a separate buffer. Each is
        // thus mapped once, so swaps such as 3:40,40:3 work without one move feeding the other.
        std::vector<std::uint8_t> pixels(file.pixels.size());
        for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = plan[file.pixels[p]].to;
        std::vector<std::uint8_t> remapped = rewrite_indexed_file(bytes, file, pixels, to);
        // An unchanged picture in place is not written again.
        if (out == fs::path(operand) && changed == 0 &&
            (file.kind == IndexedFile::Kind::Dzv || remapped == bytes)) {
            return std::nullopt;
        }
        return remapped;
    }

    // Whether --map moves entry `e`.
    bool plan_is_explicit(std::size_t e) const {
        // The map is keyed by the source entry, so being only the target of a move does not count.
        return rules.moves.count(static_cast<int>(e)) != 0;
    }
};

}  // namespace

int batch_remap(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a FILE");
    if (!args.has("--from") || !args.has("--to"))
        throw BatchUsageError("needs --from OLD and --to NEW");
    check_standard_input_once(args, {"--from", "--to"});
    if (args.has("-o") && args.operands.size() > 1) throw BatchUsageError("-o goes with one FILE");
    // Whether the remapped file itself goes to standard output: -o is "-", or there is no -o and
    // the first operand is "-". Looking at the first operand alone is enough for the --json check,
    // since the other operands are written back to their own names.
    const bool to_output = (args.has("-o") && is_standard_stream(args.value("-o"))) ||
                           (!args.has("-o") && is_standard_stream(args.operands[0]));
    if (args.json && to_output) {
        throw BatchUsageError("--json writes standard output, which the remapped file takes here");
    }
    // The lambdas below capture this object by reference, so it has to live until
    // convert_each_operand has returned.
    Remap remap(args, console);
    remap.rules = rules_of(args);
    remap.exact = args.flag("--exact");
    remap.to_name = shown_name(args.value("--to"));
    // The palettes are read only after the argument checks, so a usage error is raised before
    // standard input is consumed. Both must be loaded before the plan is made.
    remap.from = read_six_bit_palette_named(console, "remap", args.value("--from"),
                                            interchange::KindChoice::Told, true);
    remap.to = read_six_bit_palette_named(console, "remap", args.value("--to"),
                                          interchange::KindChoice::Told, true);
    remap.plan = interchange::plan_remap(remap.from, remap.to, remap.rules);

    OperandCommand command;
    command.name = "remap";
    // Only the palettes are added as inputs. The operands are left out, unlike in import and
    // export, because without -o each file is its own output.
    for (const char* option : {"--from", "--to"}) {
        if (!is_standard_stream(args.value(option))) command.inputs.add(args.value(option));
    }
    // Without -o the file is rewritten in place; an operand "-" stays "-", which as an output
    // means standard output.
    command.output_of = [&](const fs::path& operand, platform::HostNamesIgnoringCase&) {
        if (args.has("-o")) return fs::path(args.value("-o"));
        return operand;
    };
    command.convert = [&](const std::string& operand, const fs::path& out,
                          BatchOutputs& outputs) -> std::optional<OperandWork> {
        try {
            // The file is remapped here, in the order of the operands, which its line on standard
            // output follows; the work hands its bytes on.
            std::optional<std::vector<std::uint8_t>> bytes = remap.convert(operand, out, outputs);
            if (!bytes) return std::nullopt;
            return [bytes = std::move(*bytes)](PictureConverter&, std::vector<std::string>&) {
                return bytes;
            };
        } catch (const std::exception& error) {
            // The failure is recorded for --json and then rethrown, so the operand loop still
            // handles it like any other. Each failed file therefore appears in "files" with an
            // error in place of its figures.
            InfoRecord failed;
            failed.add("file", operand);
            failed.add("error", failure_text(error, shown_name(operand)));
            remap.records.push_back(std::move(failed));
            throw;
        }
    };
    command.failures_name_the_operand = true;
    const int status = convert_each_operand(args, console, command);
    // Written once the loop has returned, when every record is in. The records are moved out here,
    // so nothing may use them afterwards.
    if (args.json) {
        InfoRecord top;
        top.add("schema_version", std::int64_t{1});
        top.add("files", interchange::InfoList{std::move(remap.records)});
        write_text(console, interchange::as_json_object(top) + "\n");
    }
    return status;
}

}  // namespace cli
