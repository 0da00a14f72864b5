// The pieces of the text palette formats.
#include "interchange/palette_text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace interchange {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Takes a decimal level 0..255 from the front of `s`, after any blanks.
std::optional<std::uint8_t> take_level(std::string_view& s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || value > 255) return std::nullopt;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::uint8_t> bytes_of_text(std::string_view text) {
    return {text.begin(), text.end()};
}

bool starts_with_text(std::span<const std::uint8_t> bytes, std::string_view text) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t skip = 0;
    if (bytes.size() >= kByteOrderMark.size() &&
        std::equal(kByteOrderMark.begin(), kByteOrderMark.end(), bytes.begin())) {
        skip = kByteOrderMark.size();
    }
    return bytes.size() >= skip + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(skip));
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<std::pair<Rgb8, std::string_view>> parse_colour_line(std::string_view line) {
    Rgb8 rgb{};
    for (auto& level : rgb) {
        const auto v = take_level(line);
        if (!v) return std::nullopt;
        level = *v;
    }
    if (!line.empty() && !is_blank(line.front())) return std::nullopt;
    return std::pair{rgb, trim(line)};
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

}  // namespace interchange
