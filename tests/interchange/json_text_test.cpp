// JSON strings of any bytes: valid UTF-8 kept, everything else escaped so the text stays valid.
#include "interchange/json_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(JsonText, KeepsValidUtf8AndEscapesEverythingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"hills.prc", "\"hills.prc\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\n\x7f", "\"tab\\u0009here\\u000a\\u007f\""},
        {"caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x98\x80",
         "\"caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x98\x80\""},
        {"odd\xff", "\"odd\\udcff\""},
        {"\xc0\xaf", "\"\\udcc0\\udcaf\""},                        // an overlong '/'
        {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},             // a surrogate written as UTF-8
        {"\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},  // above U+10FFFF
        {"\xe2\x98", "\"\\udce2\\udc98\""},                        // cut short
        {"\xe2\x98x", "\"\\udce2\\udc98x\""},
    };
    for (const auto& [bytes, json] : cases)
        EXPECT_EQ(interchange::json_string(bytes), json) << json;
}

}  // namespace
