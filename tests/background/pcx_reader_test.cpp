// The PCX reader: header arithmetic, the palette at the end, the mode table, the colour registers,
// the line buffer and the run-length decoder with its run state across scan lines.
#include "background/pcx_reader.hpp"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "platform/dos/machine.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/vga.hpp"
#include "state/program_state.hpp"
#include "tests/background/pcx_fixtures.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using background_fixtures::Bytes;
using background_fixtures::pcx_file;
using background_fixtures::PcxPicture;
using testing_support::TestPc;

state::PcxReaderState& reader() {
    return state::pcx();
}

// Opens the picture, moves to the data and prepares the line buffer, as both callers do.
void open_picture(TestPc& pc, const PcxPicture& picture, const std::string& name = "PIC.PCX") {
    pc.write_file(name, pcx_file(picture));
    background::read_pcx_header(name);
    platform::seek(reader().pcx_file, 129);
    background::prepare_pcx_line_buffer();
}

Bytes decoded_line(int count) {
    background::decode_pcx_line(reader().pcx_file, count);
    const auto& b = reader().line_buffer;
    return Bytes(b.begin() + 4, b.begin() + 4 + count);
}

PcxPicture line_picture(std::int16_t bytes_per_line, Bytes data) {
    PcxPicture p;
    p.version = 3;
    p.xmax = static_cast<std::int16_t>(bytes_per_line - 1);
    p.bytes_per_plane_line = bytes_per_line;
    p.data = std::move(data);
    return p;
}

struct DecodeCase {
    Bytes data;
    Bytes expected;
};

TEST(PcxDecoder, RunsAndLiterals) {
    const DecodeCase cases[] = {
        {{0xC3, 0x07}, {0x07, 0x07, 0x07}},
        {{0xC1, 0xC5, 0x01, 0x02}, {0xC5, 0x01, 0x02}},
        {{0xC0, 0x09, 0x01, 0x02}, {0x09, 0x01, 0x02}},  // a zero-length run yields one byte
        {{0x3F, 0xBF, 0x00}, {0x3F, 0xBF, 0x00}},
        {{0xFF, 0x11}, Bytes(63, 0x11)},
    };
    for (const auto& c : cases) {
        TestPc pc;
        const auto count = static_cast<std::int16_t>(c.expected.size());
        open_picture(pc, line_picture(count, c.data));
        EXPECT_EQ(decoded_line(count), c.expected);
    }
}

TEST(PcxDecoder, RunCrossingTheEndOfALineGoesOnInTheNext) {
    TestPc pc;
    open_picture(pc, line_picture(4, {0x01, 0x02, 0xC5, 0xAA, 0x03}));
    EXPECT_EQ(decoded_line(4), (Bytes{0x01, 0x02, 0xAA, 0xAA}));
    EXPECT_EQ(decoded_line(4), (Bytes{0xAA, 0xAA, 0xAA, 0x03}));
}

TEST(PcxDecoder, OddCountTakesExactlyThatManyBytes) {
    TestPc pc;
    open_picture(pc, line_picture(3, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(decoded_line(3), (Bytes{1, 2, 3}));
    EXPECT_EQ(decoded_line(3), (Bytes{4, 5, 6}));
}

TEST(PcxDecoder, CountOf1201FillsBytes4To1204OfA604WordBuffer) {
    TestPc pc;
    Bytes data(1201);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 191 + 1);
    PcxPicture picture = line_picture(1201, data);
    picture.bits_per_pixel = 8;
    open_picture(pc, picture);
    auto& buffer = reader().line_buffer;
    ASSERT_EQ(buffer.size(), 604u * 2);
    const Bytes head(buffer.begin(), buffer.begin() + 4);
    background::decode_pcx_line(reader().pcx_file, 1201);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), head);
    EXPECT_EQ(Bytes(buffer.begin() + 4, buffer.begin() + 1205), data);
    EXPECT_EQ(Bytes(buffer.begin() + 1205, buffer.end()), Bytes(3, 0));
}

TEST(PcxDecoder, TruncatedPictureGoesOnAsZeros) {
    TestPc pc;
    open_picture(pc, line_picture(6, {0x05, 0xC9}));  // a run whose value byte is missing
    EXPECT_EQ(decoded_line(6), (Bytes{0x05, 0, 0, 0, 0, 0}));
    EXPECT_EQ(decoded_line(6), Bytes(6, 0));
}

TEST(PcxDecoder, CountOfZeroOrLessStoresNothing) {
    TestPc pc;
    open_picture(pc, line_picture(4, {1, 2, 3, 4}));
    background::decode_pcx_line(reader().pcx_file, 0);
    background::decode_pcx_line(reader().pcx_file, -3);
    EXPECT_EQ(decoded_line(2), (Bytes{1, 2}));
}

TEST(PcxDecoder, NewPictureDoesNotReceiveTheLastOnesOwedRun) {
    TestPc pc;
    open_picture(pc, line_picture(2, {0x01, 0xFF, 0x77}), "A.PCX");
    EXPECT_EQ(decoded_line(2), (Bytes{0x01, 0x77}));  // 62 repeats of 0x77 still owed
    platform::close_all_files();
    open_picture(pc, line_picture(2, {0x05, 0x06}), "B.PCX");
    EXPECT_EQ(decoded_line(2), (Bytes{0x05, 0x06}));
}

// The bytes of `lines` lines of `count` bytes taken one next_pcx_byte after another, and the run
// state after each line, from the picture's data on.
struct LineByLine {
    std::vector<Bytes> lines;
    std::vector<std::tuple<std::int16_t, std::uint8_t, bool>> states;
};

std::tuple<std::int16_t, std::uint8_t, bool> run_state() {
    return {reader().pcx_run_count, reader().pcx_run_byte, reader().pcx_data_ended};
}

TEST(PcxDecoder, WholeLinesGiveWhatOneByteAfterAnotherGives) {
    // Runs of every control byte, 192 among them, crossing the ends of lines and the file layer's
    // 64 KiB window; a file cut short inside a run; odd and even counts.
    std::mt19937 random(4711);
    const auto data_of = [&](std::size_t size) {
        Bytes data;
        while (data.size() < size) {
            const auto c = static_cast<std::uint8_t>(random() % 256);
            data.push_back(c);
            if (c >= 192) data.push_back(static_cast<std::uint8_t>(random() % 256));
        }
        return data;
    };
    struct Case {
        std::int16_t count;
        Bytes data;
        int lines;
    };
    Bytes cut = data_of(3000);
    cut.back() = 0xFE;  // its value byte is missing
    const Case cases[] = {
        {1200, data_of(200'000), 150},
        {1201, data_of(150'000), 110},
        {7, data_of(5000), 700},
        {1, data_of(300), 300},
        {999, cut, 5},
    };
    for (const Case& c : cases) {
        TestPc pc;
        PcxPicture picture = line_picture(c.count, c.data);
        LineByLine expected;
        open_picture(pc, picture);
        for (int n = 0; n < c.lines; ++n) {
            Bytes line;
            for (int i = 0; i < c.count; ++i)
                line.push_back(background::next_pcx_byte(reader().pcx_file));
            expected.lines.push_back(line);
            expected.states.push_back(run_state());
        }
        platform::close_all_files();
        open_picture(pc, picture);
        for (int n = 0; n < c.lines; ++n) {
            ASSERT_EQ(decoded_line(c.count), expected.lines[static_cast<std::size_t>(n)])
                << "count " << c.count << ", line " << n;
            ASSERT_EQ(run_state(), expected.states[static_cast<std::size_t>(n)])
                << "count " << c.count << ", line " << n;
        }
    }
}

struct HeaderCase {
    std::int16_t xmin, xmax, ymin, ymax;
    std::uint8_t planes;
    std::int16_t plane_line;
    std::int16_t width, height, bytes_per_line;
};

TEST(PcxHeader, SizesWithSixteenBitWrapAround) {
    const HeaderCase cases[] = {
        {0, 1199, 0, 46, 1, 1200, 1200, 47, 1200},     {10, 1209, 5, 51, 1, 1201, 1200, 47, 1201},
        {0, 99, 0, 299, 3, 100, 100, 300, 300},        {0, 32767, 0, -2, 1, 4, -32768, -1, 4},
        {-32768, 32767, 5, 4, 255, 200, 0, 0, -14536},
    };
    for (const auto& c : cases) {
        TestPc pc;
        PcxPicture p;
        p.version = 3;
        p.xmin = c.xmin;
        p.xmax = c.xmax;
        p.ymin = c.ymin;
        p.ymax = c.ymax;
        p.planes = c.planes;
        p.bytes_per_plane_line = c.plane_line;
        pc.write_file("PIC.PCX", pcx_file(p));
        background::read_pcx_header("PIC.PCX");
        EXPECT_EQ(reader().pcx_width, c.width) << c.xmin << ".." << c.xmax;
        EXPECT_EQ(reader().pcx_height, c.height) << c.ymin << ".." << c.ymax;
        EXPECT_EQ(reader().pcx_bytes_per_line, c.bytes_per_line) << int(c.planes);
    }
}

TEST(PcxHeader, FieldsAreReadLittleEndianAndSigned) {
    Bytes bytes(128, 0);
    bytes[1] = 5;
    bytes[3] = 8;
    bytes[4] = 0xFE;
    bytes[5] = 0xFF;  // xmin -2
    bytes[8] = 0xAF;
    bytes[9] = 0x04;  // xmax 1199
    bytes[16] = 0x11;
    bytes[63] = 0x22;
    bytes[65] = 3;
    bytes[66] = 0x34;
    bytes[67] = 0x12;
    const auto h = interchange::parse_pcx_header(bytes);
    EXPECT_EQ(h.version, 5);
    EXPECT_EQ(h.bits_per_pixel, 8);
    EXPECT_EQ(h.xmin, -2);
    EXPECT_EQ(h.xmax, 1199);
    EXPECT_EQ(h.colour_map[0], 0x11);
    EXPECT_EQ(h.colour_map[47], 0x22);
    EXPECT_EQ(h.planes, 3);
    EXPECT_EQ(h.bytes_per_plane_line, 0x1234);
}

Bytes colour_map_palette(const std::array<std::uint8_t, 48>& map) {
    Bytes out(map.begin(), map.end());
    out.resize(768, 0);
    return out;
}

std::array<std::uint8_t, 48> sample_map() {
    std::array<std::uint8_t, 48> map{};
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(5 * i + 7);
    return map;
}

Bytes palette_bytes() {
    const auto& p = reader().pcx_palette;
    return Bytes(p.begin(), p.end());
}

TEST(PcxPalette, Version5WithMarkerTakesTheLast768Bytes) {
    TestPc pc;
    PcxPicture p = background_fixtures::hill_picture();
    p.colour_map = sample_map();
    pc.write_file("PIC.PCX", pcx_file(p));
    background::read_pcx_header("PIC.PCX");
    EXPECT_EQ(palette_bytes(), *p.palette);
}

TEST(PcxPalette, OtherMarkerOrOtherVersionKeepsTheColourMap) {
    for (const int version : {5, 3}) {
        TestPc pc;
        PcxPicture p = background_fixtures::hill_picture();
        p.colour_map = sample_map();
        p.version = static_cast<std::uint8_t>(version);
        Bytes file = pcx_file(p);
        if (version == 5) file[file.size() - 769] = 13;
        pc.write_file("PIC.PCX", file);
        background::read_pcx_header("PIC.PCX");
        EXPECT_EQ(palette_bytes(), colour_map_palette(p.colour_map)) << version;
    }
}

TEST(PcxPalette, Version5FileOf768BytesIsABadRecordNumber) {
    TestPc pc;
    Bytes file = pcx_file(PcxPicture{});
    file.resize(768, 0);
    pc.write_file("PIC.PCX", file);
    try {
        background::read_pcx_header("PIC.PCX");
        FAIL() << "no error";
    } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(e.code(), platform::ErrorCode::BadRecordNumber);
    }
}

TEST(PcxPalette, MissingPictureIsFileNotFoundAndCreatesNothing) {
    TestPc pc;
    try {
        background::read_pcx_header("NONE.PCX");
        FAIL() << "no error";
    } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(e.code(), platform::ErrorCode::FileNotFound);
    }
    EXPECT_FALSE(pc.exists("NONE.PCX"));
}

struct ModeCase {
    std::uint8_t bits, planes;
    state::PcxDisplay expected;
};

TEST(PcxMode, TableOfDepths) {
    const state::PcxDisplay before{7, 1, 2, 3, 4};
    const ModeCase cases[] = {
        {1, 4, {12, 639, 479, 15, 1}},
        {1, 1, {11, 639, 479, 1, 1}},
        {1, 3, {11, 639, 479, 1, 1}},
        {2, 1, {1, 319, 199, 3, 2}},
        {2, 4, {1, 319, 199, 3, 2}},
        {8, 1, {13, 319, 199, 255, 8}},
        {8, 3, {13, 319, 199, 255, 8}},
        {4, 1, before},
        {24, 1, before},
    };
    for (const auto& c : cases) {
        TestPc pc;
        reader().display = before;
        reader().header.bits_per_pixel = c.bits;
        reader().header.planes = c.planes;
        background::choose_pcx_mode();
        const auto& d = reader().display;
        EXPECT_EQ(d.display_mode, c.expected.display_mode) << int(c.bits) << " x " << int(c.planes);
        EXPECT_EQ(d.max_x, c.expected.max_x);
        EXPECT_EQ(d.max_y, c.expected.max_y);
        EXPECT_EQ(d.top_colour, c.expected.top_colour);
        EXPECT_EQ(d.pixel_bits, c.expected.pixel_bits);
    }
}

// Reads a picture's header, chooses and sets its mode and applies its palette, as the import does.
void show_in_own_colours(TestPc& pc, const PcxPicture& p) {
    pc.write_file("PIC.PCX", pcx_file(p));
    background::read_pcx_header("PIC.PCX");
    background::choose_pcx_mode();
    platform::set_screen_mode(reader().display.display_mode);
    background::apply_pcx_palette(reader().pcx_palette);
}

TEST(PcxColours, Version5PaletteIsDividedBy4IntoTextAndRegisters) {
    TestPc pc;
    const PcxPicture p = background_fixtures::hill_picture();
    show_in_own_colours(pc, p);
    Bytes expected(768);
    for (std::size_t i = 0; i < 768; ++i) expected[i] = (*p.palette)[i] / 4;
    EXPECT_EQ(palette_bytes(), expected);
    const auto& regs = pc.machine().vga.registers();
    EXPECT_EQ(Bytes(regs.begin(), regs.end()), expected);
}

TEST(PcxColours, NoMarkerGivesTheColourMapThenBlack) {
    TestPc pc;
    PcxPicture p = background_fixtures::hill_picture();
    p.palette.reset();
    p.data = Bytes(2000, 0x01);  // no marker 769 bytes from the end
    p.colour_map = sample_map();
    show_in_own_colours(pc, p);
    Bytes expected(768, 0);
    for (std::size_t i = 0; i < 48; ++i) expected[i] = p.colour_map[i] / 4;
    const auto& regs = pc.machine().vga.registers();
    EXPECT_EQ(Bytes(regs.begin(), regs.end()), expected);
}

TEST(PcxColours, SixteenColourPictureGetsTheModesDefaults) {
    TestPc pc;
    PcxPicture p;
    p.bits_per_pixel = 1;
    p.planes = 4;
    p.bytes_per_plane_line = 150;
    p.colour_map = sample_map();
    p.data = Bytes(1000, 0x01);  // no marker 769 bytes from the end
    show_in_own_colours(pc, p);
    EXPECT_EQ(pc.machine().vga.mode(), 12);
    EXPECT_EQ(pc.machine().vga.registers(), platform::default_registers(12));
    EXPECT_EQ(palette_bytes(), colour_map_palette(p.colour_map));
}

struct WordCase {
    std::uint8_t bits, planes;
    std::int16_t xmax, plane_line;
    bool choose_mode;
    std::int16_t word0;
    std::size_t buffer_bytes;
};

TEST(PcxLineBuffer, SizeAndShownWidth) {
    const WordCase cases[] = {
        {8, 1, 1199, 1200, true, 2560, 1206},    // the screen's 320 pixels, not 9600 bits
        {8, 1, 99, 100, true, 800, 106},         // the whole narrow picture
        {8, 1, 4999, 5000, true, -25536, 5006},  // 40,000 bits wrap below the screen's
        {1, 4, 1199, 150, true, 640, 606},       // 640 one-bit pixels of the 16-colour mode
        {8, 1, 1199, 1200, false, 0, 1206},      // no mode chosen: screen bits 0
        {8, 1, 0, 1, true, 8, 8},
        {8, 1, 9, 0, true, 80, 6},  // an empty line still has its header words
        {8, 1, 9, -7, true, 80, 6},
    };
    for (const auto& c : cases) {
        TestPc pc;
        PcxPicture p;
        p.version = 3;
        p.bits_per_pixel = c.bits;
        p.planes = c.planes;
        p.xmax = c.xmax;
        p.bytes_per_plane_line = c.plane_line;
        pc.write_file("PIC.PCX", pcx_file(p));
        background::read_pcx_header("PIC.PCX");
        if (c.choose_mode) background::choose_pcx_mode();
        background::prepare_pcx_line_buffer();
        const auto& b = reader().line_buffer;
        ASSERT_EQ(b.size(), c.buffer_bytes) << c.xmax << " " << c.plane_line;
        EXPECT_EQ(static_cast<std::int16_t>(b[0] | (b[1] << 8)), c.word0) << c.xmax;
        EXPECT_EQ(b[2] | (b[3] << 8), 1);
    }
}

}  // namespace
