// The colours of PCX pictures of every depth that tools write, decoded for the import by colour,
// on small pictures made byte by byte.
#include "interchange/picture_colours.hpp"

#include <gtest/gtest.h>

#include "interchange/format_error.hpp"
#include "tests/background/pcx_fixtures.hpp"

namespace {

using background_fixtures::Bytes;
using background_fixtures::pcx_file;
using background_fixtures::PcxPicture;
using interchange::Rgb8;

// A PCX picture of version 5 of `width` x `height` pixels, `bits` x `planes`, with the 16-colour
// map entry i = (16 i, 1 + i, 200 - i), then `data` as the pixel data.
PcxPicture picture(int width, int height, int bits, int planes, int bytes_per_plane_line,
                   const Bytes& data) {
    PcxPicture p;
    p.bits_per_pixel = static_cast<std::uint8_t>(bits);
    p.planes = static_cast<std::uint8_t>(planes);
    p.xmax = static_cast<std::int16_t>(width - 1);
    p.ymax = static_cast<std::int16_t>(height - 1);
    p.bytes_per_plane_line = static_cast<std::int16_t>(bytes_per_plane_line);
    for (std::size_t i = 0; i < 16; ++i) {
        p.colour_map[3 * i] = static_cast<std::uint8_t>(16 * i);
        p.colour_map[3 * i + 1] = static_cast<std::uint8_t>(1 + i);
        p.colour_map[3 * i + 2] = static_cast<std::uint8_t>(200 - i);
    }
    p.data = data;
    return p;
}

Rgb8 map_entry(int i) {
    return {static_cast<std::uint8_t>(16 * i), static_cast<std::uint8_t>(1 + i),
            static_cast<std::uint8_t>(200 - i)};
}

TEST(PictureColours, PcxOfEveryDepthGivesItsColours) {
    struct Case {
        const char* what;
        Bytes file;
        std::vector<Rgb8> colours;  // row by row
    };
    const Rgb8 black{0, 0, 0}, white{255, 255, 255};
    // 8-bit with its palette behind the marker: entry i = (i, 2i, 3i).
    PcxPicture eight = picture(3, 1, 8, 1, 4, {0x05, 0xC2, 0x07, 0x00});
    eight.palette.emplace();
    for (int i = 0; i < 256; ++i) {
        eight.palette->insert(eight.palette->end(),
                              {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i),
                               static_cast<std::uint8_t>(3 * i)});
    }
    // 1 bit in a plane, a map of one colour (as Pillow writes it): black and white.
    PcxPicture mono = picture(3, 1, 1, 1, 1, {0xA0});
    mono.colour_map.fill(0);
    const Case cases[] = {
        {"8 bits with a palette", pcx_file(eight), {{5, 10, 15}, {7, 14, 21}, {7, 14, 21}}},
        // 24-bit: the red, green and blue plane lines of each row; a run of two crosses rows.
        {"8 bits x 3 planes",
         pcx_file(picture(2, 2, 8, 3, 2, {10, 11, 20, 21, 30, 0xC2, 40, 41, 50, 51, 60, 61})),
         {{10, 20, 30}, {11, 21, 40}, {40, 50, 60}, {41, 51, 61}}},
        // 16 colours in 4 planes of 1 bit: pixel 0 has bits 1, 0, 1, 1 (index 13), pixel 1 none.
        {"1 bit x 4 planes",
         pcx_file(picture(2, 1, 1, 4, 1, {0x80, 0x00, 0x80, 0x80})),
         {map_entry(13), map_entry(0)}},
        {"4 bits packed",
         pcx_file(picture(3, 1, 4, 1, 2, {0x2F, 0x90})),
         {map_entry(2), map_entry(15), map_entry(9)}},
        {"2 bits packed",
         pcx_file(picture(4, 1, 2, 1, 1, {0x1B})),
         {map_entry(0), map_entry(1), map_entry(2), map_entry(3)}},
        {"1 bit black and white", pcx_file(mono), {white, black, white}},
        {"1 bit of two colours of the map",
         pcx_file(picture(3, 1, 1, 1, 1, {0xA0})),
         {map_entry(1), map_entry(0), map_entry(1)}},
    };
    for (const Case& c : cases) {
        const interchange::ColourPicture read = interchange::read_colour_picture(c.file);
        EXPECT_EQ(read.colours, c.colours) << c.what;
        EXPECT_EQ(static_cast<std::size_t>(read.width * read.height), c.colours.size()) << c.what;
    }
}

TEST(PictureColours, RefusesDepthsNoToolWritesAndFilesThatAreNoPicture) {
    EXPECT_THROW(interchange::read_colour_picture(pcx_file(picture(2, 1, 4, 2, 1, {0, 0}))),
                 interchange::FormatError);
    EXPECT_THROW(interchange::read_colour_picture(Bytes(300, 7)), interchange::FormatError);
    // A truncated picture: its rows are not there to convert.
    try {
        interchange::read_colour_picture(pcx_file(picture(4, 2, 8, 3, 4, {1, 2})));
        ADD_FAILURE() << "a picture cut short was read";
    } catch (const interchange::FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("Input past end of file"), std::string::npos)
            << error.what();
    }
}

}  // namespace
