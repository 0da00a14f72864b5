// vgapal usage and vgapal check: which palette entries the pixels of a set of backgrounds and
// indexed pictures use, over all of them (usage) or outside the entries they may use (check).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch_command_list.hpp"
#include "cli/batch_streams.hpp"
#include "cli/entry_options.hpp"
#include "cli/indexed_files.hpp"
#include "interchange/entry_pixels.hpp"
#include "interchange/entry_ranges.hpp"
#include "interchange/file_info.hpp"

namespace cli {

namespace {

using interchange::InfoList;
using interchange::InfoRecord;

// Each operand's pixels in turn; a file that is no background or indexed picture is reported
// (and its error kept as a record) and the others go on. False when any failed.
template <typename Each>
bool for_each_indexed_file(const BatchArguments& args, BatchConsole& console, const char* command,
                           std::vector<InfoRecord>& records, Each each) {
    // Stays true until a file fails; the loop carries on so that one bad file does not hide the
    // results of the rest.
    bool all_read = true;
    for (const std::string& operand : args.operands) {
        try {
            // Reading happens inside the try, so a failure here skips the callback and nothing of
            // this file enters the caller's totals.
            const IndexedFile file = read_indexed_file(read_operand(console, operand));
            InfoRecord record;
            record.add("file", operand);
            record.add("pixels", static_cast<std::int64_t>(file.pixels.size()));
            // The callback runs before the record is stored, so it can add its own fields after
            // "file" and "pixels", as check does; usage leaves the record as it is.
            each(operand, file, record);
            records.push_back(std::move(record));
        } catch (const BatchUsageError&) {
            // A usage error ends the whole command instead of becoming the record of one file.
            throw;
        } catch (const std::exception& error) {
            const std::string message = failure_text(error, shown_name(operand));
            report_batch_error(console, command, message);
            // The failed file keeps its place in the list, so the records stand in the order of
            // the operands, with "error" in place of the pixel count.
            InfoRecord failed;
            failed.add("file", operand);
            failed.add("error", message);
            records.push_back(std::move(failed));
            all_read = false;
        }
    }
    return all_read;
}

void write_json(BatchConsole& console, const InfoRecord& top) {
    write_text(console, interchange::as_json_object(top) + "\n");
}

// Gives the ranges as objects with numbers, for readers of the JSON who do not want to parse the
// text form of the same set.
InfoList ranges_list(const interchange::EntrySet& entries) {
    InfoList list;
    for (const auto& [first, last] : interchange::entry_ranges(entries)) {
        InfoRecord range;
        range.add("first", static_cast<std::int64_t>(first));
        range.add("last", static_cast<std::int64_t>(last));
        list.items.push_back(std::move(range));
    }
    return list;
}

}  // namespace

int batch_usage(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a FILE");
    check_standard_input_once(args, {});
    // Totals over all the files, indexed by entry. They are 64-bit because the 32-bit counts of
    // many files are added up.
    std::array<std::int64_t, 256> files{}, pixels{};
    std::vector<InfoRecord> records;
    const bool all_read = for_each_indexed_file(
        args, console, "usage", records,
        [&](const std::string&, const IndexedFile& file, InfoRecord&) {
            const std::vector<std::int32_t> counts = interchange::entry_pixels(file.pixels);
            for (std::size_t e = 0; e < counts.size(); ++e) {
                pixels[e] += counts[e];
                // The comparison adds 1 for a file that uses the entry, however many pixels it
                // has. Two files with 10 and 5 pixels of entry 7 give files 2 and pixels 15.
                files[e] += counts[e] != 0;
            }
        });
    interchange::EntrySet free;
    InfoList entries;
    std::string text = "entry  files     pixels\n";
    for (std::size_t e = 0; e < files.size(); ++e) {
        // Free means unused by the files that were read; one that failed adds nothing here, and
        // the exit status tells of it.
        if (files[e] == 0) {
            free.set(e);
            continue;
        }
        InfoRecord entry;
        entry.add("entry", static_cast<std::int64_t>(e));
        entry.add("files", files[e]);
        entry.add("pixels", pixels[e]);
        entries.items.push_back(std::move(entry));
        // A line takes 24 characters at the widths given, in step with the heading above; snprintf
        // cuts a longer one at the buffer's end.
        char line[48];
        std::snprintf(line, sizeof line, "%5zu  %5lld  %9lld\n", e,
                      static_cast<long long>(files[e]), static_cast<long long>(pixels[e]));
        text += line;
    }
    if (args.json) {
        InfoRecord top;
        top.add("schema_version", std::int64_t{1});
        top.add("files", InfoList{std::move(records)});
        top.add("entries", std::move(entries));
        // The same set twice: as text, in the form the plain output prints, and as number pairs.
        top.add("free", interchange::entry_ranges_text(free));
        top.add("free_ranges", ranges_list(free));
        write_json(console, top);
    } else {
        write_text(console, text + "free: " + interchange::entry_ranges_text(free) + "\n");
    }
    return all_read ? kBatchDone : kBatchFailed;
}

int batch_check(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a FILE");
    if (!args.has("--allowed")) throw BatchUsageError("needs --allowed RANGES");
    check_standard_input_once(args, {});
    // Parsed once before any file is read, so a bad range list stops the command without partial
    // results.
    const interchange::EntrySet allowed = entry_set_option(args, "--allowed");
    std::vector<InfoRecord> records;
    std::string text;
    bool any_outside = false;
    const bool all_read = for_each_indexed_file(
        args, console, "check", records,
        [&](const std::string& operand, const IndexedFile& file, InfoRecord& record) {
            // Counted afresh for each file, since the positions reported belong to one picture. An
            // 8-bit pixel cannot index past the 256 items.
            std::array<std::int64_t, 256> counts{};
            std::array<std::size_t, 256> first{};
            for (std::size_t p = 0; p < file.pixels.size(); ++p) {
                const std::uint8_t entry = file.pixels[p];
                if (allowed[entry]) continue;
                // The old count is 0 just at the entry's first pixel, so the position is stored
                // once and later pixels only raise the count.
                if (counts[entry]++ == 0) first[entry] = p;
            }
            InfoList outside;
            std::int64_t outside_pixels = 0;
            const auto width = static_cast<std::size_t>(file.width);
            for (std::size_t e = 0; e < counts.size(); ++e) {
                // Skipping unused entries also keeps out the zeros in `first` that are no real
                // position.
                if (counts[e] == 0) continue;
                // Pixels lie row by row, so the index splits by the width: at width 1200, pixel
                // 2405 is x 5, y 2. The division is reached only when the file has a pixel outside
                // the allowed entries.
                const std::size_t x = first[e] % width, y = first[e] / width;
                outside_pixels += counts[e];
                InfoRecord entry;
                entry.add("entry", static_cast<std::int64_t>(e));
                entry.add("pixels", counts[e]);
                entry.add("x", static_cast<std::int64_t>(x));
                entry.add("y", static_cast<std::int64_t>(y));
                outside.items.push_back(std::move(entry));
                text += shown_name(operand) + ": entry " + std::to_string(e) + ": " +
                        std::to_string(counts[e]) + (counts[e] == 1 ? " pixel" : " pixels") +
                        ", the first at x " + std::to_string(x) + ", y " + std::to_string(y) + "\n";
            }
            // Gathered over all files, so a later file within the allowed entries does not clear
            // an earlier finding.
            any_outside = any_outside || outside_pixels != 0;
            // Written for a file with nothing outside as well, as 0 and an empty list, so the
            // records of files read have the same fields.
            record.add("outside_pixels", outside_pixels);
            record.add("outside", std::move(outside));
        });
    if (args.json) {
        InfoRecord top;
        top.add("schema_version", std::int64_t{1});
        top.add("allowed", interchange::entry_ranges_text(allowed));
        top.add("files", InfoList{std::move(records)});
        write_json(console, top);
    } else {
        // Empty when no pixel of the files read lies outside; the check then speaks through its
        // status alone.
        write_text(console, text);
    }
    // Success needs both: a file that could not be read fails the check even when the others pass.
    return all_read && !any_outside ? kBatchDone : kBatchFailed;
}

}  // namespace cli
