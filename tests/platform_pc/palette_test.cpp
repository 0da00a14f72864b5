// Default colour registers of every mode, the 6-to-8-bit widening and programming a register.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "expect_error.hpp"
#include "platform/pc/types.hpp"
#include "platform/pc/vga.hpp"

namespace {

// Checks the colour registers of the PC screen as a flat array of 768 bytes, three for each of 256
// entries, in the order red, green, blue. The default tables are sampled through one helper that
// reads a mode's registers and compares chosen entries. The 6-to-8-bit widening is checked against
// a handwritten table and then by properties. The last tests program registers on a Vga object and
// read them back, including the refused indices and the return to the mode's defaults.
struct Entry {
    int index;
    int red, green, blue;
};

void expect_entries(int mode, std::initializer_list<Entry> entries) {
    const auto regs = platform::default_registers(mode);
    for (const Entry& e : entries) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " entry " << e.index);
        EXPECT_EQ(regs[3 * e.index], e.red);
        EXPECT_EQ(regs[3 * e.index + 1], e.green);
        EXPECT_EQ(regs[3 * e.index + 2], e.blue);
    }
}

// The samples follow the structure of the table: 0 to 15 are the sixteen text colours, 16 to 31 a
// grey ramp, and from 32 on come nine runs of 24 hues, 32 + 9 * 24 = 248. The first entry of each
// run is listed (32, 56, 80, 104 and so on), so a run that is shifted or has the wrong brightness
// shows up.
TEST(DefaultRegisters, Vga256ColourTable) {
    expect_entries(13, {
                           {0, 0, 0, 0},      {1, 0, 0, 42},     {6, 42, 21, 0},    {7, 42, 42, 42},
                           {8, 21, 21, 21},   {14, 63, 63, 21},  {15, 63, 63, 63},  {16, 0, 0, 0},
                           {17, 5, 5, 5},     {23, 24, 24, 24},  {31, 63, 63, 63},  {32, 0, 0, 63},
                           {33, 16, 0, 63},   {36, 63, 0, 63},   {40, 63, 0, 0},    {43, 63, 47, 0},
                           {44, 63, 63, 0},   {48, 0, 63, 0},    {52, 0, 63, 63},   {55, 0, 16, 63},
                           {56, 31, 31, 63},  {57, 39, 31, 63},  {80, 45, 45, 63},  {104, 0, 0, 28},
                           {128, 14, 14, 28}, {152, 20, 20, 28}, {176, 0, 0, 16},   {200, 8, 8, 16},
                           {224, 11, 11, 16}, {247, 11, 12, 16}, {246, 11, 13, 16}, {248, 0, 0, 0},
                           {255, 0, 0, 0},
                       });
}

TEST(DefaultRegisters, LastEightOfTheVgaTableAreBlack) {
    const auto regs = platform::default_registers(13);
    // Entry 248 starts at byte 744, so the loop covers the last 24 bytes, which are 8 entries of
    // 3.
    for (int i = 248 * 3; i < 768; ++i) EXPECT_EQ(regs[i], 0) << i;
}

TEST(DefaultRegisters, SixteenColourModesAndTextMode) {
    // Both modes share one table: bit 0 of the index gives blue 42, bit 1 green, bit 2 red, and
    // bit 3 adds 21 to all three, so entry 9 is 21, 21, 63. Entry 6 is the exception, with green
    // 21 instead of 42.
    for (int mode : {0, 12}) {
        expect_entries(mode, {{0, 0, 0, 0},
                              {1, 0, 0, 42},
                              {2, 0, 42, 0},
                              {3, 0, 42, 42},
                              {4, 42, 0, 0},
                              {5, 42, 0, 42},
                              {6, 42, 21, 0},
                              {7, 42, 42, 42},
                              {8, 21, 21, 21},
                              {9, 21, 21, 63},
                              {10, 21, 63, 21},
                              {11, 21, 63, 63},
                              {12, 63, 21, 21},
                              {13, 63, 21, 63},
                              {14, 63, 63, 21},
                              {15, 63, 63, 63}});
    }
}

TEST(DefaultRegisters, TwoAndFourColourModes) {
    expect_entries(11, {{0, 0, 0, 0}, {1, 63, 63, 63}});
    // These four are entries 0, 11, 13 and 15 of the sixteen-colour table, renumbered 0 to 3.
    expect_entries(1, {{0, 0, 0, 0}, {1, 21, 63, 63}, {2, 63, 21, 63}, {3, 63, 63, 63}});
}

TEST(DefaultRegisters, UnknownModeIsRefused) {
    EXPECT_TRUE(illegal_call([] { platform::default_registers(5); }));
}

TEST(LevelWidening, AllSixtyFourLevels) {
    // The screen's 8-bit level of each 6-bit level, written out by hand: the level's 6 bits
    // followed by its top 2 bits again.
    constexpr std::array<int, 64> kExpected{
        0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,  52,  56,  60,
        65,  69,  73,  77,  81,  85,  89,  93,  97,  101, 105, 109, 113, 117, 121, 125,
        130, 134, 138, 142, 146, 150, 154, 158, 162, 166, 170, 174, 178, 182, 186, 190,
        195, 199, 203, 207, 211, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255};
    // Level 16 is 010000 in binary, so it widens to 01000001, which is 65, and 63 gives 255. The
    // second check goes up to 63 + 64 = 127.
    for (int level = 0; level < 64; ++level) {
        EXPECT_EQ(platform::level6_to_8(static_cast<std::uint8_t>(level)),
                  kExpected[static_cast<std::size_t>(level)])
            << level;
        // The register keeps 6 bits: a level of 64 or more shows as its low 6 bits.
        EXPECT_EQ(platform::level6_to_8(static_cast<std::uint8_t>(level + 64)),
                  kExpected[static_cast<std::size_t>(level)])
            << level + 64;
    }
    // Starts at 1 because each level is compared with the one below it; strictly rising values
    // mean that no two levels merge.
    for (int level = 1; level < 64; ++level) {
        const int wide = platform::level6_to_8(static_cast<std::uint8_t>(level));
        EXPECT_GT(wide, platform::level6_to_8(static_cast<std::uint8_t>(level - 1))) << level;
        // Within rounding of the exact scaling 255 / 63.
        EXPECT_LE(std::abs(wide * 63 - level * 255), 63 * 2) << level;
    }
}

struct RegisterCase {
    int red, green, blue;
    std::array<std::uint8_t, 3> kept;
};

TEST(ColourRegister, KeepsSixBitsOfTheLowByte) {
    // The expected value is the argument modulo 64, also for negative numbers: -1 gives 63 and -63
    // gives 1. 0x1234 has the low byte 0x34, which is 52 and fits, while 0xC3 loses its top two
    // bits and leaves 3.
    const RegisterCase cases[] = {
        {0, 0, 0, {0, 0, 0}},        {63, 62, 1, {63, 62, 1}},   {64, 65, 127, {0, 1, 63}},
        {255, 256, 257, {63, 0, 1}}, {-1, -64, -63, {63, 0, 1}}, {0x1234, 0x40, 0xC3, {52, 0, 3}},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << "," << c.green << "," << c.blue);
        // A new object for each case, so a value left by the case before cannot make a check pass.
        // Entry 200 starts at byte 600.
        platform::Vga vga;
        vga.set_colour_register(200, c.red, c.green, c.blue);
        EXPECT_EQ(vga.registers()[600], c.kept[0]);
        EXPECT_EQ(vga.registers()[601], c.kept[1]);
        EXPECT_EQ(vga.registers()[602], c.kept[2]);
    }
}

TEST(ColourRegister, IndexRangeAndReset) {
    platform::Vga vga;
    // The mode has to be set first, because the reset at the end is compared with the defaults of
    // mode 13.
    vga.set_screen_mode(13);
    vga.set_colour_register(0, 1, 2, 3);
    vga.set_colour_register(255, 4, 5, 6);
    EXPECT_EQ(vga.registers()[0], 1);
    EXPECT_EQ(vga.registers()[767], 6);
    EXPECT_TRUE(illegal_call([&] { vga.set_colour_register(-1, 0, 0, 0); }));
    EXPECT_TRUE(illegal_call([&] { vga.set_colour_register(256, 0, 0, 0); }));
    // Taken after the register writes, so that only the reset can account for the change. The test
    // asks for a different number, not for a particular step.
    const auto before = vga.generation();
    vga.reset_palette();
    EXPECT_EQ(vga.registers(), platform::default_registers(13));
    EXPECT_NE(vga.generation(), before);
}

}  // namespace
