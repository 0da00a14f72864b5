// The fields info gives for each kind of file, and the record as text and as JSON.
#include "interchange/file_info.hpp"

#include <algorithm>
#include <set>

#include "interchange/description_names.hpp"
#include "interchange/dzv_codec.hpp"
#include "interchange/entry_pixels_info.hpp"
#include "interchange/json_text.hpp"
#include "interchange/palette_levels.hpp"
#include "interchange/pcx_codec.hpp"
#include "interchange/pcx_palette.hpp"
#include "interchange/picture_colours.hpp"
#include "interchange/png_image.hpp"

namespace interchange {

namespace {

// The version of the JSON that info --json writes; raised when a field changes its meaning or
// goes away (new fields do not raise it). 2: a text that is not UTF-8 has U+FFFD for its bad
// bytes and its bytes in KEY_hex (1 wrote them as lone surrogates, which strict parsers refuse).
constexpr int kInfoSchemaVersion = 2;

// entry_pixels: [{"entry": 0, "pixels": 1191}, ...]
std::string json_entry_pixels(const EntryPixels& counts) {
    std::string out = "[";
    for (const EntryPixelCount& c : counts) {
        out += (out.size() == 1 ? "" : ", ") + std::string("{\"entry\": ") +
               std::to_string(c.entry) + ", \"pixels\": " + std::to_string(c.pixels) + "}";
    }
    return out + "]";
}

// One entry a line under the field's name: "    0: 1191".
std::string text_entry_pixels(const EntryPixels& counts) {
    std::string out = counts.empty() ? "none" : "";
    for (const EntryPixelCount& c : counts) {
        out += "\n    " + std::to_string(c.entry) + ": " + std::to_string(c.pixels);
    }
    return out;
}

std::string json_value(const InfoValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return json_string(*s);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const auto* e = std::get_if<EntryPixels>(&value)) return json_entry_pixels(*e);
    if (const auto* list = std::get_if<InfoList>(&value)) {
        std::string out = "[";
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            out += (i == 0 ? "" : ", ") + as_json_object(list->items[i]);
        }
        return out + "]";
    }
    return std::to_string(std::get<std::int64_t>(value));
}

std::string text_value(const InfoValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* list = std::get_if<InfoList>(&value)) {
        return std::to_string(list->items.size()) + (list->items.size() == 1 ? " item" : " items");
    }
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "yes" : "no";
    if (const auto* e = std::get_if<EntryPixels>(&value)) return text_entry_pixels(*e);
    return std::to_string(std::get<std::int64_t>(value));
}

}  // namespace

void add_levels(InfoRecord& record, const std::vector<std::uint8_t>& levels, bool eight_bit,
                const std::string& told_by) {
    const std::uint8_t largest =
        levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    const bool fits = std::all_of(levels.begin(), levels.end(), [&](std::uint8_t v) {
        return eight_bit ? interchange::widen_level(interchange::narrow_level(v)) == v : v <= 63;
    });
    record.add("palette_colours", static_cast<std::int64_t>(levels.size() / 3));
    record.add("palette_levels", std::string(eight_bit ? "8-bit" : "6-bit"));
    record.add("levels_told_by", told_by);
    record.add("largest_level", static_cast<std::int64_t>(largest));
    record.add("fits_6_bits", fits);
}

std::vector<std::uint8_t> levels_of(const ExchangePalette& palette) {
    std::vector<std::uint8_t> levels;
    for (const Rgb8& c : palette.colours) levels.insert(levels.end(), c.begin(), c.end());
    return levels;
}

// A header word as it stands in the file, 0..65535.
std::int64_t unsigned_word(std::int16_t word) {
    return static_cast<std::uint16_t>(word);
}

void describe_pcx(InfoRecord& record, std::span<const std::uint8_t> bytes) {
    const interchange::PcxHeader h = interchange::parse_pcx_header(bytes);
    // The sizes as the program's reader computes them (16-bit, signed).
    const auto width = static_cast<std::int16_t>(h.xmax - h.xmin + 1);
    const auto height = static_cast<std::int16_t>(h.ymax - h.ymin + 1);
    const auto bytes_per_line = static_cast<std::int16_t>(h.planes * h.bytes_per_plane_line);
    const std::pair<const char*, std::int64_t> fields[] = {
        {"manufacturer", h.manufacturer},
        {"version", h.version},
        {"encoding", h.encoding},
        {"bits_per_pixel", h.bits_per_pixel},
        {"xmin", unsigned_word(h.xmin)},
        {"ymin", unsigned_word(h.ymin)},
        {"xmax", unsigned_word(h.xmax)},
        {"ymax", unsigned_word(h.ymax)},
        {"width", width},
        {"height", height},
        {"horizontal_resolution", unsigned_word(h.horizontal_resolution)},
        {"vertical_resolution", unsigned_word(h.vertical_resolution)},
        {"planes", h.planes},
        {"bytes_per_plane_line", unsigned_word(h.bytes_per_plane_line)},
        {"bytes_per_line", bytes_per_line},
        {"palette_information", unsigned_word(h.palette_information)},
    };
    for (const auto& [key, value] : fields) record.add(key, value);
    const bool background_size = width == 1200 && height == 47;
    // Every row's bytes, as the import reads them: a picture cut short is no background.
    const std::size_t wanted = static_cast<std::size_t>(std::max<int>(bytes_per_line, 0)) *
                               static_cast<std::size_t>(std::max<int>(height, 0));
    const bool complete = interchange::pcx_data_bytes(bytes, wanted) == wanted;
    record.add("complete", complete);
    record.add("importable", background_size && complete && h.bits_per_pixel == 8 &&
                                 h.planes == 1 && bytes_per_line >= 1200);
    // By colour: true colour, or indices whose colours the picture holds.
    const PcxPaletteModel model = pcx_palette_model(bytes);
    const bool colours_known =
        model.where != PcxColours::None || (h.bits_per_pixel == 8 && h.planes >= 3);
    record.add("importable_by_colour", background_size && complete && looks_like_pcx(bytes) &&
                                           readable_pcx_depth(h.bits_per_pixel, h.planes) &&
                                           colours_known);
    record.add("palette", model.text);
    if (model.where == PcxColours::None) {
        record.add("palette_error", model.missing);
    } else {
        add_levels(record, levels_of(pcx_palette(bytes)), true, "the format");
    }
    add_picture_entry_pixels(record, bytes);
}

void describe_dzv(InfoRecord& record, std::span<const std::uint8_t> bytes) {
    record.add("header_ok", interchange::has_dzv_header(bytes));
    // Decoded as the loader decodes it, into a buffer of the background buffer's size.
    std::vector<std::uint8_t> buffer(interchange::kBackgroundBufferBytes, 0);
    const std::size_t decoded = interchange::decode_dzv(bytes, buffer);
    record.add("decoded_bytes", static_cast<std::int64_t>(decoded));
    record.add("complete", decoded >= interchange::kBackgroundBytes);
    const std::size_t shown = std::min(decoded, interchange::kBackgroundBytes);
    const std::set<std::uint8_t> used(buffer.begin(),
                                      buffer.begin() + static_cast<std::ptrdiff_t>(shown));
    record.add("colours_used", static_cast<std::int64_t>(used.size()));
    if (!used.empty()) {
        record.add("lowest_index", static_cast<std::int64_t>(*used.begin()));
        record.add("highest_index", static_cast<std::int64_t>(*used.rbegin()));
    }
    add_entry_pixels(record, std::span(buffer).first(shown));
}

void describe_png(InfoRecord& record, std::span<const std::uint8_t> bytes) {
    const PngInfo info = read_png_info(bytes);
    record.add("width", static_cast<std::int64_t>(info.width));
    record.add("height", static_cast<std::int64_t>(info.height));
    record.add("bit_depth", static_cast<std::int64_t>(info.bit_depth));
    record.add("colour_type", std::string(colour_type_name(info.colour_type)));
    record.add("interlaced", info.interlaced);
    const bool background_size = info.width == 1200 && info.height == 47;
    // Whether its pixels can be read to the last row (a picture cut short cannot).
    bool complete = true;
    try {
        read_rgb_png(bytes);
    } catch (const PngError&) {
        complete = false;
    }
    record.add("complete", complete);
    record.add("importable",
               info.colour_type == PngColourType::Palette && background_size && complete);
    record.add("importable_by_colour", background_size && complete);
    if (!info.palette.empty()) {
        ExchangePalette palette;
        palette.colours = info.palette;
        add_levels(record, levels_of(palette), true, "the format");
    }
    add_picture_entry_pixels(record, bytes);
}

void describe_descriptions(InfoRecord& record, std::span<const std::uint8_t> bytes) {
    record.add("description_lines", static_cast<std::int64_t>(description_lines(bytes).size()));
}

// {"schema_version": 2, "files": [{...}, ...]}: one object per file in the order given, a file
// that failed as {"file": NAME, "error": MESSAGE}. A text that is not valid UTF-8 (a name's bytes,
// and the paths and messages that hold them) is followed by KEY_hex, its bytes in hexadecimal.
std::string as_json(const std::vector<InfoRecord>& records) {
    std::string out =
        "{\"schema_version\": " + std::to_string(kInfoSchemaVersion) + ", \"files\": [";
    for (std::size_t r = 0; r < records.size(); ++r) {
        out += (r == 0 ? "\n  " : ",\n  ") + as_json_object(records[r]);
    }
    return out + (records.empty() ? "]}\n" : "\n]}\n");
}

std::string as_json_object(const InfoRecord& record) {
    std::string out = "{";
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const auto& [key, value] = record.fields[i];
        out += (i == 0 ? "" : ", ") + json_string(key) + ": " + json_value(value);
        const auto* text = std::get_if<std::string>(&value);
        if (text && !is_valid_utf8(*text)) {
            out += ", " + json_string(key + "_hex") + ": " + json_hex(*text);
        }
    }
    return out + "}";
}

std::string as_text(const InfoRecord& record) {
    std::string out;
    for (const auto& [key, value] : record.fields) {
        if (key == "file") {
            out += text_value(value) + "\n";
        } else {
            const std::string text = text_value(value);
            out += "  ";
            out += key;
            out += text.starts_with('\n') ? ":" : ": ";
            out += text;
            out += "\n";
        }
    }
    return out;
}

}  // namespace interchange
