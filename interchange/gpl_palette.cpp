// GIMP palettes.
#include "interchange/gpl_palette.hpp"

#include "interchange/palette_text.hpp"

namespace interchange {

namespace {

// Reads, writes and rewrites GIMP palettes. Reading checks the first line, skips header lines
// wherever they stand, and turns each other line into one colour and one name, so the two lists
// stay the same length. Rewriting uses the same header test to find where the colours begin, and
// then shares the colour writer with plain writing. The header test expects a trimmed line, and
// must ask for an empty one before it looks at the first character.
bool is_header_line(std::string_view line) {
    return line.empty() || line.front() == '#' || line.starts_with("Name:") ||
           line.starts_with("Columns:") || line.starts_with("Channels:");
}

constexpr std::uint8_t kOpaque = 255;

// A header line "Channels: RGBA": each colour line holds an alpha level after its blue one.
bool declares_alpha(std::string_view line) {
    return line.starts_with("Channels:") && trim(line.substr(9)) == "RGBA";
}

// "R G B<tab>name" for each colour ("R G B A<tab>name" `with_alpha`, the colour's own alpha or
// 255); a colour without a name is named "Index N".
std::string colour_lines(const ExchangePalette& palette, std::string_view line_end,
                         bool with_alpha) {
    std::string out;
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        out += three_levels(palette.colours[i], "%3u %3u %3u");
        if (with_alpha) {
            out += " " + std::to_string(i < palette.alphas.size() ? palette.alphas[i] : kOpaque);
        }
        out += "\t" + name_or_index(palette, i);
        out += line_end;
    }
    return out;
}

}  // namespace

bool looks_like_gpl(std::span<const std::uint8_t> bytes) {
    return starts_with_text(bytes, "GIMP Palette");
}

std::vector<std::uint8_t> write_gpl(const ExchangePalette& palette) {
    return bytes_of_text("GIMP Palette\nName: " + palette.title + "\nColumns: 16\n#\n" +
                         colour_lines(palette, "\n", false));
}

std::vector<std::uint8_t> rewrite_gpl(std::span<const std::uint8_t> file,
                                      const ExchangePalette& palette) {
    // The lines in front of the first colour stay as they are (a byte order mark, the name, the
    // columns, comments), and the colours follow with the file's own line end.
    const std::string_view text = as_text(file);
    const std::string_view line_end = line_end_of(text);
    std::size_t header_end = text.size();
    bool with_alpha = false;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;) {
        const std::size_t start = at + 1;
        at = text.find('\n', start);
        const std::string_view line = trim(text.substr(start, at - start));
        if (start < text.size() && !is_header_line(line)) {
            header_end = start;
            break;
        }
        with_alpha = with_alpha || declares_alpha(line);
    }
    std::string out(text.substr(0, header_end));
    if (!out.empty() && out.back() != '\n') out += line_end;
    return bytes_of_text(out + colour_lines(palette, line_end, with_alpha));
}

ExchangePalette read_gpl(std::span<const std::uint8_t> bytes) {
    const auto lines = split_lines(text_without_mark(bytes));
    if (lines.empty() || trim(lines[0]) != "GIMP Palette") {
        throw PaletteFormatError("not a GIMP palette (no \"GIMP Palette\" line)");
    }
    ExchangePalette out;
    bool with_alpha = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = trim(lines[i]);
        if (line.starts_with("Name:")) out.title = std::string(trim(line.substr(5)));
        with_alpha = with_alpha || declares_alpha(line);
        if (is_header_line(line)) continue;
        const char* layout = with_alpha ? "R G B A name" : "R G B name";
        auto [colour, name] = read_colour_line(line, i, layout);
        check_count(out.colours.size() + 1);
        if (with_alpha) {
            const auto [alpha, rest] = read_level_in_front(name, i, "alpha", layout);
            out.alphas.push_back(alpha);
            name = rest;
        }
        out.colours.push_back(colour);
        out.names.emplace_back(name);
    }
    if (out.colours.empty()) throw PaletteFormatError("no colours");
    return out;
}

}  // namespace interchange
