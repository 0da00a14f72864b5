// Colour names back into description lines: every code page 437 character a description can hold
// survives the trip to a GIMP palette's UTF-8 names and back.
#include "interchange/description_names.hpp"

#include <gtest/gtest.h>

#include "platform/pc/utf8.hpp"

namespace {

TEST(DescriptionNames, EveryCodePageCharacterComesBack) {
    for (int code = 1; code < 256; ++code) {
        const std::string line(1, static_cast<char>(code));
        EXPECT_EQ(interchange::utf8_to_cp437(platform::cp437_text_to_utf8(line)), line) << code;
    }
    EXPECT_EQ(interchange::utf8_to_cp437("\xe2\x82\xac uro \xff"),
              "? uro ?");  // no euro sign; not UTF-8
}

TEST(DescriptionNames, FileOfNamesHas256LinesOf40Characters) {
    const std::vector<std::uint8_t> file =
        interchange::descriptions_with_names({"sky"}, std::nullopt);
    ASSERT_EQ(file.size(), 256u * 42);
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(text.substr(0, 42), "sky" + std::string(37, ' ') + "\r\n");
    EXPECT_EQ(text.substr(42 * 255), std::string(40, ' ') + "\r\n");
}

}  // namespace
