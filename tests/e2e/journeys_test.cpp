// The built program run as a user runs it: headless, with key scripts, on a fresh copy of the demo
// workspace. Each test follows one journey through the menu and its tasks and checks the exit
// status, the files left afterwards and dumps of the screen along the way.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "interchange/png_image.hpp"
#include "tests/support/gimp_palette.hpp"
#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kGraphicsDump = 64000 + 768;
constexpr std::size_t kTextDump = 4000 + 768;
constexpr std::size_t kBackgroundBytes = 1200 * 47;
constexpr std::size_t kPaletteTail = 768;

const fs::path kBuildDir = VGAPAL_BINARY_DIR;
const fs::path kBinary = kBuildDir / "vgapal";

Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string read_text(const fs::path& path) {
    const Bytes bytes = read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

Bytes tail(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.end() - static_cast<std::ptrdiff_t>(count), bytes.end());
}

struct Outcome {
    int status = -1;
    std::string errors;  // standard error
};

// Runs a shell command line; its standard error is collected through `err_file`.
Outcome run_shell(const std::string& command, const fs::path& err_file) {
    const int raw = std::system((command + " 2>'" + err_file.string() + "'").c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.errors = read_text(err_file);
    return outcome;
}

// A temporary folder holding a copy of the demo workspace in `drive` (drive C: and the start
// directory), with the key scripts, dumps and printouts kept beside it so that they never show in
// the program's listings.
class Workspace {
  public:
    Workspace() {
        drive_ = base_ / "drive";
        fs::copy(kBuildDir / "test-demo", drive_, fs::copy_options::recursive);
        fs::remove(drive_ / ".stamp");
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const fs::path& drive() const { return drive_; }
    fs::path out(const std::string& name) const { return base_ / name; }
    fs::path file(const std::string& name) const { return drive_ / name; }
    Bytes bytes(const std::string& name) const { return read_bytes(file(name)); }

    // The program in the workspace, headless, with `script` as its keys.
    Outcome run(const std::string& script, const std::string& options = "") const {
        return run_in(drive_, kBinary, script, options);
    }

    Outcome run_in(const fs::path& dir, const fs::path& binary, const std::string& script,
                   const std::string& options) const {
        const fs::path keys = out("keys.txt");
        std::ofstream(keys) << script << "\n";
        return run_shell("cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                             binary.string() + "' --root '" + dir.string() + "' " + options +
                             " --headless --keys '" + keys.string() + "'",
                         out("stderr.txt"));
    }

    // A dump step writing beside the workspace, and what it wrote.
    std::string dump(const std::string& name) const { return "dump:" + out(name).string(); }
    Bytes dumped(const std::string& name) const { return read_bytes(out(name)); }

  private:
    testing_support::TempDirectory temp_{"vgapal-e2e"};
    fs::path base_ = temp_.path();
    fs::path drive_;
};

// Pixel (x, y) of a dump of the 320 x 200 mode.
std::uint8_t pixel(const Bytes& dump, int x, int y) {
    return dump.at(static_cast<std::size_t>(320 * y + x));
}

// Whether the outline (x0,y0)-(x1,y1) of a mode 13 dump is drawn all in `colour`.
bool outline_is(const Bytes& dump, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    for (int x = x0; x <= x1; ++x) {
        if (pixel(dump, x, y0) != colour || pixel(dump, x, y1) != colour) return false;
    }
    for (int y = y0; y <= y1; ++y) {
        if (pixel(dump, x0, y) != colour || pixel(dump, x1, y) != colour) return false;
    }
    return true;
}

// The characters of a text-mode dump, 25 lines of 80.
std::string text_screen(const Bytes& dump) {
    std::string text;
    for (std::size_t cell = 0; cell < 2000; ++cell) {
        text += static_cast<char>(dump.at(2 * cell));
        if (cell % 80 == 79) text += '\n';
    }
    return text;
}

// The decoded bytes of a DZV file: literal runs (0..127) and repeat runs (128..255).
Bytes decode_dzv(const Bytes& file) {
    Bytes out;
    std::size_t at = 4;
    while (at < file.size()) {
        const std::uint8_t control = file[at++];
        if (control < 128) {
            for (int i = 0; i < control && at < file.size(); ++i) out.push_back(file[at++]);
        } else if (at < file.size()) {
            out.insert(out.end(), 257 - control, file[at++]);
        }
    }
    return out;
}

// The first `count` pixel bytes of an 8-bit, one-plane PCX file.
Bytes decode_pcx(const Bytes& file, std::size_t count) {
    Bytes out;
    std::size_t at = 128;
    while (out.size() < count && at < file.size()) {
        const std::uint8_t byte = file[at++];
        if (byte >= 0xC0 && at < file.size()) {
            out.insert(out.end(), byte & 0x3F, file[at++]);
        } else {
            out.push_back(byte);
        }
    }
    out.resize(std::min(out.size(), count));
    return out;
}

std::uint16_t word_at(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// An 8-bit, version 5 PCX picture with a 256-colour palette.
Bytes make_pcx(int width, int height) {
    Bytes file(128, 0);
    const auto put_word = [&](std::size_t at, int value) {
        file[at] = static_cast<std::uint8_t>(value & 0xFF);
        file[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    put_word(8, width - 1);
    put_word(10, height - 1);
    put_word(12, 320);
    put_word(14, 200);
    file[65] = 1;
    put_word(66, width);
    put_word(68, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto value = static_cast<std::uint8_t>((x / 5 + 3 * y) % 256);
            if (value >= 0xC0) file.push_back(0xC1);
            file.push_back(value);
        }
    }
    file.push_back(12);
    for (int i = 0; i < 768; ++i) file.push_back(static_cast<std::uint8_t>(i % 256));
    return file;
}

// The menu's outline of item m.
bool menu_outline_is(const Bytes& dump, int item, std::uint8_t colour) {
    return outline_is(dump, 181, 106 + 16 * item, 319, 123 + 16 * item, colour);
}

// Keys that choose the demo's HILLS.PRC (after the root, the parent and MORE) or STARTER.CDT in
// the selector, and that pick a menu task.
const std::string kPickFourth = "Down Down Down Enter ";
const std::string kPaletteTask = "Enter " + kPickFourth;
const std::string kImportHills = "Down Enter Down Down Down Down Enter ";
const std::string kExportHills = "Down Down Enter " + kPickFourth;

class Journey : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kBinary)) GTEST_SKIP() << "no program at " << kBinary;
    }
    Workspace ws;
};

TEST_F(Journey, MenuShowsTheTitleMovesTheOutlineWithWrapAndEscQuitsToAClearedTextScreen) {
    const Outcome outcome =
        ws.run(ws.dump("menu") + " Up " + ws.dump("up") + " Down " + ws.dump("down") + " Right " +
               ws.dump("other") + " Esc " + ws.dump("end"));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;

    const Bytes title = read_bytes(kBuildDir / "data/plumek.qz");
    const Bytes menu = ws.dumped("menu");
    ASSERT_EQ(menu.size(), kGraphicsDump);
    EXPECT_EQ(tail(menu, kPaletteTail), tail(title, kPaletteTail));
    EXPECT_TRUE(menu_outline_is(menu, 0, 3));
    bool texts_in_white = false;
    bool picture_kept = true;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t shown = pixel(menu, x, y);
            const bool in_menu = x >= 181 && y >= 106 && y <= 170;
            const bool on_outline =
                x >= 181 && (y == 106 || y == 123 || x == 181 || x == 319) && y >= 106 && y <= 123;
            if (!in_menu) {
                picture_kept &= shown == title.at(static_cast<std::size_t>(7 + 320 * y + x));
            } else if (!on_outline) {
                ASSERT_TRUE(shown == 0 || shown == 15) << x << "," << y;
                texts_in_white |= shown == 15;
            }
        }
    }
    EXPECT_TRUE(picture_kept);
    EXPECT_TRUE(texts_in_white);

    // Up from the first item wraps to Quit; Down from Quit wraps back, leaving Quit's bottom line
    // black one pixel below the menu area; other keys leave the outline where it is.
    const Bytes up = ws.dumped("up");
    EXPECT_TRUE(menu_outline_is(up, 3, 3));
    EXPECT_TRUE(outline_is(up, 181, 106, 319, 121, 0));
    const Bytes down = ws.dumped("down");
    EXPECT_TRUE(menu_outline_is(down, 0, 3));
    for (int x = 181; x <= 319; ++x) EXPECT_EQ(pixel(down, x, 171), 0) << x;
    EXPECT_EQ(ws.dumped("other"), down);

    const Bytes end = ws.dumped("end");
    ASSERT_EQ(end.size(), kTextDump);
    std::string blank_screen;
    for (int row = 0; row < 25; ++row) blank_screen += std::string(80, ' ') + "\n";
    EXPECT_EQ(text_screen(end), blank_screen);
}

TEST_F(Journey, SelectorChangesDirectoryAndEscReturnsToTheStartDirectory) {
    const Outcome outcome = ws.run("Enter Down Down Enter " + ws.dump("more") + " Esc " +
                                   ws.dump("title") + " Enter " + ws.dump("again") + " Esc Esc");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::string more = text_screen(ws.dumped("more"));
    EXPECT_NE(more.find("C:\\MORE"), std::string::npos) << more;
    EXPECT_NE(more.find("DUSK.PRC"), std::string::npos) << more;
    EXPECT_NE(more.find("NIGHTP~1.PRC"), std::string::npos) << more;
    EXPECT_TRUE(menu_outline_is(ws.dumped("title"), 0, 3));
    const std::string again = text_screen(ws.dumped("again"));
    EXPECT_NE(again.find("HILLS.PRC"), std::string::npos) << again;
    EXPECT_EQ(again.find("DUSK.PRC"), std::string::npos) << again;
}

TEST_F(Journey, PaletteTaskCopiesTheStarterAndSavesOnlyThePaletteTail) {
    const Bytes original = ws.bytes("hills.prc");
    ASSERT_EQ(original.size(), 1000u);
    const Outcome first =
        ws.run(kPaletteTask + ws.dump("starter") + " " + kPickFourth + ws.dump("editor") +
               " R R R " + ws.dump("raised") + " Esc \"y\" Enter Esc");
    ASSERT_EQ(first.status, 0) << first.errors;

    const std::string starter = text_screen(ws.dumped("starter"));
    EXPECT_NE(starter.find("Please select a starter color description file"), std::string::npos)
        << starter;
    EXPECT_EQ(ws.bytes("hills.cdt"), ws.bytes("starter.cdt"));

    // The grid shows every entry's swatch in its own colour, in the file's levels.
    const Bytes editor = ws.dumped("editor");
    ASSERT_EQ(editor.size(), kGraphicsDump);
    EXPECT_EQ(tail(editor, kPaletteTail), tail(original, kPaletteTail));
    for (int entry = 0; entry < 256; ++entry) {
        const int c = entry % 16;
        const int r = entry / 16;
        EXPECT_EQ(pixel(editor, 7 * c + 5, 7 * r + 5), entry);
    }

    Bytes expected = original;
    expected[232] = static_cast<std::uint8_t>((original[232] + 3) % 64);
    EXPECT_EQ(tail(ws.dumped("raised"), kPaletteTail), tail(expected, kPaletteTail));
    EXPECT_EQ(ws.bytes("hills.prc"), expected);

    // Second run: the description file exists, so the editor opens at once; "n" keeps the file.
    const Outcome second = ws.run(kPaletteTask + "R R R G Esc \"n\" Enter Esc");
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(ws.bytes("hills.prc"), expected);
    EXPECT_EQ(ws.bytes("hills.cdt"), ws.bytes("starter.cdt"));
}

TEST_F(Journey, EscInTheStarterSelectionLeavesNoDescriptionFile) {
    const Outcome outcome = ws.run(kPaletteTask + "Esc " + ws.dump("title") + " Esc");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_TRUE(menu_outline_is(ws.dumped("title"), 0, 3));
    EXPECT_FALSE(fs::exists(ws.file("hills.cdt")));
    EXPECT_FALSE(fs::exists(ws.file("HILLS.CDT")));
}

// A user's own palette in a folder with nothing else, opened as the desktop opens it (vgapal
// FILE): the palette list highlights it, the starter selection lists its folder and D the starter
// the program comes with, highlighted, so Enter, Enter, D and Enter reach the editor with those
// descriptions; its save goes to the file.
TEST_F(Journey, APaletteAloneInItsFolderHasTheProgramsStarterOneKeyAway) {
    const fs::path mine = ws.file("mine");
    fs::create_directories(mine);
    fs::copy_file(ws.file("hills.prc"), mine / "game.prc");
    fs::copy_file(ws.file("hills.prc"), mine / "another.prc");
    const Bytes original = read_bytes(mine / "game.prc");
    const Outcome outcome = ws.run(
        "Enter Enter \"D\" Enter " + ws.dump("editor") + " R Esc \"y\" Enter Esc", "mine/game.prc");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(read_bytes(mine / "game.cdt"), read_bytes(kBuildDir / "data/starter.cdt"));
    EXPECT_NE(outcome.errors.find("None here: D lists vgapal's D:\\STARTER.CDT"), std::string::npos)
        << outcome.errors;
    EXPECT_EQ(ws.dumped("editor").size(), kGraphicsDump);
    Bytes expected = original;
    expected[232] = static_cast<std::uint8_t>((original[232] + 1) % 64);
    EXPECT_EQ(read_bytes(mine / "game.prc"), expected);
    EXPECT_EQ(read_bytes(mine / "another.prc"), original);
}

TEST_F(Journey, ImportRewritesTheBackgroundFromThePicture) {
    const Bytes generated = ws.bytes("hills.dzv");
    write_bytes(ws.file("hills.dzv"), Bytes(70000, 0xAA));
    const Outcome outcome = ws.run(kImportHills + ws.dump("title") + " Esc");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_TRUE(menu_outline_is(ws.dumped("title"), 0, 3));

    const Bytes written = ws.bytes("hills.dzv");
    ASSERT_EQ(written.size(), 56874u);
    EXPECT_EQ(written, generated);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), (Bytes{0x62, 0x73, 0x2A, 0xDE}));
    EXPECT_EQ(decode_dzv(written), decode_pcx(ws.bytes("hills.pcx"), kBackgroundBytes));
}

TEST_F(Journey, ImportRefusesAPictureOfTheWrongSizeAndWritesNothing) {
    write_bytes(ws.file("tall.pcx"), make_pcx(1200, 48));
    // TALL.PCX is the sixth entry, after the root, the parent, MORE, CASTLE.PCX and HILLS.PCX.
    const Outcome outcome = ws.run("Down Enter Down Down Down Down Down Enter " +
                                   ws.dump("message") + " Space " + ws.dump("title") + " Esc");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_FALSE(fs::exists(ws.file("tall.dzv")));
    EXPECT_FALSE(fs::exists(ws.file("TALL.DZV")));
    const Bytes message = ws.dumped("message");
    ASSERT_EQ(message.size(), kGraphicsDump);
    EXPECT_TRUE(outline_is(message, 0, 0, 319, 199, 15));
    // Rows 19 and 21 hold the message and the prompt; the key that dismissed them is dropped.
    const auto row_has_text = [&](int row) {
        for (int y = 8 * (row - 1); y < 8 * row; ++y) {
            for (int x = 8; x < 312; ++x) {
                if (pixel(message, x, y) != 0) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(row_has_text(19));
    EXPECT_FALSE(row_has_text(20));
    EXPECT_TRUE(row_has_text(21));
    EXPECT_TRUE(menu_outline_is(ws.dumped("title"), 0, 3));
}

TEST_F(Journey, ExportWritesTheBackgroundInThePaletteAsAPcx) {
    const Outcome outcome = ws.run(kExportHills + ws.dump("title") + " Esc");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_TRUE(menu_outline_is(ws.dumped("title"), 0, 3));

    const Bytes pcx = ws.bytes("hills.pcx");
    const Bytes pixels = decode_dzv(ws.bytes("hills.dzv"));
    ASSERT_EQ(pixels.size(), kBackgroundBytes);
    const auto high = static_cast<std::size_t>(
        std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p > 191; }));
    ASSERT_EQ(pcx.size(), 128 + kBackgroundBytes + high + 769);
    EXPECT_EQ(Bytes(pcx.begin(), pcx.begin() + 4), (Bytes{10, 5, 1, 8}));
    EXPECT_EQ(word_at(pcx, 8), 1199);
    EXPECT_EQ(word_at(pcx, 10), 46);
    EXPECT_EQ(pcx[65], 1);
    EXPECT_EQ(word_at(pcx, 66), 1200);
    EXPECT_EQ(word_at(pcx, 68), 0);
    EXPECT_EQ(decode_pcx(pcx, kBackgroundBytes), pixels);
    EXPECT_EQ(pcx[pcx.size() - 769], 12);

    Bytes widened = tail(ws.bytes("hills.prc"), kPaletteTail);
    for (std::uint8_t& level : widened) {
        if (level != 0) level = static_cast<std::uint8_t>(4 * level + 3);
    }
    EXPECT_EQ(tail(pcx, kPaletteTail), widened);
}

// The strip area of an editor dump: what the background view shows, row by row.
Bytes strip_of(const Bytes& dump) {
    Bytes strip;
    for (int r = 0; r < 47; ++r) {
        for (int c = 0; c < 318; ++c) strip.push_back(pixel(dump, 1 + c, 144 + r));
    }
    return strip;
}

// What the strip shows at `offset`: a view onto the flat run of background bytes, which goes on
// past the background into the rest of the (fresh, zeroed) buffer.
Bytes strip_at(const Bytes& background, int offset) {
    Bytes strip;
    for (int r = 0; r < 47; ++r) {
        for (int c = 0; c < 318; ++c) {
            const auto at = static_cast<std::size_t>(1200 * r + offset + c);
            strip.push_back(at < background.size() ? background[at] : 0);
        }
    }
    return strip;
}

TEST_F(Journey, EditorBackgroundStripScrollsAndDialogsRestoreTheScreen) {
    fs::copy_file(ws.file("starter.cdt"), ws.file("hills.cdt"),
                  fs::copy_options::overwrite_existing);
    std::string script = kPaletteTask + "R " + ws.dump("before") + " F3 Esc " + ws.dump("f3-esc") +
                         " F4 Esc " + ws.dump("f4-esc") + " F1 Space " + ws.dump("help") + " F3 " +
                         kPickFourth + ws.dump("loaded");
    const std::vector<int> right = {318, 636, 954, 1272, 1590, 0};
    const std::vector<int> left = {1681, 1363, 1045, 727, 409, 91, 1681};
    for (std::size_t i = 0; i < right.size(); ++i) {
        script += " F10 " + ws.dump("right" + std::to_string(i));
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        script += " F9 " + ws.dump("left" + std::to_string(i));
    }
    const Outcome outcome = ws.run(script + " Esc \"n\" Enter Esc");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;

    const Bytes before = ws.dumped("before");
    ASSERT_EQ(before.size(), kGraphicsDump);
    EXPECT_EQ(ws.dumped("f3-esc"), before);
    EXPECT_EQ(ws.dumped("f4-esc"), before);
    EXPECT_EQ(ws.dumped("help"), before);

    const Bytes background = decode_dzv(ws.bytes("hills.dzv"));
    EXPECT_EQ(strip_of(ws.dumped("loaded")), strip_at(background, 0));
    for (std::size_t i = 0; i < right.size(); ++i) {
        EXPECT_EQ(strip_of(ws.dumped("right" + std::to_string(i))), strip_at(background, right[i]))
            << right[i];
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(strip_of(ws.dumped("left" + std::to_string(i))), strip_at(background, left[i]))
            << left[i];
    }
}

// The printout of a palette as the editor prints it, but for its title line.
std::string printout_after_title(const Bytes& palette) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += "   #    r  g  b ";
    text += "\r\n" + std::string(80, '-') + "\r\n";
    const auto entry = [&](int n) {
        std::ostringstream cell;
        cell << std::setw(4) << n << " |";
        for (int k = 0; k < 3; ++k) cell << std::setw(3) << int{palette[3 * n + k]};
        cell << "|";
        return cell.str();
    };
    for (int row = 0; row < 51; ++row) {
        for (int column = 0; column < 5; ++column) text += entry(5 * row + column);
        text += "\r\n";
    }
    return text + entry(255) + "\f";
}

std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start != text.size()) lines.push_back("<unterminated>" + text.substr(start));
    return lines;
}

TEST_F(Journey, PrintoutHoldsTheUnsavedLevelsAndDescriptionEditingRewritesTheFile) {
    const fs::path printer = ws.out("printer.txt");
    const Outcome outcome =
        ws.run(kPaletteTask + kPickFourth + "R R R F6 Right Ins \"Hello\" " + ws.dump("typed") +
                   " Enter " + ws.dump("stored") + " Esc \"n\" Enter Esc",
               "--printer '" + printer.string() + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;

    Bytes levels = tail(ws.bytes("hills.prc"), kPaletteTail);
    levels[0] = static_cast<std::uint8_t>((levels[0] + 3) % 64);
    const std::string printed = read_text(printer);
    const std::size_t title_end = printed.find("\r\n");
    ASSERT_NE(title_end, std::string::npos);
    EXPECT_TRUE(std::regex_match(printed.substr(0, title_end),
                                 std::regex(R"(Palette for C:\\HILLS\.PRC \d\d-\d\d-\d{4} )"
                                            R"(\d\d:\d\d:\d\d)")))
        << printed.substr(0, title_end);
    EXPECT_EQ(printed.substr(title_end + 2), printout_after_title(levels));
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 54);

    // The bar under the edit position: column 6 after five typed characters, gone when stored.
    const Bytes typed = ws.dumped("typed");
    for (int x = 40; x < 48; ++x) EXPECT_EQ(pixel(typed, x, 199), 15) << x;
    for (int x = 40; x < 48; ++x) EXPECT_EQ(pixel(ws.dumped("stored"), x, 199), 0) << x;

    const std::vector<std::string> starter = crlf_lines(read_text(ws.file("starter.cdt")));
    const std::vector<std::string> written = crlf_lines(read_text(ws.file("hills.cdt")));
    ASSERT_EQ(starter.size(), 256u);
    ASSERT_EQ(written.size(), 256u);
    std::string edited = (starter[1] + std::string(40, ' ')).substr(0, 40).replace(0, 5, "Hello");
    edited.erase(edited.find_last_not_of(' ') + 1);
    std::vector<std::string> expected = starter;
    expected[1] = edited;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(ws.bytes("hills.prc"), read_bytes(kBuildDir / "test-demo" / "hills.prc"));
}

TEST_F(Journey, AFailingPrinterLeavesTheEditorRunningAndTheEditsSavable) {
    const Outcome outcome =
        ws.run(kPaletteTask + kPickFourth + "R F6 Space R Esc \"y\" Enter Esc",
               "--printer '" + ws.out("missing/dir/printer.txt").string() + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    Bytes expected = read_bytes(kBuildDir / "test-demo" / "hills.prc");
    expected[232] = static_cast<std::uint8_t>((expected[232] + 2) % 64);
    EXPECT_EQ(ws.bytes("hills.prc"), expected);
    EXPECT_FALSE(fs::exists(ws.out("missing")));
}

TEST_F(Journey, ExitStatusTellsHowTheRunEnded) {
    struct Case {
        std::string script;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"Enter", 3, "keys ran out"},
        {kPaletteTask + kPickFourth + "R R", 3, "keys ran out"},
        {"Enter Bogus", 2, ""},
        {"Down Down Down Enter", 0, ""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = ws.run(c.script);
        EXPECT_EQ(outcome.status, c.status) << c.script << "\n" << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
    }
    // A run that ran out of keys in the editor saved nothing.
    EXPECT_EQ(ws.bytes("hills.prc"), read_bytes(kBuildDir / "test-demo" / "hills.prc"));
}

// The examples for the demo workspace in the README and the pages of docs/ (each shell block that
// starts with "cd build/demo"), run exactly as they stand there, from the top of a checkout whose
// build/ holds the program and a fresh demo workspace, twice in a row: an example that calls a
// program not on the PATH fails, and one that worked only once (say, on a file its first run
// creates) fails the second run. The checkout lies in the build folder, whose path does not change
// while the tests run: the headless example sees the whole file system as drive C:, and the short
// DOS names of the temporary folders shift as other tests make and remove theirs.
TEST_F(Journey, ReadmeExamplesRunAsWrittenAnyNumberOfTimes) {
    std::string readme = read_text(fs::path(VGAPAL_SOURCE_DIR) / "README.md");
    for (const auto& page : fs::directory_iterator(fs::path(VGAPAL_SOURCE_DIR) / "docs")) {
        if (page.path().extension() == ".md") readme += read_text(page.path());
    }
    std::vector<std::string> blocks;
    const std::regex block(R"(```sh\n(cd build/demo\n[^`]*)```)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), block);
         it != std::sregex_iterator(); ++it) {
        blocks.push_back((*it)[1].str());
    }
    ASSERT_GE(blocks.size(), 3u);
    ASSERT_NE(readme.find("\n../vgapal --headless --keys"), std::string::npos);
    const fs::path checkout = kBuildDir / "readme";
    fs::remove_all(checkout);
    struct Remove {
        fs::path path;
        ~Remove() { fs::remove_all(path); }
    } remove{checkout};
    const fs::path demo = checkout / "build" / "demo";
    fs::create_directories(demo.parent_path());
    fs::create_symlink(kBinary, checkout / "build" / "vgapal");
    fs::copy(kBuildDir / "test-demo", demo, fs::copy_options::recursive);
    fs::remove(demo / ".stamp");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const fs::path script = ws.out("example-" + std::to_string(i) + ".sh");
        std::ofstream(script) << blocks[i];
        for (int run = 1; run <= 2; ++run) {
            const Outcome outcome =
                run_shell("cd '" + checkout.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                              "bash -e -o pipefail '" + script.string() + "' >/dev/null",
                          ws.out("examples-errors.txt"));
            EXPECT_EQ(outcome.status, 0) << "run " << run << " of\n" << blocks[i] << outcome.errors;
        }
    }
    EXPECT_TRUE(fs::exists(demo / "red.png"));
    // The key script raised red three times on entry 0 and did not save; the palette's trips
    // through the other formats bring its levels back as they were.
    EXPECT_EQ(read_bytes(demo / "hills.prc"), read_bytes(kBuildDir / "test-demo" / "hills.prc"));
}

TEST_F(Journey, InstalledProgramFindsItsDataFromAnyDirectory) {
    const fs::path prefix = ws.out("prefix");
    const Outcome install = run_shell("cmake --install '" + kBuildDir.string() + "' --prefix '" +
                                          prefix.string() + "' >/dev/null",
                                      ws.out("install.txt"));
    ASSERT_EQ(install.status, 0) << install.errors;
    const fs::path installed = prefix / "bin" / "vgapal";
    const fs::path elsewhere = ws.out("elsewhere");
    fs::create_directories(elsewhere);

    const Outcome started = ws.run_in(elsewhere, installed, ws.dump("title") + " Esc", "");
    ASSERT_EQ(started.status, 0) << started.errors;
    const Bytes title = ws.dumped("title");
    ASSERT_EQ(title.size(), kGraphicsDump);
    EXPECT_EQ(tail(title, kPaletteTail),
              tail(read_bytes(kBuildDir / "data/plumek.qz"), kPaletteTail));
    EXPECT_TRUE(menu_outline_is(title, 0, 3));

    if (fs::exists("/usr/bin/man")) {
        const Outcome man =
            run_shell("man -P cat -l '" + (prefix / "share/man/man1/vgapal.1").string() + "' >'" +
                          ws.out("man.txt").string() + "'",
                      ws.out("man-errors.txt"));
        EXPECT_EQ(man.status, 0) << man.errors;
        EXPECT_NE(read_text(ws.out("man.txt")).find("vgapal"), std::string::npos);
    }

    // With the title file gone from the data folder and none in the start directory, the program
    // ends with a message and creates nothing.
    if (fs::exists(fs::path(VGAPAL_DATA_DIR) / "plumek.qz")) {
        GTEST_SKIP() << "a title file is installed in " << VGAPAL_DATA_DIR;
    }
    fs::remove(prefix / "share" / "vgapal" / "plumek.qz");
    const Outcome missing = ws.run_in(elsewhere, installed, "Esc", "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("plumek.qz"), std::string::npos) << missing.errors;
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// Ctrl+Z and Ctrl+Y as key scripts write them.
const std::string kUndo = "key:26 ";
const std::string kRedo = "key:25 ";

// The editor on HILLS.PRC with its description file in place, so it opens at once.
std::string editor_with(const Workspace& ws, const std::string& keys) {
    fs::copy_file(ws.file("starter.cdt"), ws.file("hills.cdt"),
                  fs::copy_options::overwrite_existing);
    return kPaletteTask + keys;
}

TEST_F(Journey, UndoAndRedoWalkThroughEveryPaletteChange) {
    const std::string script = editor_with(
        ws, ws.dump("read") + " R R R " + ws.dump("raised") + " " + kUndo + kUndo + kUndo +
                ws.dump("undone") + " " + kUndo + ws.dump("nothing-left") + " " + kRedo + kRedo +
                kRedo + ws.dump("redone") + " " + kRedo + ws.dump("nothing-to-redo") +
                // F7 and a range operation are steps too; a new change drops the redo steps.
                " Right C Down Enter F7 " + ws.dump("restored") + " " + kUndo +
                ws.dump("before-restore") + " " + kUndo + ws.dump("before-copy") + " G " + kRedo +
                ws.dump("after-g") + " Esc \"n\" Enter Esc");
    const Outcome outcome = ws.run(script);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;

    const Bytes read = ws.dumped("read");
    ASSERT_EQ(read.size(), kGraphicsDump);
    EXPECT_EQ(tail(read, kPaletteTail), tail(ws.bytes("hills.prc"), kPaletteTail));
    EXPECT_NE(ws.dumped("raised"), read);
    EXPECT_EQ(ws.dumped("undone"), read);  // screen and registers byte for byte
    EXPECT_EQ(ws.dumped("nothing-left"), read);
    EXPECT_EQ(ws.dumped("redone"), ws.dumped("raised"));
    EXPECT_EQ(ws.dumped("nothing-to-redo"), ws.dumped("raised"));

    EXPECT_EQ(tail(ws.dumped("restored"), kPaletteTail), tail(read, kPaletteTail));
    // Undoing F7 brings back the raised red and the copied entry 17.
    Bytes copied = tail(ws.dumped("raised"), kPaletteTail);
    std::copy(copied.begin() + 3, copied.begin() + 6, copied.begin() + 3 * 17);
    EXPECT_EQ(tail(ws.dumped("before-restore"), kPaletteTail), copied);
    EXPECT_EQ(tail(ws.dumped("before-copy"), kPaletteTail),
              tail(ws.dumped("raised"), kPaletteTail));
    Bytes green = tail(ws.dumped("raised"), kPaletteTail);
    green[3 * 17 + 1] = static_cast<std::uint8_t>((green[3 * 17 + 1] + 1) % 64);
    EXPECT_EQ(tail(ws.dumped("after-g"), kPaletteTail), green);  // the redo did nothing
    EXPECT_EQ(ws.bytes("hills.prc"), read_bytes(kBuildDir / "test-demo" / "hills.prc"));
}

TEST_F(Journey, CtrlZInTheDescriptionEditorRestoresTheTextOfIns) {
    const Outcome outcome =
        ws.run(editor_with(ws, "Ins \"Changed\" " + kUndo + "\"X\" Enter " +
                                   "Right Ins \"Kept\" Esc Esc \"n\" Enter Esc"));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::vector<std::string> starter = crlf_lines(read_text(ws.file("starter.cdt")));
    const std::vector<std::string> written = crlf_lines(read_text(ws.file("hills.cdt")));
    ASSERT_EQ(written.size(), 256u);
    // Ctrl+Z put the text back and left the position after "Changed": X lands in column 8.
    std::string first = (starter[0] + std::string(40, ' ')).substr(0, 40);
    first[7] = 'X';
    first.erase(first.find_last_not_of(' ') + 1);
    EXPECT_EQ(written[0], first);
    // Esc still stores, as Enter does.
    std::string second = (starter[1] + std::string(40, ' ')).substr(0, 40).replace(0, 4, "Kept");
    second.erase(second.find_last_not_of(' ') + 1);
    EXPECT_EQ(written[1], second);
}

TEST_F(Journey, TheMouseDoesWhatItsKeysDo) {
    struct Case {
        const char* name;
        std::string mouse;
        std::string keys;
    };
    // Grid cell (column 5, row 3) spans x 37..43, y 23..29; the level lines r, g, b are text rows
    // 16..18 (y 120..143). HILLS.PRC is entry 3 of the selector: text row 5, columns 3..21, which
    // the text-mode picture shows at y 64..79, x 16..167.
    const Case cases[] = {
        {"grid click", editor_with(ws, "click:40,26 "),
         editor_with(ws, "Right Right Right Right Right Down Down Down ")},
        {"click back", editor_with(ws, "Right Down click:3,3 "),
         editor_with(ws, "Right Down Left Up ")},
        {"wheel up on r", editor_with(ws, "wheel:3@20,124 "), editor_with(ws, "R R R ")},
        {"wheel down on b", editor_with(ws, "wheel:-2@50,140 "), editor_with(ws, "b b ")},
        {"off the grid and panel", editor_with(ws, "R click:200,60 wheel:1@200,60 click:40,150 "),
         editor_with(ws, "R ")},
        {"file list click", "Enter click:20,72 ", "Enter Down Down Down "},
        {"file list double click", "Enter dclick:100,70 ", "Enter Down Down Down Enter "},
        {"file list back up", "Enter Down Down Down Down click:30,20 ",
         "Enter Down Down Down Down Up Up Up Up "},
        {"menu click", "click:250,145 ", "Down Down Enter "},
        {"menu outside the items", "click:100,145 click:250,100 Down ", "Down "},
    };
    for (const Case& c : cases) {
        const Outcome by_mouse = ws.run(c.mouse + ws.dump("mouse") + " key:0");
        ASSERT_EQ(by_mouse.status, 3) << c.name << "\n" << by_mouse.errors;
        const Outcome by_keys = ws.run(c.keys + ws.dump("keys") + " key:0");
        ASSERT_EQ(by_keys.status, 3) << c.name << "\n" << by_keys.errors;
        EXPECT_EQ(ws.dumped("mouse"), ws.dumped("keys")) << c.name;
        fs::remove(ws.out("mouse"));
        fs::remove(ws.out("keys"));
    }
}

TEST_F(Journey, NoticesTellWhatWasWrittenAndQuietSilencesThem) {
    const fs::path printer = ws.out("printer.txt");
    const std::string save = editor_with(ws, "R F6 Esc \"y\" Enter ");
    const Outcome saved =
        ws.run(save + kImportHills + kExportHills + "Esc", "--printer '" + printer.string() + "'");
    ASSERT_EQ(saved.status, 0) << saved.errors;
    EXPECT_NE(saved.errors.find("vgapal: Printout: " + printer.string() + "\n"), std::string::npos)
        << saved.errors;
    EXPECT_NE(saved.errors.find("vgapal: Saved C:\\HILLS.PRC\n"), std::string::npos)
        << saved.errors;
    EXPECT_NE(saved.errors.find("vgapal: Wrote C:\\HILLS.DZV (replaced the old file)\n"),
              std::string::npos)
        << saved.errors;
    EXPECT_NE(saved.errors.find("vgapal: Wrote C:\\HILLS.PCX (replaced the old file)\n"),
              std::string::npos)
        << saved.errors;

    fs::remove(ws.file("hills.pcx"));
    const Outcome fresh = ws.run(kExportHills + "Esc");
    ASSERT_EQ(fresh.status, 0) << fresh.errors;
    EXPECT_NE(fresh.errors.find("vgapal: Wrote C:\\HILLS.PCX\n"), std::string::npos)
        << fresh.errors;

    const Outcome quiet =
        ws.run(save + kExportHills + "Esc", "--quiet --printer '" + printer.string() + "'");
    ASSERT_EQ(quiet.status, 0) << quiet.errors;
    EXPECT_EQ(quiet.errors, "");
}

// A modder's journey in the editor: the demo background in the strip, a click on a sky pixel of it
// picks that entry as the arrows would, a GIMP palette dropped on the editor becomes the palette
// (Ctrl+Z takes it back, Ctrl+Y brings it again) and is saved, its descriptions kept; window:
// pictures the window with the information line.
TEST_F(Journey, PickAColourFromTheStripAndDropAPaletteOnTheEditor) {
    const std::string strip = "F3 " + kPickFourth;  // HILLS.DZV, the fourth entry of the list
    const Outcome picked = ws.run(editor_with(
        ws, strip + ws.dump("strip") + " click:60,150 " + ws.dump("picked") + " key:0"));
    ASSERT_EQ(picked.status, 3) << picked.errors;
    const int sky = pixel(ws.dumped("strip"), 60, 150);
    ASSERT_NE(sky, 0);
    std::string arrows;
    for (int i = 0; i < sky % 16; ++i) arrows += "Right ";
    for (int i = 0; i < sky / 16; ++i) arrows += "Down ";
    const Outcome walked = ws.run(editor_with(ws, strip + arrows + ws.dump("walked") + " key:0"));
    ASSERT_EQ(walked.status, 3) << walked.errors;
    EXPECT_EQ(ws.dumped("picked"), ws.dumped("walked"));

    // A GIMP palette of other colours in the demo's folder MORE: entry k is (4k, 255 - 4k, 128).
    std::vector<interchange::Rgb8> colours;
    for (int k = 0; k < 64; ++k) {
        colours.push_back(
            {static_cast<std::uint8_t>(4 * k), static_cast<std::uint8_t>(255 - 4 * k), 128});
    }
    std::ofstream(ws.file("more/other.gpl")) << testing_support::gimp_palette(colours, "other");
    const Bytes old_palette = tail(ws.bytes("hills.prc"), kPaletteTail);
    const Bytes descriptions = ws.bytes("starter.cdt");
    const Outcome dropped =
        ws.run(editor_with(ws, ws.dump("before") + " drop:more/other.gpl " + ws.dump("dropped") +
                                   " " + kUndo + ws.dump("undone") + " " + kRedo + " window:" +
                                   ws.out("window.png").string() + " Esc \"y\" Enter Esc"));
    ASSERT_EQ(dropped.status, 0) << dropped.errors;
    // 4k and 128 are no levels the export's widening gives, nor is 3 (of 255 - 4k): 128 levels
    // lost their low bits in 6 bits, which the notice says.
    EXPECT_NE(dropped.errors.find(
                  "vgapal: Loaded C:\\MORE\\OTHER.GPL (128 levels lost their low bits)\n"),
              std::string::npos)
        << dropped.errors;
    EXPECT_EQ(tail(ws.dumped("undone"), 768), tail(ws.dumped("before"), 768));
    EXPECT_NE(tail(ws.dumped("dropped"), 768), tail(ws.dumped("before"), 768));
    const Bytes saved = tail(ws.bytes("hills.prc"), kPaletteTail);
    for (int k = 0; k < 256; ++k) {
        const auto at = static_cast<std::size_t>(3 * k);
        const Bytes entry(saved.begin() + static_cast<std::ptrdiff_t>(at),
                          saved.begin() + static_cast<std::ptrdiff_t>(at) + 3);
        const Bytes expected =
            k < 64 ? Bytes{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(63 - k), 32}
                   : Bytes(old_palette.begin() + static_cast<std::ptrdiff_t>(at),
                           old_palette.begin() + static_cast<std::ptrdiff_t>(at) + 3);
        ASSERT_EQ(entry, expected) << "entry " << k;
    }
    EXPECT_EQ(ws.bytes("hills.cdt"), descriptions);
    // The window's picture: the default window, 1280 x 980.
    const interchange::PngInfo window =
        interchange::read_png_info(read_bytes(ws.out("window.png")));
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 980);
}

// Without a display the program's own message comes first: nothing is printed before it, also
// where a Wayland or X display is named that cannot be reached. (What the display libraries keep
// when they fail is theirs: no leak check in a sanitizer build.)
TEST_F(Journey, WithoutADisplayTheProgramSpeaksFirst) {
    for (const std::string environment :
         {"-u DISPLAY -u WAYLAND_DISPLAY", "-u DISPLAY WAYLAND_DISPLAY=wayland-9",
          "-u WAYLAND_DISPLAY DISPLAY=:97"}) {
        const Outcome outcome =
            run_shell("cd '" + ws.drive().string() + "' && env -u XDG_RUNTIME_DIR " + environment +
                          " ASAN_OPTIONS=detect_leaks=0 '" + kBinary.string() + "' --root '" +
                          ws.drive().string() + "'",
                      ws.out("stderr.txt"));
        EXPECT_EQ(outcome.status, 1) << environment;
        EXPECT_EQ(outcome.errors.rfind("vgapal: no display to open a window on (", 0), 0u)
            << environment << ": " << outcome.errors;
        EXPECT_NE(outcome.errors.find("--headless"), std::string::npos) << environment;
    }
}

}  // namespace
