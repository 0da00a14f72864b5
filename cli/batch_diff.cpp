// vgapal diff: the entries of two palettes whose levels differ, with the text of each entry (a
// description file beside a palette file, the names of a palette that names its colours); the
// exit status as diff(1) gives it: 0 equal, 1 different, 2 trouble.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_command_list.hpp"
#include "cli/batch_files.hpp"
#include "cli/batch_streams.hpp"
#include "cli/host_palettes.hpp"
#include "interchange/file_info.hpp"
#include "interchange/palette_text.hpp"
#include "interchange/source_palette.hpp"

namespace cli {

namespace {

using interchange::InfoRecord;
using interchange::Rgb8;

// Compares two palettes entry by entry and writes the differences as text lines or one JSON
// object. Both palettes are read before anything is compared, because the width of the levels
// depends on the pair: 8-bit when both hold 8-bit levels, else 6-bit. Each is then brought into
// this common form, levels and texts by entry number, and a single loop walks the two together.
// The number of entries whose levels differ decides the exit status, and any failure other than a
// usage error becomes the trouble status.
struct Side {
    std::string name;
    std::vector<std::optional<Rgb8>> levels;  // entries the palette lacks: nothing
    std::vector<std::string> texts;           // one an entry, empty for none
};

// Blanks at the end of a text are dropped on both sides, so padding alone does not count as a
// changed text.
std::string without_trailing_blanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// The levels of `source` in the width compared: its own, or (8-bit ones compared at 6 bits)
// divided by 4; and the texts of its entries.
Side side_of(BatchConsole& console, const std::string& name,
             const interchange::SourcePalette& source, bool eight_bit) {
    Side side{shown_name(name), {}, {}};
    if (eight_bit || source.levels == interchange::SourcePalette::Levels::Eight) {
        // An 8-bit palette set against a 6-bit one goes through the 6-bit form and back into a
        // colour list, so a level of 255 is compared as 63.
        const auto colours =
            eight_bit
                ? source.eight.colours
                : interchange::palette_of_levels(interchange::six_bit_palette(source, {})).colours;
        // The count comes from the palette itself, not from the converted list, so entries it does
        // not hold are not compared as if they had levels.
        const std::size_t count = eight_bit ? colours.size() : source.eight.colours.size();
        for (std::size_t i = 0; i < count; ++i) side.levels.emplace_back(colours[i]);
        if (!eight_bit) tell_narrowing(console, "diff", name, source);
    } else {
        // Six-bit levels lie as consecutive red, green and blue: entry 2 takes items 6, 7 and 8.
        for (std::size_t i = 0; i < interchange::kPaletteEntries; ++i) {
            side.levels.emplace_back(
                Rgb8{source.six[3 * i], source.six[3 * i + 1], source.six[3 * i + 2]});
        }
    }
    // Names held in the palette win over a description file; the file beside it is looked for only
    // when there are none. The list may be empty, so it is read through text_at.
    std::vector<std::string> texts =
        !source.eight.names.empty() ? source.eight.names : colour_names(name);
    for (std::string& text : texts) text = without_trailing_blanks(std::move(text));
    side.texts = std::move(texts);
    return side;
}

std::string levels_text(const std::optional<Rgb8>& levels) {
    return levels ? interchange::three_levels(*levels, "%u %u %u") : "none";
}

// An entry past the end of the texts reads as empty, so a missing text and an empty one count as
// the same.
std::string text_at(const Side& side, std::size_t entry) {
    return entry < side.texts.size() ? side.texts[entry] : std::string();
}

void add_levels(InfoRecord& record, const char* side, const std::optional<Rgb8>& levels) {
    // An entry the palette lacks gets no level fields at all, where the text output says "none".
    // Otherwise side "a" gives a_red, a_green and a_blue.
    if (!levels) return;
    static constexpr const char* kChannels[] = {"red", "green", "blue"};
    for (std::size_t c = 0; c < 3; ++c) {
        record.add(std::string(side) + "_" + kChannels[c], static_cast<std::int64_t>((*levels)[c]));
    }
}

// Declared here so that batch_diff can call it before its body; both unnamed namespaces of one
// source file are the same namespace.
int diff_palettes(const BatchArguments& args, BatchConsole& console);

}  // namespace

int batch_diff(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.size() != 2) throw BatchUsageError("needs two palettes, A and B");
    check_standard_input_once(args, {});
    try {
        return diff_palettes(args, console);
    } catch (const BatchUsageError&) {
        // Usage errors pass through unchanged; this handler has to stay ahead of the general one,
        // which reports a failure of the diff.
        throw;
    } catch (const std::exception& error) {
        report_batch_error(console, "diff", failure_text(error, ""));
        // kBatchFailed already means that the palettes differ, so a palette that cannot be read
        // needs another status.
        return kBatchUsage;  // trouble, as diff(1) says it
    }
}

namespace {

int diff_palettes(const BatchArguments& args, BatchConsole& console) {
    std::vector<interchange::SourcePalette> sources;
    // batch_diff has checked that there are two operands, which is what makes the fixed indexes 0
    // and 1 below valid.
    for (const std::string& operand : args.operands) {
        sources.push_back(read_palette_named(console, operand));
    }
    // 8-bit levels are compared as they stand where both palettes hold them, else at 6 bits.
    const bool eight_bit = std::all_of(sources.begin(), sources.end(), [](const auto& source) {
        return source.levels == interchange::SourcePalette::Levels::Eight;
    });
    const Side a = side_of(console, args.operands[0], sources[0], eight_bit);
    const Side b = side_of(console, args.operands[1], sources[1], eight_bit);
    std::string text;
    interchange::InfoList entries;
    // The longer palette sets the count: with 256 entries against 16, entries 16 to 255 are
    // compared with nothing and listed as "none" on the shorter side.
    const std::size_t count = std::max(a.levels.size(), b.levels.size());
    for (std::size_t e = 0; e < count; ++e) {
        const std::optional<Rgb8> from = e < a.levels.size() ? a.levels[e] : std::nullopt;
        const std::optional<Rgb8> to = e < b.levels.size() ? b.levels[e] : std::nullopt;
        // Only levels decide: entries that differ just in their texts are skipped and leave the
        // palettes equal. Two absent entries are equal too.
        if (from == to) continue;
        const std::string old_text = text_at(a, e), new_text = text_at(b, e);
        const bool text_changed = old_text != new_text;
        text += std::to_string(e) + " " + levels_text(from) + " -> " + levels_text(to);
        // A changed text is marked with an asterisk, as in "5 63 0 0 -> 0 0 63  * red -> blue"; an
        // unchanged one is printed once, and an empty one not at all.
        if (text_changed) {
            text += "  * ";
            text += old_text;
            text += " -> ";
            text += new_text;
        } else if (!new_text.empty()) {
            text += "  " + new_text;
        }
        text += "\n";
        InfoRecord entry;
        entry.add("entry", static_cast<std::int64_t>(e));
        add_levels(entry, "a", from);
        add_levels(entry, "b", to);
        entry.add("a_text", old_text);
        entry.add("b_text", new_text);
        entry.add("text_changed", text_changed);
        entries.items.push_back(std::move(entry));
    }
    // Taken before the list is moved into the JSON record, after which its size would no longer
    // tell anything.
    const bool equal = entries.items.empty();
    if (args.json) {
        InfoRecord top;
        top.add("schema_version", std::int64_t{1});
        top.add("a", args.operands[0]);
        top.add("b", args.operands[1]);
        top.add("levels", std::string(eight_bit ? "8-bit" : "6-bit"));
        top.add("equal", equal);
        top.add("entries", std::move(entries));
        // The JSON replaces the lines gathered above, so one write serves both forms.
        text = interchange::as_json_object(top) + "\n";
    }
    write_text(console, text);
    return equal ? kBatchDone : kBatchFailed;
}

}  // namespace

}  // namespace cli
