// The pieces of the text palette formats.
#include "interchange/palette_text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace interchange {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// A level read from the front of a colour line, or why there is none there.
struct TakenLevel {
    std::optional<std::uint8_t> level;
    std::string_view number;  // a number outside 0..255, as written; empty: no number at all
};

// Takes a decimal level 0..255 from the front of `s`, after any blanks. A number outside the
// range (a sign, or more digits than fit) is given back as written.
TakenLevel take_level(std::string_view& s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    std::size_t digits = s.starts_with('-') ? 1 : 0;
    const std::size_t first_digit = digits;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
    if (digits == first_digit) return {};
    const std::string_view number = s.substr(0, digits);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (first_digit != 0 || ec != std::errc{} || end != number.data() + number.size() ||
        value > 255) {
        return {std::nullopt, number};
    }
    s.remove_prefix(digits);
    return {static_cast<std::uint8_t>(value), {}};
}

}  // namespace

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::uint8_t> bytes_of_text(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string_view text_without_mark(std::span<const std::uint8_t> bytes) {
    std::string_view text = as_text(bytes);
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

bool starts_with_text(std::span<const std::uint8_t> bytes, std::string_view text) {
    return text_without_mark(bytes).starts_with(text);
}

std::optional<std::string_view> next_line(std::string_view& rest) {
    if (rest.empty()) return std::nullopt;
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (const auto line = next_line(text)) lines.push_back(*line);
    return lines;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::pair<std::uint8_t, std::string_view> read_level_in_front(std::string_view rest,
                                                              std::size_t index,
                                                              std::string_view what,
                                                              std::string_view layout) {
    const TakenLevel taken = take_level(rest);
    if (!taken.level && !taken.number.empty()) {
        throw PaletteFormatError(line_number_text(index) + ": " + std::string(what) + " level " +
                                 std::string(taken.number) + " is outside 0..255");
    }
    if (!taken.level || (!rest.empty() && !is_blank(rest.front()))) {
        throw PaletteFormatError(line_number_text(index) + ": not \"" + std::string(layout) + "\"");
    }
    return {*taken.level, trim(rest)};
}

std::pair<Rgb8, std::string_view> read_colour_line(std::string_view line, std::size_t index,
                                                   std::string_view layout) {
    static constexpr const char* kChannels[] = {"red", "green", "blue"};
    Rgb8 rgb{};
    for (std::size_t c = 0; c < rgb.size(); ++c) {
        const auto [level, rest] = read_level_in_front(line, index, kChannels[c], layout);
        rgb[c] = level;
        line = rest;
    }
    return {rgb, line};
}

std::string line_number_text(std::size_t index) {
    return "line " + std::to_string(index + 1);
}

std::string three_levels(const Rgb8& c, const char* format) {
    std::string out(16, '\0');
    const int n = std::snprintf(out.data(), out.size(), format, c[0], c[1], c[2]);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

void check_count(std::size_t count) {
    if (count > kPaletteEntries) throw PaletteFormatError("more than 256 colours");
}

std::optional<std::uint32_t> hex_value(std::string_view text, std::size_t digits) {
    if (text.size() != digits) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

Rgb8 colour_of_hex(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 16 & 0xFF),
            static_cast<std::uint8_t>(value >> 8 & 0xFF), static_cast<std::uint8_t>(value & 0xFF)};
}

std::string hex_digits(const Rgb8& c, bool upper_case) {
    return three_levels(c, upper_case ? "%02X%02X%02X" : "%02x%02x%02x");
}

std::string_view line_end_of(std::string_view text) {
    return text.substr(0, text.find('\n')).ends_with('\r') ? "\r\n" : "\n";
}

}  // namespace interchange
