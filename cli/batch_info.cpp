// vgapal info: what each file is and holds, as text or as JSON. What a file is is told by its
// content (file_format_of), the same answer palette get and palette put act on.
#include <filesystem>

#include "cli/batch_command_list.hpp"
#include "cli/batch_files.hpp"
#include "cli/batch_streams.hpp"
#include "cli/host_palettes.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/file_info.hpp"
#include "interchange/source_palette.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/shown_names.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

using interchange::InfoRecord;

// The record as the text output shows it: names escaped as messages show them, any other text
// of the file's made printable (the JSON output keeps every byte).
InfoRecord shown_record(InfoRecord record) {
    for (auto& [key, value] : record.fields) {
        if (auto* text = std::get_if<std::string>(&value)) {
            const bool name = key == "file" || key.ends_with("_file");
            *text = name ? platform::escaped_name(*text) : platform::printable_line(*text);
        }
    }
    return record;
}

void add_description_file(InfoRecord& record, const fs::path& file,
                          platform::HostNamesIgnoringCase& names) {
    const auto descriptions = existing_related_path(
        file, interchange::related_extension(interchange::description_file_format()), names);
    if (!descriptions) return;
    record.add("description_file", descriptions->string());
    // Lines are counted in a file of a real description file's size only.
    const DescriptionLines read = read_description_file(*descriptions);
    if (read.whole) record.add("description_lines", static_cast<std::int64_t>(read.lines.size()));
}

void palette_info(InfoRecord& record, const fs::path& file,
                  const interchange::SourcePalette& source,
                  platform::HostNamesIgnoringCase& names) {
    if (source.levels == interchange::SourcePalette::Levels::Six) {
        interchange::add_levels(record, {source.six.begin(), source.six.end()}, false,
                                source.levels_told_by);
        const std::string bad = interchange::first_level_above_63(source.six);
        if (!bad.empty()) record.add("level_above_63", bad);
        if (!is_standard_stream(file.string())) add_description_file(record, file, names);
    } else {
        interchange::add_levels(record, interchange::levels_of(source.eight), true,
                                source.levels_told_by);
    }
}

// `names`: the directories' names, listed once for all the files of a call (info writes nothing).
InfoRecord describe(BatchConsole& console, const std::string& name,
                    platform::HostNamesIgnoringCase& names) {
    InfoRecord record;
    record.add("file", name);
    std::vector<std::uint8_t> bytes;
    if (is_standard_stream(name)) {
        bytes = read_operand(console, name);
    } else {
        // Past the picture cap a file can only be a palette in its last 768 bytes: no more is read.
        platform::HostFileEnds ends =
            platform::read_host_file_ends(name, platform::kPictureFileCap, 0, 0);
        if (!ends.whole) {
            record.add("size", ends.size);
            const interchange::SourcePalette source = read_host_palette(name);
            record.add("kind", source.kind);
            palette_info(record, name, source, names);
            return record;
        }
        bytes = std::move(ends.head);
    }
    record.add("size", static_cast<std::int64_t>(bytes.size()));
    const interchange::FileFormat* format = interchange::file_format_of(name, bytes);
    if (!format) {
        throw BatchError("not a picture, background or palette, and shorter than 768 bytes");
    }
    record.add("kind", std::string(format->kind));
    if (format->describe) {
        format->describe(record, bytes);
    } else {
        palette_info(record, name, interchange::read_source_palette(name, bytes), names);
    }
    return record;
}

}  // namespace

int batch_info(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a FILE");
    check_standard_input_once(args, {});
    int status = kBatchDone;
    std::vector<InfoRecord> records;
    platform::HostNamesIgnoringCase names;
    for (const std::string& operand : args.operands) {
        std::string message;
        try {
            records.push_back(describe(console, operand, names));
            continue;
        } catch (const BatchError& error) {
            message = shown_name(operand) + ": " + error.what();
        } catch (const std::exception& error) {
            message = failure_text(error, shown_name(operand));
        }
        report_batch_error(console, "info", message);
        status = kBatchFailed;
        InfoRecord failed;
        failed.add("file", operand);
        failed.add("error", message);
        records.push_back(std::move(failed));
    }
    std::string text;
    if (args.json) {
        text = interchange::as_json(records);
    } else {
        for (const InfoRecord& record : records) {
            if (record.fields.size() == 2 && record.fields[1].first == "error") continue;
            text += interchange::as_text(shown_record(record));
        }
    }
    write_text(console, text);
    return status;
}

}  // namespace cli
