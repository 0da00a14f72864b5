// The headless host: keys, virtual time split against deadlines, snapshots and dumps taken when
// the program next waits, and the end of the keys.
#include "platform/host/headless_host.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/frame.hpp"
#include "platform/pc/keyboard_buffer.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/vga.hpp"
#include "tests/support/png_size.hpp"
#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using platform::Keyboard;
using platform::Vga;

class HeadlessHostTest : public ::testing::Test {
  protected:
    HeadlessHost host_for(const std::string& script) {
        return HeadlessHost(platform::parse_key_script(script), dir);
    }
    std::vector<std::uint8_t> read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testing_support::TempDirectory temp{"vgapal-headless"};
    fs::path dir = temp.path();
    Vga vga;
    Keyboard keyboard;
};

TEST_F(HeadlessHostTest, EachWaitPressesTheNextKey) {
    HeadlessHost host = host_for("Enter F1");
    host.wait(vga, keyboard, std::nullopt);
    EXPECT_EQ(keyboard.poll(), "\r");
    EXPECT_TRUE(keyboard.empty());
    host.wait(vga, keyboard, std::nullopt);
    EXPECT_EQ(keyboard.poll(), std::string("\0\x3B", 2));
    EXPECT_EQ(host.remaining_steps(), 0u);
    EXPECT_EQ(host.ticks(), 0u);
}

TEST_F(HeadlessHostTest, NoKeysLeftWithoutDeadlineRaisesKeysRanOut) {
    HeadlessHost host = host_for("Esc");
    host.wait(vga, keyboard, std::nullopt);
    EXPECT_THROW(host.wait(vga, keyboard, std::nullopt), platform::KeysRanOut);
}

TEST_F(HeadlessHostTest, NoKeysLeftWithDeadlineJumpsToIt) {
    HeadlessHost host = host_for("");
    host.wait(vga, keyboard, 18);
    EXPECT_EQ(host.ticks(), 18u);
    EXPECT_TRUE(keyboard.empty());
}

TEST_F(HeadlessHostTest, WaitStepsMoveTheVirtualClock) {
    HeadlessHost host = host_for("wait:1 wait:0.5 Enter wait:10 Esc");
    host.wait(vga, keyboard, std::nullopt);
    EXPECT_EQ(host.ticks(), 27u);  // 27.3 ticks pass before Enter
    host.wait(vga, keyboard, std::nullopt);
    EXPECT_EQ(host.ticks(), 209u);  // plus 182.06, the carried fraction included
    EXPECT_EQ(keyboard.presses(), 2u);
}

// A wait step longer than the time left before a deadline is split: the rest passes at the next
// wait before any later step.
TEST_F(HeadlessHostTest, WaitStepIsSplitAtTheDeadline) {
    HeadlessHost host = host_for("wait:2 Enter");
    host.wait(vga, keyboard, 18);
    EXPECT_EQ(host.ticks(), 18u);
    EXPECT_TRUE(keyboard.empty());
    host.wait(vga, keyboard, 30);
    EXPECT_EQ(host.ticks(), 30u);
    EXPECT_TRUE(keyboard.empty());
    host.wait(vga, keyboard, 100);
    EXPECT_EQ(host.ticks(), 36u);
    EXPECT_EQ(keyboard.poll(), "\r");
}

TEST_F(HeadlessHostTest, WaitEndingExactlyAtTheDeadlineLeavesTheNextStep) {
    HeadlessHost host = host_for("wait:1 Enter");
    host.wait(vga, keyboard, 18);
    EXPECT_EQ(host.ticks(), 18u);
    EXPECT_TRUE(keyboard.empty());
    EXPECT_EQ(host.remaining_steps(), 1u);
}

TEST_F(HeadlessHostTest, SnapAndDumpActAtTheWaitAfterTheKeysBeforeThem) {
    HeadlessHost host = host_for("Enter snap:shots/screen.png dump:screen.bin Esc");
    host.wait(vga, keyboard, std::nullopt);
    EXPECT_EQ(keyboard.poll(), "\r");
    EXPECT_FALSE(fs::exists(dir / "shots/screen.png"));
    EXPECT_FALSE(fs::exists(dir / "screen.bin"));

    vga.write_text("HELLO", false);  // what the program drew after reading Enter
    const std::vector<std::uint8_t> expected = platform::dump_display(vga);
    host.wait(vga, keyboard, std::nullopt);
    EXPECT_EQ(read("screen.bin"), expected);
    const std::vector<std::uint8_t> png = read("shots/screen.png");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(keyboard.poll(), "\x1B");
}

// window: pictures the window as it would show the screen: the default window (the picture over
// the information line), one after F11 has hidden the line, and a window of a given size.
TEST_F(HeadlessHostTest, WindowPicturesAreOfTheWindowsSizeWithOrWithoutTheLine) {
    HeadlessHost host = host_for("window:w.png F11 window:hidden.png F11 window:700x500:small.png");
    EXPECT_THROW(host.wait(vga, keyboard, std::nullopt), platform::KeysRanOut);
    const auto size = [&](const std::string& name) {
        return testing_support::png_size(read(name));
    };
    EXPECT_EQ(size("w.png"), (std::pair{1280, 980}));
    EXPECT_EQ(size("hidden.png"), (std::pair{1280, 960}));
    EXPECT_EQ(size("small.png"), (std::pair{700, 500}));
}

TEST_F(HeadlessHostTest, ADroppedFileIsFoundFromTheStartDirectory) {
    HeadlessHost host = host_for("drop:palettes/../castle.gpl");
    host.wait(vga, keyboard, std::nullopt);
    const auto event = keyboard.poll_pointer();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, platform::PointerEvent::Kind::Drop);
    EXPECT_EQ(event->host_path, (dir / "castle.gpl").string());
}

TEST_F(HeadlessHostTest, DumpThatCannotBeWrittenIsARunTimeError) {
    HeadlessHost host = host_for("dump:no/such/dir/x.bin");
    fs::create_directories(dir / "no");
    std::ofstream(dir / "no/such") << "a file in the way";
    EXPECT_THROW(host.wait(vga, keyboard, std::nullopt), platform::RunTimeError);
}

}  // namespace
