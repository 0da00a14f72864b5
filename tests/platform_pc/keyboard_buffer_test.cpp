// The keyboard buffer: ordinary keys as one character, extended keys as 0 and the scan code.
#include "platform/pc/keyboard_buffer.hpp"

#include <gtest/gtest.h>

#include <string>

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

// Pointer events share the queue with the keys: a screen that takes the mouse gets them in the
// order they came, one that does not never sees them.
TEST(KeyboardBuffer, PointerEventsKeepTheirPlaceAmongTheKeys) {
    Keyboard keyboard;
    const platform::PointerEvent first{platform::PointerEvent::Kind::Click, 1, 2, 0};
    const platform::PointerEvent second{platform::PointerEvent::Kind::Wheel, 3, 4, -2};
    keyboard.point(first);
    keyboard.press('a');
    keyboard.press(platform::key::F1);
    keyboard.point(second);
    keyboard.press('b');
    EXPECT_EQ(keyboard.presses(), 3u);
    EXPECT_EQ(keyboard.inputs(), 5u);

    const auto taken = keyboard.poll_pointer();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->x, 1);
    EXPECT_FALSE(keyboard.poll_pointer());  // the key 'a' comes first
    EXPECT_EQ(keyboard.poll(), "a");
    EXPECT_FALSE(keyboard.poll_pointer());  // F1, both its bytes, comes before the wheel
    EXPECT_EQ(keyboard.poll(), std::string("\0\x3B", 2));
    EXPECT_FALSE(keyboard.empty());
    EXPECT_EQ(keyboard.poll(), "b");  // a key reader drops the wheel in front of it
    EXPECT_TRUE(keyboard.empty());

    keyboard.point(first);
    keyboard.press('c');
    keyboard.clear();
    EXPECT_TRUE(keyboard.empty());
    EXPECT_FALSE(keyboard.poll_pointer());
    keyboard.point(second);  // after a clear, new events are at the front again
    ASSERT_TRUE(keyboard.poll_pointer());
}

}  // namespace
