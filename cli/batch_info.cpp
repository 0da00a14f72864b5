// vgapal info: what each file is and holds, as text or as JSON. What a file is is told by its
// content (file_kind), the same answer palette get and palette put act on.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <variant>

#include "background/dzv.hpp"
#include "background/pcx_reader.hpp"
#include "cli/batch_command_list.hpp"
#include "cli/batch_files.hpp"
#include "cli/batch_palettes.hpp"
#include "cli/batch_streams.hpp"
#include "cli/file_kind.hpp"
#include "cli/json_text.hpp"
#include "cli/picture_colours.hpp"
#include "cli/png_image.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {

// The version of the JSON that info --json writes; raised when a field changes its meaning or
// goes away (new fields do not raise it).
constexpr int kInfoSchemaVersion = 1;

using InfoValue = std::variant<std::string, std::int64_t, bool>;

// What is told of one file, as keys and values in the order they are printed; as_text and as_json
// both walk this list. `add` appends without looking for an equal key, so each key must be added
// once. batch_info relies on the second field of a described file being its size.
struct InfoRecord {
    std::vector<std::pair<std::string, InfoValue>> fields;
    void add(const std::string& key, InfoValue value) {
        fields.emplace_back(key, std::move(value));
    }
};

// The levels of a palette: their width and how it was told, the largest, and whether they fit in
// 6 bits. 8-bit levels fit when each is one the export's widening gives, so dividing by 4 and
// widening keeps it.
void add_levels(InfoRecord& record, const std::vector<std::uint8_t>& levels, bool eight_bit,
                const std::string& told_by) {
    // A palette without levels gives 0 here: max_element would return the end, which must not be
    // dereferenced.
    const std::uint8_t largest =
        levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    const bool fits = std::all_of(levels.begin(), levels.end(), [&](std::uint8_t v) {
        return eight_bit ? files::widen_level(files::narrow_level(v)) == v : v <= 63;
    });
    // Three levels make one colour, so 768 levels are 256 colours and 48 are 16.
    record.add("palette_colours", static_cast<std::int64_t>(levels.size() / 3));
    record.add("palette_levels", std::string(eight_bit ? "8-bit" : "6-bit"));
    record.add("levels_told_by", told_by);
    record.add("largest_level", static_cast<std::int64_t>(largest));
    record.add("fits_6_bits", fits);
}

// Flattens the colours into one run of levels, three to a colour in their stored order, the shape
// add_levels counts and measures.
std::vector<std::uint8_t> levels_of(const files::ExchangePalette& palette) {
    std::vector<std::uint8_t> levels;
    for (const files::Rgb8& c : palette.colours) levels.insert(levels.end(), c.begin(), c.end());
    return levels;
}

// A palette without a description file gets neither field, so a missing `description_file` means
// none was found.
void add_description_file(InfoRecord& record, const fs::path& file,
                          platform::HostNamesIgnoringCase& names) {
    const auto descriptions = existing_related_path(file, "CDT", names);
    if (!descriptions) return;
    record.add("description_file", descriptions->string());
    // Lines are counted in a file of a real description file's size only.
    const DescriptionLines read = read_description_file(*descriptions);
    // A count taken from the capped part of a longer file would be wrong, so it is left out and
    // the file is just named.
    if (read.whole) record.add("description_lines", static_cast<std::int64_t>(read.lines.size()));
}

void pcx_info(InfoRecord& record, std::span<const std::uint8_t> bytes) {
    record.add("kind", std::string("PCX picture"));
    const background::PcxHeader h = background::parse_pcx_header(bytes);
    // Both ends of the range belong to the picture: columns 0 to 1199 give 1200, rows 0 to 46 give
    // 47. The results are kept in 16 signed bits, so an odd header can give a negative size, which
    // counts as 0 when the wanted bytes are worked out.
    const auto width = static_cast<std::int16_t>(h.xmax - h.xmin + 1);
    const auto height = static_cast<std::int16_t>(h.ymax - h.ymin + 1);
    const auto bytes_per_line = static_cast<std::int16_t>(h.planes * h.bytes_per_plane_line);
    const std::pair<const char*, std::int64_t> fields[] = {
        {"manufacturer", h.manufacturer},
        {"version", h.version},
        {"encoding", h.encoding},
        {"bits_per_pixel", h.bits_per_pixel},
        {"xmin", h.xmin},
        {"ymin", h.ymin},
        {"xmax", h.xmax},
        {"ymax", h.ymax},
        {"width", width},
        {"height", height},
        {"horizontal_resolution", h.horizontal_resolution},
        {"vertical_resolution", h.vertical_resolution},
        {"planes", h.planes},
        {"bytes_per_plane_line", h.bytes_per_plane_line},
        {"bytes_per_line", bytes_per_line},
        {"palette_information", h.palette_information},
    };
    for (const auto& [key, value] : fields) record.add(key, value);
    const bool background_size = width == 1200 && height == 47;
    // Every row's bytes, as the import reads them: a picture cut short is no background.
    const std::size_t wanted = static_cast<std::size_t>(std::max<int>(bytes_per_line, 0)) *
                               static_cast<std::size_t>(std::max<int>(height, 0));
    // For 1200 bytes per line and 47 rows 56400 bytes are wanted; a picture whose data gives fewer
    // is reported as not complete, and so as importable in neither way.
    const bool complete = background::pcx_data_bytes(bytes, wanted) == wanted;
    record.add("complete", complete);
    // A line may be longer than 1200 bytes, since rows can carry padding, but a shorter one could
    // not hold all the columns.
    record.add("importable", background_size && complete && h.bits_per_pixel == 8 &&
                                 h.planes == 1 && bytes_per_line >= 1200);
    // The looser test for an import that goes by colour: the size and completeness are the same,
    // but the depth may be any that readable_pcx_depth accepts, not just 8 bits in one plane.
    record.add("importable_by_colour", background_size && complete && looks_like_pcx(bytes) &&
                                           readable_pcx_depth(h.bits_per_pixel, h.planes));
    // The marker is the byte just in front of the palette at the end of the file. The size must be
    // strictly greater than the palette's, or the index would fall before the first byte.
    const bool marker = h.version == 5 && bytes.size() > files::kPaletteBytes &&
                        bytes[bytes.size() - files::kPaletteBytes - 1] == 12;
    record.add("palette", std::string(marker ? "256 colours after the marker 12"
                                             : "16-colour map of the header"));
    // A palette that cannot be read becomes a field of its own, so the header fields already
    // gathered are still shown and the file does not count as failed.
    try {
        add_levels(record, levels_of(pcx_palette(bytes)), true, "the format");
    } catch (const platform::RunTimeError& error) {
        record.add("palette_error", std::string(error.what()));
    }
}

void dzv_info(InfoRecord& record, std::span<const std::uint8_t> bytes) {
    record.add("kind", std::string("DZV background"));
    // The size is tested first because std::equal takes as many bytes from the file as the header
    // has. A wrong header is reported and the decoding below goes on regardless.
    const bool header =
        bytes.size() >= background::kDzvHeader.size() &&
        std::equal(background::kDzvHeader.begin(), background::kDzvHeader.end(), bytes.begin());
    record.add("header_ok", header);
    // Decoded as the loader decodes it, into a buffer of the background buffer's size.
    std::vector<std::uint8_t> buffer(state::kBackgroundBufferBytes, 0);
    const std::size_t decoded = background::decode_dzv(bytes, buffer);
    record.add("decoded_bytes", static_cast<std::int64_t>(decoded));
    record.add("complete", decoded >= background::kBackgroundBytes);
    // The buffer starts as zeros and can be larger than the picture. Counting just the decoded
    // bytes within the picture keeps untouched zeros from showing up as a use of colour 0.
    const std::size_t shown = std::min(decoded, background::kBackgroundBytes);
    const std::set<std::uint8_t> used(buffer.begin(),
                                      buffer.begin() + static_cast<std::ptrdiff_t>(shown));
    record.add("colours_used", static_cast<std::int64_t>(used.size()));
    // The set is sorted, so its first element is the lowest index and its last the highest. It is
    // empty when nothing was decoded, and then there is neither to tell.
    if (!used.empty()) {
        record.add("lowest_index", static_cast<std::int64_t>(*used.begin()));
        record.add("highest_index", static_cast<std::int64_t>(*used.rbegin()));
    }
}

void png_info(InfoRecord& record, std::span<const std::uint8_t> bytes) {
    record.add("kind", std::string("PNG picture"));
    // This stands outside the try below: an error raised here leaves the function and makes the
    // whole file a failed one, while an error in the pixels just clears `complete`.
    const files::PngInfo info = files::read_png_info(bytes);
    record.add("width", static_cast<std::int64_t>(info.width));
    record.add("height", static_cast<std::int64_t>(info.height));
    record.add("bit_depth", static_cast<std::int64_t>(info.bit_depth));
    record.add("colour_type", std::string(files::colour_type_name(info.colour_type)));
    record.add("interlaced", info.interlaced);
    const bool background_size = info.width == 1200 && info.height == 47;
    // Whether its pixels can be read to the last row (a picture cut short cannot).
    bool complete = true;
    // The pixels are read for the sake of the answer alone and then dropped; an exception other
    // than PngError is not taken for a short picture.
    try {
        files::read_rgb_png(bytes);
    } catch (const files::PngError&) {
        complete = false;
    }
    record.add("complete", complete);
    // The plain import needs colour indices, so the picture must have a palette; the import by
    // colour below takes any colour type of the right size.
    record.add("importable",
               info.colour_type == files::PngColourType::Palette && background_size && complete);
    record.add("importable_by_colour", background_size && complete);
    // A picture without a palette gets no level fields at all, rather than a count of 0 colours.
    if (!info.palette.empty()) {
        files::ExchangePalette palette;
        palette.colours = info.palette;
        add_levels(record, levels_of(palette), true, "the format");
    }
}

void palette_info(InfoRecord& record, const fs::path& file, const SourcePalette& source,
                  platform::HostNamesIgnoringCase& names) {
    if (source.levels == SourcePalette::Levels::Six) {
        add_levels(record, {source.six.begin(), source.six.end()}, false, source.levels_told_by);
        // An empty text means that no level is above 63; otherwise the text tells of the first
        // such level.
        const std::string bad = first_level_above_63(source.six);
        if (!bad.empty()) record.add("level_above_63", bad);
        // Descriptions are looked for beside 6-bit palettes that have a path; standard input has
        // no place beside it.
        if (!is_standard_stream(file.string())) add_description_file(record, file, names);
    } else {
        add_levels(record, levels_of(source.eight), true, source.levels_told_by);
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
        // Here the head is incomplete, so it is not used: the size comes from the file system's
        // side of the answer, and the palette is read anew from the host file. No picture test is
        // made on this way.
        if (!ends.whole) {
            record.add("size", ends.size);
            const SourcePalette source = read_host_palette(name);
            record.add("kind", source.kind);
            palette_info(record, name, source, names);
            return record;
        }
        bytes = std::move(ends.head);
    }
    record.add("size", static_cast<std::int64_t>(bytes.size()));
    // The kind is told from all the bytes, since both ways that reach this point have read the
    // whole input.
    const FileKind kind = file_kind(name, bytes);
    switch (kind) {
        case FileKind::Png:
            png_info(record, bytes);
            break;
        case FileKind::Pcx:
            pcx_info(record, bytes);
            break;
        case FileKind::Dzv:
            dzv_info(record, bytes);
            break;
        case FileKind::Descriptions:
            record.add("kind", std::string(file_kind_name(kind)));
            record.add("description_lines",
                       static_cast<std::int64_t>(description_lines(bytes).size()));
            break;
        // Thrown without the file's name, which batch_info puts in front of a BatchError.
        case FileKind::TooShort:
            throw BatchError("not a picture, background or palette, and shorter than 768 bytes");
        // Every kind not handled above is taken as a palette, so a new FileKind that is none needs
        // a case of its own.
        default:
            record.add("kind", std::string(file_kind_name(kind)));
            palette_info(record, name, read_source_palette(name, bytes), names);
            break;
    }
    return record;
}

// A variant holds exactly one of three types: text is quoted and escaped by json_string, a bool
// becomes true or false, and what is left must be the number. A fourth type in InfoValue would
// make the last std::get throw.
std::string json_value(const InfoValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return json_string(*s);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    return std::to_string(std::get<std::int64_t>(value));
}

std::string text_value(const InfoValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "yes" : "no";
    return std::to_string(std::get<std::int64_t>(value));
}

// {"schema_version": 1, "files": [{...}, ...]}: one object per file in the order given, a file
// that failed as {"file": NAME, "error": MESSAGE}.
std::string as_json(const std::vector<InfoRecord>& records) {
    std::string out =
        "{\"schema_version\": " + std::to_string(kInfoSchemaVersion) + ", \"files\": [";
    for (std::size_t r = 0; r < records.size(); ++r) {
        out += r == 0 ? "\n  {" : ",\n  {";
        const auto& fields = records[r].fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += (i == 0 ? "" : ", ") + json_string(fields[i].first) + ": " +
                   json_value(fields[i].second);
        }
        out += "}";
    }
    // Without records the brackets close on the same line, giving "files": []; otherwise they
    // close on a line of their own.
    return out + (records.empty() ? "]}\n" : "\n]}\n");
}

std::string as_text(const InfoRecord& record) {
    std::string out;
    // The file's name stands unindented as a heading, and its other fields follow indented by two
    // spaces.
    for (const auto& [key, value] : record.fields) {
        if (key == "file") {
            out += text_value(value) + "\n";
        } else {
            out += "  " + key + ": " + text_value(value) + "\n";
        }
    }
    return out;
}

}  // namespace

int batch_info(const BatchArguments& args, BatchConsole& console) {
    if (args.operands.empty()) throw BatchUsageError("needs a FILE");
    // Standard input can be read just once, so naming it for two files is refused before any is
    // described.
    check_standard_input_once(args, {});
    int status = kBatchDone;
    std::vector<InfoRecord> records;
    platform::HostNamesIgnoringCase names;
    for (const std::string& operand : args.operands) {
        std::string message;
        try {
            records.push_back(describe(console, operand, names));
            // A described file is done here; the lines after the handlers run for a failed one.
            continue;
        } catch (const BatchError& error) {
            message = shown_name(operand) + ": " + error.what();
        } catch (const std::exception& error) {
            message = failure_text(error, shown_name(operand));
        }
        report_batch_error(console, "info", message);
        status = kBatchFailed;
        // The failure takes the file's place in the list, so the JSON keeps one object per operand
        // in the order given. The other files are still described, and the exit status tells that
        // one failed.
        InfoRecord failed;
        failed.add("file", operand);
        failed.add("error", message);
        records.push_back(std::move(failed));
    }
    std::string text;
    if (args.json) {
        text = as_json(records);
    } else {
        for (const InfoRecord& record : records) {
            // In text form a failure has already been told on standard error, so its record is
            // passed over. The test is exact because a described file has its size as second
            // field.
            if (record.fields.size() == 2 && record.fields[1].first == "error") continue;
            text += as_text(record);
        }
    }
    // Written once, after the last file, so that the JSON comes out as one complete document even
    // when some files failed.
    console.write_output(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return status;
}

}  // namespace shell
