// Notices drawn into RGB pixels, cell by cell with the program's own glyphs and VGA colours.
#include "platform/host/notice_image.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/host/glyph_cell.hpp"

namespace platform {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kCyan{0, 170, 170};
constexpr Rgb kLightRed{255, 85, 85};

// The label a notice starts with: its first word with what follows it ("Saved ", "Printout: "),
// when a path comes after it.
std::size_t label_length(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return 0;
    return space + 1;
}

}  // namespace

std::string shorten_notice(std::string_view text, std::size_t limit) {
    constexpr std::string_view kCut = "...";
    constexpr std::size_t kShortestPath = 8;
    limit = std::max<std::size_t>(limit, kCut.size() + 1);
    if (text.size() <= limit) return std::string(text);
    std::size_t label = label_length(text);
    if (label + kCut.size() + kShortestPath > limit) label = 0;  // no room for label and path
    std::string_view path = text.substr(label);
    // What follows the path's file name in brackets ("(replaced the old file)") stays whole too.
    std::string_view after;
    const std::size_t separator = path.find_last_of("\\/");
    const std::size_t bracket =
        path.find(" (", separator == std::string_view::npos ? 0 : separator);
    if (bracket != std::string_view::npos &&
        label + (path.size() - bracket) + kCut.size() + kShortestPath <= limit) {
        after = path.substr(bracket);
        path = path.substr(0, bracket);
    }
    const std::size_t keep = limit - label - after.size() - kCut.size();
    // The file name whole where it fits, and at least two thirds of what is kept from the end.
    const std::size_t name = separator == std::string_view::npos || separator >= path.size()
                                 ? 0
                                 : path.size() - separator - 1;
    const std::size_t tail = std::min(keep, std::max(name, keep * 2 / 3));
    const std::size_t head = keep - tail;
    return std::string(text.substr(0, label)) + std::string(path.substr(0, head)) +
           std::string(kCut) + std::string(path.substr(path.size() - tail)) + std::string(after);
}

std::string notice_fitting(std::string_view cp437, int columns) {
    const int limit = std::max(columns - kNoticeFrameCells, 4);
    return shorten_notice(cp437, static_cast<std::size_t>(limit));
}

void draw_notice(Frame& image, int x, int y, std::string_view text) {
    const int last = static_cast<int>(text.size()) + kNoticeFrameCells - 1;
    const auto cell = [&](int column, std::uint8_t code, const Rgb& fg, const Rgb& bg) {
        draw_glyph_cell(image, x + column * kGlyphCellWidth, y, code, fg, bg);
    };
    cell(0, 0xBA, kLightRed, kBlack);
    cell(last, 0xBA, kLightRed, kBlack);
    for (int c = 1; c < last; ++c) {
        const std::uint8_t code =
            c == 1 || c == last - 1
                ? ' '
                : static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - 2)]);
        cell(c, code, kBlack, kCyan);
    }
}

Frame notice_image(std::string_view cp437, int columns) {
    const std::string text = notice_fitting(cp437, columns);
    Frame image;
    image.width = (static_cast<int>(text.size()) + kNoticeFrameCells) * kGlyphCellWidth;
    image.height = kGlyphCellHeight;
    image.rgb.assign(static_cast<std::size_t>(image.width * image.height * 3), 0);
    draw_notice(image, 0, 0, text);
    return image;
}

}  // namespace platform
