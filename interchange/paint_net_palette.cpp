// paint.net's palettes.
#include "interchange/paint_net_palette.hpp"

#include <array>
#include <cstdio>
#include <optional>

#include "interchange/palette_text.hpp"

namespace interchange {

namespace {

constexpr std::size_t kDigits = 8;
constexpr std::uint8_t kOpaque = 0xFF;

bool is_comment(std::string_view line) {
    return trim(line).starts_with(';');
}

// The alpha and colour of a line "AARRGGBB", or nothing.
std::optional<std::uint32_t> value_of_line(std::string_view line) {
    return hex_value(trim(line), kDigits);
}

std::string colour_lines(const ExchangePalette& palette, std::string_view line_end) {
    std::string out;
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const std::uint8_t alpha = i < palette.alphas.size() ? palette.alphas[i] : kOpaque;
        std::array<char, 3> alpha_digits{};
        std::snprintf(alpha_digits.data(), alpha_digits.size(), "%02X", alpha);
        out += alpha_digits.data() + hex_digits(palette.colours[i], true) + std::string(line_end);
    }
    return out;
}

}  // namespace

bool looks_like_paint_net(const std::string&, std::span<const std::uint8_t> bytes) {
    std::size_t colours = 0;
    std::string_view rest = text_without_mark(bytes);
    while (const auto line = next_line(rest)) {
        if (trim(*line).empty() || is_comment(*line)) continue;
        if (!value_of_line(*line) || ++colours > kPaletteEntries) return false;
    }
    return colours > 0;
}

ExchangePalette read_paint_net(std::span<const std::uint8_t> bytes) {
    ExchangePalette out;
    const auto lines = split_lines(text_without_mark(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trim(lines[i]).empty() || is_comment(lines[i])) continue;
        const auto value = value_of_line(lines[i]);
        if (!value) throw PaletteFormatError(line_number_text(i) + ": not \"AARRGGBB\"");
        check_count(out.colours.size() + 1);
        out.colours.push_back(colour_of_hex(*value));
        out.alphas.push_back(static_cast<std::uint8_t>(*value >> 24));
    }
    if (out.colours.empty()) throw PaletteFormatError("no colours");
    return out;
}

std::vector<std::uint8_t> write_paint_net(const ExchangePalette& palette) {
    return bytes_of_text(
        "; paint.net Palette File\r\n; Colors: " + std::to_string(palette.colours.size()) + "\r\n" +
        colour_lines(palette, "\r\n"));
}

std::vector<std::uint8_t> rewrite_paint_net(std::span<const std::uint8_t> file,
                                            const ExchangePalette& palette) {
    const std::string_view text = as_text(file);
    const std::string_view line_end = line_end_of(text);
    std::string out;
    for (const std::string_view line : split_lines(text)) {
        if (!trim(line).empty() && !is_comment(line)) break;
        out += std::string(line) + std::string(line_end);
    }
    return bytes_of_text(out + colour_lines(palette, line_end));
}

}  // namespace interchange
