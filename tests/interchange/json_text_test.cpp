// JSON strings of any bytes: valid UTF-8 kept, everything else escaped or replaced so the text is
// strict JSON; the bytes of a text that is not UTF-8 in hexadecimal.
#include "interchange/json_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(JsonText, KeepsValidUtf8AndEscapesEverythingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"hills.prc", "\"hills.prc\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\n\x7f", "\"tab\\u0009here\\u000a\\u007f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x98\x80",
         "\"caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x98\x80\""},
        {"odd\xff", "\"odd\\ufffd\""},
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                        // an overlong '/'
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate written as UTF-8
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // above U+10FFFF
        {"\xe2\x98", "\"\\ufffd\""},                               // cut short: one unit
        {"\xe2\x98x", "\"\\ufffdx\""},
    };
    for (const auto& [bytes, json] : cases)
        EXPECT_EQ(interchange::json_string(bytes), json) << json;
}

TEST(JsonText, TellsValidUtf8AndGivesBytesInHex) {
    const struct {
        std::string bytes;
        bool valid;
        std::string hex;
    } cases[] = {
        {"", true, "\"\""},
        {"a.prc", true, "\"612e707263\""},
        {"caf\xc3\xa9", true, "\"636166c3a9\""},
        {"odd\xff", false, "\"6f6464ff\""},
        {"\xe2\x98", false, "\"e298\""},
        {"\xed\xa0\x80", false, "\"eda080\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interchange::is_valid_utf8(c.bytes), c.valid) << c.hex;
        EXPECT_EQ(interchange::json_hex(c.bytes), c.hex);
    }
}

}  // namespace
