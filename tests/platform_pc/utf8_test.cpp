// The one UTF-8 / code page 437 codec: how each kind of unknown input comes out where the
// keyboard, the description names and the DOS names meet it, and the units UTF-8 decodes into.
#include "platform/pc/utf8.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Cp437Controls;

// Runs one table of texts through the conversion from UTF-8 to code page 437 in its three uses,
// which differ in whether control symbols count as known and in what happens to an unknown. The
// later tests look at the decoder beneath, which cuts a text into units with a length and, if well
// formed, a character. Round trips then join encoder and decoder, and finally the two directions
// of the code page conversion.
struct CodecCase {
    const char* what;
    std::string utf8;
    std::string typed;                // control symbols unknown, an unknown left out (the keyboard)
    std::string named;                // control symbols kept, an unknown as '?' (description names)
    std::optional<std::string> name;  // control symbols unknown, exact (host names as DOS names)
};

// The number of '?' shows how malformed input is divided: a sequence cut off at the end counts
// once, as its bytes could have begun a character, while a surrogate's three bytes count three
// times. The euro sign's literal is split before the "5" because a hex escape would otherwise
// swallow that digit. The ASCII controls need an explicit length for their final zero byte.
const CodecCase kCases[] = {
    {"ASCII", "Sky 2", "Sky 2", "Sky 2", "Sky 2"},
    {"upper half", "caf\xc3\xa9 \xe2\x95\x94\xc2\xa0", "caf\x82 \xc9\xff", "caf\x82 \xc9\xff",
     "caf\x82 \xc9\xff"},
    {"symbol of code 1", "\xe2\x98\xba", "", "\x01", std::nullopt},
    {"symbol of code 13", "a\xe2\x99\xaa", "a", "a\x0d", std::nullopt},
    {"symbol of code 127", "\xe2\x8c\x82", "", "\x7f", std::nullopt},
    {"a character the code page lacks",
     "\xe2\x82\xac"
     "5",
     "5", "?5", std::nullopt},
    {"a character beyond the BMP", "\xf0\x9f\x98\x80", "", "?", std::nullopt},
    {"ASCII controls", std::string("\t\n\x7f\0", 4), "", "????", std::nullopt},
    {"overlong '/'", "\xc0\xaf", "", "??", std::nullopt},
    {"overlong 'A'", "\xc1\x81", "", "??", std::nullopt},
    {"overlong in three bytes", "\xe0\x80\xaf", "", "???", std::nullopt},
    {"surrogate", "\xed\xa0\x80", "", "???", std::nullopt},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "", "????", std::nullopt},
    {"cut off at the end", "ab\xe2\x98", "ab", "ab?", std::nullopt},
    {"broken off by a letter", "\xe2\x98x", "x", "?x", std::nullopt},
    {"stray continuation bytes", "\x80\xbf", "", "??", std::nullopt},
    {"bytes that lead nothing", "\xf5\xff", "", "??", std::nullopt},
    {"empty", "", "", "", ""},
};

TEST(Utf8Codec, EveryKindOfUnknownComesOutAlikeForEachUse) {
    for (const CodecCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // An empty replacement drops the unknown character and keeps the rest, so "ab" with a
        // cut-off symbol gives "ab".
        EXPECT_EQ(platform::utf8_to_cp437(c.utf8, Cp437Controls::Unknown, std::nullopt), c.typed);
        EXPECT_EQ(platform::utf8_to_cp437(c.utf8, Cp437Controls::Kept, '?'), c.named);
        // The exact form gives no result at all once a single character is unknown; the empty text
        // still gives an empty string, not nullopt.
        EXPECT_EQ(platform::exact_utf8_to_cp437(c.utf8, Cp437Controls::Unknown), c.name);
    }
}

// The units of a text: the length of each, and its character (0 for a malformed unit).
std::vector<std::pair<std::size_t, char32_t>> units(const std::string& text) {
    std::vector<std::pair<std::size_t, char32_t>> out;
    // The loop ends only because each unit, malformed ones included, has a length of at least 1.
    for (std::size_t at = 0; at < text.size();) {
        const platform::Utf8Unit unit = platform::decode_utf8(text, at);
        // A real zero character would look like a malformed unit here, so the texts passed in must
        // not contain one.
        out.emplace_back(unit.length, unit.character.value_or(0));
        at += unit.length;
    }
    return out;
}

TEST(Utf8Codec, MalformedInputIsCutIntoMaximalSubparts) {
    using Units = std::vector<std::pair<std::size_t, char32_t>>;
    EXPECT_EQ(units("a\xc3\xa9"), (Units{{1, U'a'}, {2, U'\u00e9'}}));
    EXPECT_EQ(units("\xf0\x9f\x98\x80"), (Units{{4, U'\U0001f600'}}));
    // Three bytes that begin a valid four-byte character form one malformed unit.
    EXPECT_EQ(units("\xf0\x9f\x98"), (Units{{3, 0}}));
    EXPECT_EQ(units("\xe2\x98x"), (Units{{2, 0}, {1, U'x'}}));
    // After 0xED only 0x80 to 0x9F may follow, so 0xA0 does not belong to it and each of the three
    // bytes stands alone. The character before it, U+D7FF, is the last below the surrogates.
    EXPECT_EQ(units("\xed\x9f\xbf\xed\xa0\x80"), (Units{{3, U'\ud7ff'}, {1, 0}, {1, 0}, {1, 0}}));
    // After 0xE0 the second byte must be at least 0xA0, since a lower one would be an overlong
    // form; U+0800 is the first character that needs three bytes.
    EXPECT_EQ(units("\xe0\x9f\x80\xe0\xa0\x80"), (Units{{1, 0}, {1, 0}, {1, 0}, {3, U'\u0800'}}));
    EXPECT_EQ(units("\xf4\x8f\xbf\xbf\xf4\x90"), (Units{{4, U'\U0010ffff'}, {1, 0}, {1, 0}}));
    EXPECT_EQ(units("\xc2"), (Units{{1, 0}}));
}

TEST(Utf8Codec, EncodingAndDecodingMeetAtEveryLengthsEdges) {
    // The first and last characters of each encoded length, and the neighbours of the surrogate
    // gap on both sides.
    for (const char32_t cp : {U'\0', U'\x7f', U'\x80', U'\u07ff', U'\u0800', U'\ud7ff', U'\ue000',
                              U'\uffff', U'\U00010000', U'\U0010ffff'}) {
        std::string text;
        platform::append_utf8(text, cp);
        const platform::Utf8Unit unit = platform::decode_utf8(text, 0);
        EXPECT_EQ(unit.length, text.size()) << static_cast<unsigned>(cp);
        // Compared as an optional, so for U+0000 a missing character does not pass as zero.
        EXPECT_EQ(unit.character, cp) << static_cast<unsigned>(cp);
    }
}

TEST(Utf8Codec, EveryCodeComesBackWhereItsKindOfTextMayHoldIt) {
    // Code 0 is left out because it does not come back: it turns into a space, as checked after
    // the loop.
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::string cp437(1, static_cast<char>(code));
        const std::string utf8 = platform::cp437_text_to_utf8(cp437);
        EXPECT_EQ(platform::utf8_to_cp437(utf8, Cp437Controls::Kept, '?'), cp437);
        // Codes 1 to 31 and 127 become symbols in UTF-8, which return to their codes only where
        // control symbols are kept; otherwise the exact conversion refuses them.
        const bool control = code < 0x20 || code == 0x7F;
        EXPECT_EQ(platform::exact_utf8_to_cp437(utf8, Cp437Controls::Unknown),
                  control ? std::nullopt : std::optional(cp437));
    }
    EXPECT_EQ(platform::cp437_text_to_utf8(std::string(1, '\0')), " ");
}

}  // namespace
