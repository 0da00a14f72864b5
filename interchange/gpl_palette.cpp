// GIMP palettes.
#include "interchange/gpl_palette.hpp"

#include "interchange/palette_text.hpp"

namespace interchange {

bool looks_like_gpl(std::span<const std::uint8_t> bytes) {
    return starts_with_text(bytes, "GIMP Palette");
}

std::vector<std::uint8_t> write_gpl(const ExchangePalette& palette) {
    std::string out = "GIMP Palette\nName: " + palette.title + "\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const std::string name = i < palette.names.size() && !palette.names[i].empty()
                                     ? palette.names[i]
                                     : "Index " + std::to_string(i);
        out += three_levels(palette.colours[i], "%3u %3u %3u") + "\t" + name + "\n";
    }
    return bytes_of_text(out);
}

ExchangePalette read_gpl(std::span<const std::uint8_t> bytes) {
    std::string_view text = as_text(bytes);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto lines = split_lines(text);
    if (lines.empty() || trim(lines[0]) != "GIMP Palette") {
        throw PaletteFormatError("not a GIMP palette (no \"GIMP Palette\" line)");
    }
    ExchangePalette out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = trim(lines[i]);
        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("Name:")) {
            out.title = std::string(trim(line.substr(5)));
            continue;
        }
        if (line.starts_with("Columns:") || line.starts_with("Channels:")) continue;
        const auto colour = parse_colour_line(line);
        if (!colour) throw PaletteFormatError(line_number_text(i) + ": not \"R G B name\"");
        check_count(out.colours.size() + 1);
        out.colours.push_back(colour->first);
        out.names.emplace_back(colour->second);
    }
    if (out.colours.empty()) throw PaletteFormatError("no colours");
    return out;
}

}  // namespace interchange
