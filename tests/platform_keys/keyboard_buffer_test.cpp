// The keyboard buffer: ordinary keys as one character, extended keys as 0 and the scan code.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/keyboard.hpp"

namespace {

using platform::Keyboard;

TEST(KeyboardBuffer, KeysComeOutInOrderInTheirBufferForm) {
    Keyboard keyboard;
    keyboard.press('a');
    keyboard.press(platform::key::F1);
    keyboard.press(platform::key::Enter);
    keyboard.press(platform::key::Del);
    keyboard.press(0xE9);
    EXPECT_EQ(keyboard.poll(), "a");
    EXPECT_EQ(keyboard.poll(), std::string("\0\x3B", 2));
    EXPECT_EQ(keyboard.poll(), "\r");
    EXPECT_EQ(keyboard.poll(), std::string("\0\x53", 2));
    EXPECT_EQ(keyboard.poll(), "\xE9");
    EXPECT_TRUE(keyboard.empty());
    EXPECT_EQ(keyboard.poll(), "");
}

// Code 0 takes the extended form too, so it never swallows the key after it.
TEST(KeyboardBuffer, CodeZeroDoesNotMergeWithTheNextKey) {
    Keyboard keyboard;
    keyboard.press(0);
    keyboard.press('A');
    EXPECT_EQ(keyboard.poll(), std::string("\0\0", 2));
    EXPECT_EQ(keyboard.poll(), "A");
}

TEST(KeyboardBuffer, PressesCountEveryKeyAndClearKeepsTheCount) {
    Keyboard keyboard;
    keyboard.press('x');
    keyboard.press(platform::key::Up);
    EXPECT_EQ(keyboard.presses(), 2u);
    keyboard.poll();
    keyboard.clear();
    EXPECT_TRUE(keyboard.empty());
    EXPECT_EQ(keyboard.presses(), 2u);
}

}  // namespace
