// The palettes of palette sites and paint programs (hex lists, paint.net, ASE and ACO swatches,
// palette pictures) and the fixes real files asked for (an ACT of 771 bytes, a GIMP palette of
// RGBA), each read from bytes laid out by hand as the format's public description lays them out.
#include <gtest/gtest.h>

#include <cstring>

#include "interchange/aco_palette.hpp"
#include "interchange/act_palette.hpp"
#include "interchange/ase_palette.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/gpl_palette.hpp"
#include "interchange/hex_palette.hpp"
#include "interchange/paint_net_palette.hpp"
#include "tests/support/batch_test_support.hpp"

namespace {

using batch_test::bytes_of;
using Bytes = std::vector<std::uint8_t>;
using interchange::ExchangePalette;
using interchange::PaletteFormatError;
using interchange::Rgb8;

std::string text_of(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

void put16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}
// A name as the swatch formats keep it: UTF-16 big-endian units with a terminating 0.
void put_name16(Bytes& out, const std::u16string& name) {
    for (const char16_t unit : name) put16(out, unit);
    put16(out, 0);
}

// An ASE block of `type` with `data`.
void ase_block(Bytes& out, unsigned type, const Bytes& data) {
    put16(out, type);
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}
Bytes ase_colour(const std::u16string& name, const char* model, std::vector<float> values) {
    Bytes data;
    put16(data, static_cast<unsigned>(name.size() + 1));
    put_name16(data, name);
    data.insert(data.end(), model, model + 4);
    for (const float v : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        put32(data, bits);
    }
    put16(data, 2);
    return data;
}
Bytes ase_group(const std::u16string& name) {
    Bytes data;
    put16(data, static_cast<unsigned>(name.size() + 1));
    put_name16(data, name);
    return data;
}
Bytes ase_file(const std::vector<std::pair<unsigned, Bytes>>& blocks) {
    Bytes out{'A', 'S', 'E', 'F'};
    put16(out, 1);
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(blocks.size()));
    for (const auto& [type, data] : blocks) ase_block(out, type, data);
    return out;
}

const interchange::FileFormat* format_of(const std::string& name, const Bytes& bytes) {
    return interchange::file_format_of(name, bytes);
}

TEST(HexList, ReadsEveryColourLineToldByItsLinesWhateverItsName) {
    const Bytes list = bytes_of("#FF0000\r\n00ff00\n\n  0000Fe  \n");
    const ExchangePalette palette = interchange::read_hex(list);
    EXPECT_EQ(palette.colours, (std::vector<Rgb8>{{255, 0, 0}, {0, 255, 0}, {0, 0, 254}}));
    for (const char* name : {"site.hex", "site.txt", "noname"}) {
        ASSERT_NE(format_of(name, list), nullptr) << name;
        EXPECT_STREQ(format_of(name, list)->kind, "hex list") << name;
    }
    // A JASC-PAL palette named .txt stays one; a hex list of exactly 768 bytes is a hex list.
    EXPECT_STREQ(format_of("p.txt", bytes_of("JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n"))->kind,
                 "JASC-PAL palette");
    std::string ninety_six;
    for (int i = 0; i < 96; ++i) ninety_six += "102030\r\n";
    ASSERT_EQ(ninety_six.size(), 768u);
    EXPECT_STREQ(format_of("p", bytes_of(ninety_six))->kind, "hex list");
    // Named .hex, a broken line is named; unnamed, such a text is no hex list.
    try {
        interchange::read_hex(bytes_of("112233\nzz0000\n"));
        FAIL() << "a broken line was read";
    } catch (const PaletteFormatError& error) {
        EXPECT_STREQ(error.what(), "line 2: not \"RRGGBB\"");
    }
    EXPECT_STREQ(format_of("a.hex", bytes_of("112233\nzz0000\n"))->kind, "hex list");
    EXPECT_EQ(format_of("a.txt", bytes_of("112233\nzz0000\n")), nullptr);
    EXPECT_EQ(text_of(interchange::write_hex(palette)), "ff0000\n00ff00\n0000fe\n");
}

TEST(PaintNet, ReadsAarrggbbLinesSkipsCommentsAndKeepsAlphaWhereRewritten) {
    const Bytes file = bytes_of(
        "; paint.net Palette File\r\n; Lines that start with a semicolon are comments\r\n"
        "FFFF0000\r\n80102030\r\n;mid\r\nff0a0b0c\r\n");
    const ExchangePalette palette = interchange::read_paint_net(file);
    EXPECT_EQ(palette.colours, (std::vector<Rgb8>{{255, 0, 0}, {16, 32, 48}, {10, 11, 12}}));
    EXPECT_STREQ(format_of("colours.txt", file)->kind, "paint.net palette");
    ExchangePalette changed = palette;
    changed.colours[1] = {1, 2, 3};
    changed.colours.push_back({4, 5, 6});
    EXPECT_EQ(text_of(interchange::rewrite_paint_net(file, changed)),
              "; paint.net Palette File\r\n; Lines that start with a semicolon are comments\r\n"
              "FFFF0000\r\n80010203\r\nFF0A0B0C\r\nFF040506\r\n");
    EXPECT_EQ(interchange::read_paint_net(interchange::write_paint_net(palette)).colours,
              palette.colours);
    EXPECT_THROW(interchange::read_paint_net(bytes_of("; only a comment\n")), PaletteFormatError);
}

TEST(Ase, GroupsAreFlattenedInOrderAndOtherModelsAreRefusedByName) {
    const Bytes file = ase_file({
        {0x0001, ase_colour(u"Loose", "RGB ", {1.0f, 0.0f, 0.5f})},
        {0xC001, ase_group(u"Sky")},
        {0x0001, ase_colour(u"Blue", "RGB ", {0.0f, 0.2f, 1.0f})},
        {0x0001, ase_colour(u"Mid gr\u00e9y", "Gray", {0.25f})},
        {0xC002, {}},
        {0xC001, ase_group(u"Earth")},
        {0x0001, ase_colour(u"Mud", "RGB ", {0.4f, 0.3f, 0.1f})},
        {0xC002, {}},
    });
    EXPECT_STREQ(format_of("swatches.ase", file)->kind, "ASE swatches");
    const ExchangePalette palette = interchange::read_ase(file);
    EXPECT_EQ(palette.colours,
              (std::vector<Rgb8>{{255, 0, 128}, {0, 51, 255}, {64, 64, 64}, {102, 77, 26}}));
    EXPECT_EQ(palette.names, (std::vector<std::string>{"Loose", "Blue", "Mid gr\xc3\xa9y", "Mud"}));
    const Bytes cmyk = ase_file({{0x0001, ase_colour(u"Red", "RGB ", {1, 0, 0})},
                                 {0x0001, ase_colour(u"Process Cyan", "CMYK", {1, 0, 0, 0})}});
    try {
        interchange::read_ase(cmyk);
        FAIL() << "a CMYK swatch was read";
    } catch (const PaletteFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("swatch 2 \"Process Cyan\""), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("CMYK"), std::string::npos) << error.what();
    }
    EXPECT_THROW(interchange::read_ase(ase_file({{0x0001, ase_colour(u"L", "LAB ", {50, 0, 0})}})),
                 PaletteFormatError);
    ExchangePalette written;
    for (int i = 0; i < 256; ++i) {
        written.colours.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                   static_cast<std::uint8_t>(i * 7)});
    }
    written.names = {"Caf\xc3\xa9 \xf0\x9f\x8e\xa8"};  // an astral character: a surrogate pair
    const ExchangePalette back = interchange::read_ase(interchange::write_ase(written));
    EXPECT_EQ(back.colours, written.colours);
    EXPECT_EQ(back.names[0], written.names[0]);
    EXPECT_EQ(back.names[1], "Index 1");
}

// ACO: a version 1 section, a version 2 section, or both; values of 0..65535 (grey 0..10000).
Bytes aco_section(unsigned version, const std::vector<std::array<unsigned, 5>>& colours,
                  const std::vector<std::u16string>& names) {
    Bytes out;
    put16(out, version);
    put16(out, static_cast<unsigned>(colours.size()));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        for (const unsigned word : colours[i]) put16(out, word);
        if (version == 2) {
            put32(out, static_cast<std::uint32_t>(names[i].size() + 1));
            put_name16(out, names[i]);
        }
    }
    return out;
}

TEST(Aco, VersionOneTwoOrBothTheNamesFromVersionTwo) {
    const std::vector<std::array<unsigned, 5>> colours = {
        {0, 65535, 0, 32896, 0}, {8, 2500, 0, 0, 0}, {0, 257, 514, 771, 0}};
    const std::vector<std::u16string> names = {u"Pink", u"Grey", u"Dark"};
    const std::vector<Rgb8> levels = {{255, 0, 128}, {64, 64, 64}, {1, 2, 3}};
    const Bytes v1 = aco_section(1, colours, {});
    const Bytes v2 = aco_section(2, colours, names);
    Bytes both = v1;
    both.insert(both.end(), v2.begin(), v2.end());
    for (const Bytes* file : std::vector<const Bytes*>{&v1, &v2, &both}) {
        ASSERT_NE(format_of("swatch.aco", *file), nullptr);
        EXPECT_STREQ(format_of("swatch.aco", *file)->kind, "ACO swatches");
        const ExchangePalette palette = interchange::read_aco(*file);
        EXPECT_EQ(palette.colours, levels);
        EXPECT_EQ(palette.names.empty(), file == &v1);
        if (file != &v1) {
            EXPECT_EQ(palette.names[2], "Dark");
        }
    }
    try {
        interchange::read_aco(aco_section(2, {{2, 0, 0, 0, 0}}, {u"Ink"}));
        FAIL() << "a CMYK swatch was read";
    } catch (const PaletteFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("swatch 1 \"Ink\""), std::string::npos)
            << error.what();
    }
    ExchangePalette written;
    written.colours = levels;
    written.names = {"Pink", "", "Dark"};
    const Bytes out = interchange::write_aco(written);
    // Both sections, as the description asks of a writer of version 2.
    EXPECT_EQ(out[0] * 256 + out[1], 1);
    EXPECT_EQ(out[4 + 30] * 256 + out[4 + 31], 2);
    const ExchangePalette back = interchange::read_aco(out);
    EXPECT_EQ(back.colours, levels);
    EXPECT_EQ(back.names, (std::vector<std::string>{"Pink", "Index 1", "Dark"}));
}

TEST(Act, OfSevenHundredSeventyOneBytesReadsItsFirst768AndKeepsItsTrailer) {
    Bytes act(771);
    for (std::size_t i = 0; i < 768; ++i) act[i] = static_cast<std::uint8_t>(i % 251);
    act[768] = 0x10;
    act[769] = 0x20;
    act[770] = 0x30;
    ASSERT_STREQ(format_of("palette.act", act)->kind, "ACT palette");
    const ExchangePalette palette = interchange::read_act(act);
    ASSERT_EQ(palette.colours.size(), 256u);
    EXPECT_EQ(palette.colours[0], (Rgb8{0, 1, 2}));
    EXPECT_EQ(palette.colours[255], (Rgb8{act[765], act[766], act[767]}));
    ExchangePalette changed = palette;
    changed.colours[0] = {9, 9, 9};
    const Bytes rewritten = interchange::rewrite_act(act, changed);
    ASSERT_EQ(rewritten.size(), 771u);
    EXPECT_EQ(Bytes(rewritten.begin(), rewritten.begin() + 3), (Bytes{9, 9, 9}));
    EXPECT_EQ(Bytes(rewritten.begin() + 3, rewritten.end()), Bytes(act.begin() + 3, act.end()));
}

TEST(Gpl, ChannelsRgbaIsAHeaderAndTheAlphaIsNoPartOfTheName) {
    const Bytes file = bytes_of(
        "GIMP Palette\nName: glass\nChannels: RGBA\n#\n255 0 0 128\tHalf red\n"
        "0 0 255 255\tBlue\n");
    const ExchangePalette palette = interchange::read_gpl(file);
    EXPECT_EQ(palette.colours, (std::vector<Rgb8>{{255, 0, 0}, {0, 0, 255}}));
    EXPECT_EQ(palette.names, (std::vector<std::string>{"Half red", "Blue"}));
    ExchangePalette changed = palette;
    changed.colours[1] = {1, 2, 3};
    changed.colours.push_back({4, 5, 6});
    EXPECT_EQ(text_of(interchange::rewrite_gpl(file, changed)),
              "GIMP Palette\nName: glass\nChannels: RGBA\n#\n255   0   0 128\tHalf red\n"
              "  1   2   3 255\tBlue\n  4   5   6 255\tIndex 2\n");
    EXPECT_THROW(interchange::read_gpl(bytes_of("GIMP Palette\nChannels: RGBA\n1 2 3 400 x\n")),
                 PaletteFormatError);
}

}  // namespace
