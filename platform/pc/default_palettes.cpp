// The colour registers each display mode starts with, as 6-bit levels.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pc/run_time_error.hpp"
#include "platform/pc/types.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

namespace {

using Registers = std::array<std::uint8_t, 768>;

void set(Registers& regs, int index, int red, int green, int blue) {
    const auto at = static_cast<std::size_t>(index) * 3;
    regs[at] = static_cast<std::uint8_t>(red);
    regs[at + 1] = static_cast<std::uint8_t>(green);
    regs[at + 2] = static_cast<std::uint8_t>(blue);
}

// The 16 colours of the EGA: bits 0-2 blue, green, red at 42, bit 3 adds 21 to each; colour 6
// is brown (its green halved) rather than dark yellow.
void set_ega_colours(Registers& regs) {
    for (int i = 0; i < 16; ++i) {
        const int bright = (i & 8) ? 21 : 0;
        const int red = ((i & 4) ? 42 : 0) + bright;
        const int green = (i == 6) ? 21 : ((i & 2) ? 42 : 0) + bright;
        const int blue = ((i & 1) ? 42 : 0) + bright;
        set(regs, i, red, green, blue);
    }
}

// How a channel's level moves over one of the six segments of the colour wheel.
enum class Ramp { Off, Full, Rising, Falling };

// Blue to magenta, magenta to red, red to yellow, yellow to green, green to cyan, cyan to blue.
constexpr std::array<std::array<Ramp, 3>, 6> kWheel{{
    {Ramp::Rising, Ramp::Off, Ramp::Full},
    {Ramp::Full, Ramp::Off, Ramp::Falling},
    {Ramp::Full, Ramp::Rising, Ramp::Off},
    {Ramp::Falling, Ramp::Full, Ramp::Off},
    {Ramp::Off, Ramp::Full, Ramp::Rising},
    {Ramp::Off, Ramp::Falling, Ramp::Full},
}};

// Position 0..4 on a block's level scale of a channel at step 0..3 of a segment.
std::size_t level_step(Ramp ramp, int step) {
    switch (ramp) {
        case Ramp::Off:
            return 0;
        case Ramp::Full:
            return 4;
        case Ramp::Rising:
            return static_cast<std::size_t>(step);
        case Ramp::Falling:
            return static_cast<std::size_t>(4 - step);
    }
    return 0;
}

// One block of 24 hues, four per segment of the wheel; `levels` runs from the block's lowest to
// its highest level in five steps.
void set_hue_block(Registers& regs, int first, const std::array<int, 5>& levels) {
    for (int h = 0; h < 24; ++h) {
        const auto& ramps = kWheel[static_cast<std::size_t>(h / 4)];
        const int step = h % 4;
        set(regs, first + h, levels[level_step(ramps[0], step)], levels[level_step(ramps[1], step)],
            levels[level_step(ramps[2], step)]);
    }
}

// The 256-colour table of the VGA: the EGA colours, 16 greys, then nine hue blocks of high,
// medium and low intensity, each at high, medium and low saturation; the last 8 are black.
Registers vga_256_colours() {
    Registers regs{};
    set_ega_colours(regs);
    constexpr std::array<int, 16> greys{0,  5,  8,  11, 14, 17, 20, 24,
                                        28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) {
        const int g = greys[static_cast<std::size_t>(i)];
        set(regs, 16 + i, g, g, g);
    }
    constexpr std::array<std::array<int, 5>, 9> blocks{{
        {0, 16, 31, 47, 63},
        {31, 39, 47, 55, 63},
        {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},
        {14, 17, 21, 24, 28},
        {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},
        {8, 10, 12, 14, 16},
        {11, 12, 13, 15, 16},
    }};
    for (int b = 0; b < 9; ++b)
        set_hue_block(regs, 32 + 24 * b, blocks[static_cast<std::size_t>(b)]);
    return regs;
}

}  // namespace

std::array<std::uint8_t, 768> default_registers(int mode) {
    Registers regs{};
    switch (mode) {
        case mode::Text:
        case mode::Graphics640x480x16:
            set_ega_colours(regs);
            break;
        case mode::Graphics320x200x256:
            regs = vga_256_colours();
            break;
        case mode::Graphics640x480x2:
            set(regs, 1, 63, 63, 63);
            break;
        case mode::Graphics320x200x4:
            set(regs, 1, 21, 63, 63);
            set(regs, 2, 63, 21, 63);
            set(regs, 3, 63, 63, 63);
            break;
        default:
            raise(ErrorCode::IllegalFunctionCall);
    }
    return regs;
}

}  // namespace platform
