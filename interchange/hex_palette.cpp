// Hex lists.
#include "interchange/hex_palette.hpp"

#include <algorithm>
#include <optional>

#include "interchange/palette_text.hpp"

namespace interchange {

namespace {

constexpr std::size_t kDigits = 6;

// The colour of a line "RRGGBB" or "#RRGGBB" (blanks around it allowed), or nothing.
std::optional<Rgb8> colour_of_line(std::string_view line) {
    line = trim(line);
    if (line.starts_with('#')) line.remove_prefix(1);
    const auto value = hex_value(line, kDigits);
    if (!value) return std::nullopt;
    return colour_of_hex(*value);
}

}  // namespace

bool has_no_nul(std::span<const std::uint8_t> bytes) {
    return std::find(bytes.begin(), bytes.end(), std::uint8_t{0}) == bytes.end();
}

bool looks_like_hex_list(const std::string&, std::span<const std::uint8_t> bytes) {
    std::size_t colours = 0;
    std::string_view rest = text_without_mark(bytes);
    while (const auto line = next_line(rest)) {
        if (trim(*line).empty()) continue;
        if (!colour_of_line(*line) || ++colours > kPaletteEntries) return false;
    }
    return colours > 0;
}

ExchangePalette read_hex(std::span<const std::uint8_t> bytes) {
    ExchangePalette out;
    const auto lines = split_lines(text_without_mark(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trim(lines[i]).empty()) continue;
        const auto colour = colour_of_line(lines[i]);
        if (!colour) throw PaletteFormatError(line_number_text(i) + ": not \"RRGGBB\"");
        check_count(out.colours.size() + 1);
        out.colours.push_back(*colour);
    }
    if (out.colours.empty()) throw PaletteFormatError("no colours");
    return out;
}

std::vector<std::uint8_t> write_hex(const ExchangePalette& palette) {
    std::string out;
    for (const Rgb8& c : palette.colours) out += hex_digits(c, false) + "\n";
    return bytes_of_text(out);
}

std::vector<std::uint8_t> rewrite_hex(std::span<const std::uint8_t> file,
                                      const ExchangePalette& palette) {
    const std::string_view line_end = line_end_of(as_text(file));
    std::string out;
    for (const Rgb8& c : palette.colours) out += hex_digits(c, false) + std::string(line_end);
    return bytes_of_text(out);
}

}  // namespace interchange
