// The information line: what the program tells the user about its work on a line outside the
// emulated screen (the window draws it under the picture). It is said in the PC's terms: text of
// code page 437 in the text mode's attributes, colour registers shown as swatches, and boxes of the
// screen's pixels the window marks over its picture so that the user finds them whatever their
// colours (the grid cursor, a pending mark). Showing it never touches display memory or the colour
// registers. The display services show it (screen.hpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A box of the emulated screen, in its pixels, both corners included.
struct ScreenBox {
    enum class Kind { Cursor, Mark };
    Kind kind = Kind::Cursor;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const ScreenBox&) const = default;
};

// The text-mode attributes the program's information lines are written in: bright white for
// what is, grey for its labels, cyan for the keys, yellow for what waits.
namespace info_attribute {
inline constexpr std::uint8_t kValue = 0x0F;
inline constexpr std::uint8_t kLabel = 0x07;
inline constexpr std::uint8_t kKeys = 0x03;
inline constexpr std::uint8_t kPending = 0x0E;
}  // namespace info_attribute

struct InfoLine {
    struct Part {
        std::string text;               // code page 437
        std::uint8_t attribute = 0x07;  // foreground in bits 0-3, background in bits 4-6
        int swatch = -1;                // 0..255: `text`'s cells filled with that register
        bool operator==(const Part&) const = default;
    };
    std::vector<Part> parts;
    std::vector<ScreenBox> boxes;  // marked over the picture while the line is shown

    InfoLine& add(std::string_view cp437, std::uint8_t attribute = 0x07);
    InfoLine& add_swatch(int colour_register, int cells);
    // All the parts' text, without the attributes (what the line says).
    std::string text() const;
    bool operator==(const InfoLine&) const = default;
};

}  // namespace platform
