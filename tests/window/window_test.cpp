// The real program in a window on a virtual X display without a window manager (Xvfb), driven by
// xdotool and photographed with ImageMagick's import: the notice after saving, full screen and
// back, the window at the sizes users run it at, the colour picker and the information line, and
// whole-number scaling. Each screenshot is compared with the headless program's picture of the
// same window (window:WxH:FILE.png), or with its snapshot scaled up block by block.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/notice_image.hpp"
#include "tests/support/gimp_palette.hpp"
#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kBuildDir = VGAPAL_BINARY_DIR;
const fs::path kBinary = kBuildDir / "vgapal";
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

struct Screen {
    int width = kScreenWidth;
    int height = kScreenHeight;
};

bool have_tool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An RGB picture read from a binary PPM.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const {
        return rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x);
    }
};

Picture read_ppm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    Picture p;
    in >> magic >> p.width >> p.height >> max;
    in.get();
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
    if (magic != "P6" || max != 255 || !in) return {};
    return p;
}

// Whether `shot` holds `frame` with its top-left corner at (x, y), every frame pixel an
// fx x fy block of one colour, each channel within `levels` of the frame's.
bool shows_scaled(const Picture& shot, const Picture& frame, int x, int y, int fx, int fy,
                  int levels = 0) {
    if (x < 0 || y < 0 || x + frame.width * fx > shot.width || y + frame.height * fy > shot.height)
        return false;
    for (int sy = 0; sy < frame.height * fy; ++sy) {
        for (int sx = 0; sx < frame.width * fx; ++sx) {
            const std::uint8_t* want = frame.at(sx / fx, sy / fy);
            const std::uint8_t* got = shot.at(x + sx, y + sy);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(want[c] - got[c]) > levels) return false;
            }
        }
    }
    return true;
}

struct Placement {
    int x = 0, y = 0, fx = 0, fy = 0;
};

// Where the frame shows, scaled by whole numbers (1..6 each way) and centred in the area
// (left, top, width, height); nothing when it shows at no whole-number scale. A window manager's
// frame can make the reported place of a window differ a little from its inside, so places up to
// kSlack pixels away count too.
constexpr int kSlack = 48;

// Where `shot` holds `frame` scaled by fx x fy, its top-left corner within kSlack of (x, y). A
// frame of no pixels shows nowhere.
std::optional<Placement> find_near(const Picture& shot, const Picture& frame, int x, int y, int fx,
                                   int fy, int levels = 0) {
    if (frame.width == 0 || frame.height == 0) return std::nullopt;
    for (int dy = -kSlack; dy <= kSlack; ++dy) {
        for (int dx = -kSlack; dx <= kSlack; ++dx) {
            if (shows_scaled(shot, frame, x + dx, y + dy, fx, fy, levels))
                return Placement{x + dx, y + dy, fx, fy};
        }
    }
    return std::nullopt;
}

std::optional<Placement> find_scaled(const Picture& shot, const Picture& frame, int left, int top,
                                     int width, int height) {
    for (int fx = 1; fx <= 6; ++fx) {
        for (int fy = 1; fy <= 6; ++fy) {
            const int x = left + (width - frame.width * fx) / 2;
            const int y = top + (height - frame.height * fy) / 2;
            if (const auto found = find_near(shot, frame, x, y, fx, fy)) return found;
        }
    }
    return std::nullopt;
}

// The first `rows` rows of `picture`.
Picture top_rows(const Picture& picture, int rows) {
    Picture top = picture;
    top.height = std::min(rows, picture.height);
    top.rgb.resize(static_cast<std::size_t>(top.width) * top.height * 3);
    return top;
}

// Where `shot` holds all of `window` pixel for pixel (each channel within `levels`), its top-left
// corner within kSlack of (x, y).
std::optional<Placement> find_window(const Picture& shot, const Picture& window, int x, int y,
                                     int levels = 0) {
    return find_near(shot, window, x, y, 1, 1, levels);
}

// Whether `image` appears somewhere in `shot` pixel for pixel.
bool contains(const Picture& shot, const platform::Frame& image) {
    for (int y = 0; y + image.height <= shot.height; ++y) {
        for (int x = 0; x + image.width <= shot.width; ++x) {
            bool same = true;
            for (int iy = 0; same && iy < image.height; ++iy) {
                const std::uint8_t* row =
                    image.rgb.data() + 3 * static_cast<std::size_t>(iy) * image.width;
                same = std::equal(row, row + 3 * image.width, shot.at(x, y + iy));
            }
            if (same) return true;
        }
    }
    return false;
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// xdotool getwindowgeometry --shell output.
Geometry read_geometry(const fs::path& path) {
    std::istringstream in(read_text(path));
    Geometry g;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

// A copy of the demo workspace with the description file in place, so the editor opens at once.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kBinary)) GTEST_SKIP() << "no program at " << kBinary;
        for (const char* tool : {"xvfb-run", "xdotool", "import", "convert"}) {
            if (!have_tool(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        fs::copy(kBuildDir / "test-demo", drive_, fs::copy_options::recursive);
        fs::remove(drive_ / ".stamp");
        fs::copy_file(drive_ / "starter.cdt", drive_ / "hills.cdt",
                      fs::copy_options::overwrite_existing);
    }

    fs::path out(const std::string& name) const { return base_ / name; }

    // `steps` run as shell lines under a fresh virtual display once the window is up; `$wid` is
    // the window, `shot NAME` saves a screenshot, `geometry NAME` the window's place and
    // `title_is PATTERN` waits (10 s at most) until the window's title matches the pattern. The
    // display has no window manager unless one is named. The screenshots, places and notes of an
    // earlier run go first, so that a run that fails leaves none of them to be read.
    int run_window(const std::string& options, const std::string& steps,
                   const std::string& window_manager = "", Screen screen = {},
                   const std::string& environment = "") const {
        std::vector<fs::path> earlier;
        for (const auto& entry : fs::directory_iterator(base_)) {
            const fs::path extension = entry.path().extension();
            if (extension == ".ppm" || extension == ".txt") earlier.push_back(entry.path());
        }
        for (const fs::path& file : earlier) fs::remove(file);
        const fs::path script = out("steps.sh");
        std::ofstream(script) << (window_manager.empty() ? "" : window_manager + " & sleep 1\n")
                              << "shot() { import -window root -depth 8 '" << base_.string()
                              << "'/$1.ppm; }\n"
                              << "geometry() { xdotool getwindowgeometry --shell $wid > '"
                              << base_.string() << "'/$1.txt; }\n"
                              << "title_is() { timeout 10 xdotool search --sync --name \"$1\" "
                                 ">/dev/null; }\n"
                              << "cd '" << drive_.string() << "'\n"
                              << "HOME='" << base_.string() << "' TMPDIR='" << base_.string()
                              << "' XDG_RUNTIME_DIR='" << base_.string() << "' " << environment
                              << " '" << kBinary.string() << "' --root '" << drive_.string() << "' "
                              << options << " 2>'" << out("stderr.txt").string() << "' &\n"
                              << "pid=$!\n"
                              << "wid=$(xdotool search --sync --onlyvisible --name '^vgapal')\n"
                              << "sleep 0.5\n"
                              << "xdotool windowfocus --sync $wid\n"
                              << steps
                              << "\n"
                              // Closing the editor's window would only bring its save question.
                              << "kill -KILL $pid 2>/dev/null; wait $pid\n";
        // -a takes the first free display from -n on; starting from one of our own makes two
        // tests starting at once unlikely to race for the same display.
        const std::string first_display = std::to_string(100 + ::getpid() % 800);
        // The window manager, the X tools and the program keep their caches, settings and data
        // in the test's folder, never in the user's home.
        const std::string home =
            "env -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + base_.string() +
            "' ";
        const std::string command = home + "timeout 60 xvfb-run -a -n " + first_display +
                                    " -s '-screen 0 " + std::to_string(screen.width) + "x" +
                                    std::to_string(screen.height) + "x24' sh '" + script.string() +
                                    "' >'" + out("xvfb.txt").string() + "' 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    // Where screenshot `shot` shows `frame` in the window whose place was saved as "window".
    std::optional<Placement> find_in_window(const std::string& shot, const Picture& frame) const {
        const Geometry g = read_geometry(out("window.txt"));
        return find_scaled(read_ppm(out(shot + ".ppm")), frame, g.x, g.y, g.width, g.height);
    }

    // Whether screenshot `shot` shows `window` in the window whose place was saved as `geometry`.
    bool shows_window(const std::string& shot, const std::string& geometry,
                      const Picture& window) const {
        const Geometry g = read_geometry(out(geometry + ".txt"));
        return find_window(read_ppm(out(shot + ".ppm")), window, g.x, g.y).has_value();
    }
    // Whether it shows the headless program's picture of a window of that size after `keys`.
    bool shows_window_after(const std::string& shot, const std::string& geometry,
                            const std::string& keys) const {
        const Geometry g = read_geometry(out(geometry + ".txt"));
        return shows_window(shot, geometry, window_picture(keys, g.width, g.height));
    }

    void expect_full_screen_and_back(const std::string& window_manager) const;

    // The PNG picture `png` as an RGB picture, through ImageMagick; empty when it cannot be read.
    Picture read_png(const fs::path& png) const {
        const fs::path ppm = out("picture.ppm");
        fs::remove(ppm);
        const std::string command =
            "convert '" + png.string() + "' '" + ppm.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return {};
        return read_ppm(ppm);
    }

    // The picture that the headless program's token `token` (snap: or window:WxH:, the file
    // left out) takes after `keys`. A run that fails, or leaves no picture, fails the test and
    // gives an empty picture: never one of an earlier run.
    Picture headless_picture(const std::string& keys, const std::string& token) const {
        const fs::path png = out("headless.png");
        fs::remove(png);
        std::ofstream(out("keys.txt")) << keys << " " << token << png.string() << " key:0\n";
        const std::string command = "cd '" + drive_.string() + "' && '" + kBinary.string() +
                                    "' --root '" + drive_.string() +
                                    "' --quiet --headless --keys '" + out("keys.txt").string() +
                                    "' >'" + out("headless.txt").string() + "' 2>&1";
        const int raw = std::system(command.c_str());
        // The picture is taken at the wait after `keys`, key:0 ends that wait, and then the keys
        // run out: status 3.
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 3) {
            ADD_FAILURE() << "the headless run of \"" << keys << " " << token << "\" failed\n"
                          << read_text(out("headless.txt"));
            return {};
        }
        const Picture picture = read_png(png);
        if (picture.width == 0) {
            ADD_FAILURE() << "the headless run of \"" << keys << " " << token
                          << "\" left no picture";
        }
        return picture;
    }
    // Its snapshot of the emulated screen after `keys`.
    Picture snapshot(const std::string& keys) const { return headless_picture(keys, "snap:"); }
    // Its picture of a `width` x `height` window after `keys`.
    Picture window_picture(const std::string& keys, int width, int height) const {
        return headless_picture(
            keys, "window:" + std::to_string(width) + "x" + std::to_string(height) + ":");
    }

    // Shell lines that drop `file` (relative to the drive) on the window: the preloaded shim
    // pushes it into SDL's queue at the next poll, which a movement of the mouse brings about.
    std::string drop(const std::string& file) const {
        return "printf '%s' '" + (drive_ / file).string() + "' > '" + out("drop.tmp").string() +
               "'; mv '" + out("drop.tmp").string() + "' '" + out("drop").string() +
               "'; xdotool mousemove --window $wid 7 7 mousemove --window $wid 9 9; sleep 0.5";
    }
    // The environment of a program that takes such drops.
    std::string drops() const {
        std::string sanitizer =
            std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
        // A sanitized program would refuse a library that comes before its run time.
        sanitizer += (sanitizer.empty() ? "" : ":") + std::string("verify_asan_link_order=0");
        return std::string("LD_PRELOAD='") + VGAPAL_WINDOW_SHIM + "' VGAPAL_TEST_DROP='" +
               out("drop").string() + "' ASAN_OPTIONS='" + sanitizer + "'";
    }

    testing_support::TempDirectory temp_{"vgapal-window"};
    fs::path base_ = temp_.path();
    fs::path drive_ = base_ / "drive";
};

TEST_F(WindowTest, SavedNoticeShowsOnTheInformationLineAndGoesAway) {
    const std::string title = "xdotool getwindowname $wid >> '" + out("titles.txt").string() + "'";
    run_window("", title + "; xdotool key Return; sleep 0.5; xdotool key Down Down Down Return\n" +
                       "sleep 0.5; " + title + "; xdotool key R; sleep 0.3; " + title +
                       "; xdotool key ctrl+z; sleep 0.3; " + title +
                       "; xdotool key ctrl+y; sleep 0.3; " + title +
                       "; xdotool key ctrl+z; sleep 0.3; " + title +
                       "; xdotool key ctrl+shift+z; sleep 0.3; " + title + "\n" +
                       "xdotool key Escape y Return; sleep 0.7; shot notice; " + title +
                       "; sleep 2.5; shot later; geometry window");
    // The title names the palette, with a * while it differs from the file: R, then Ctrl+Z,
    // Ctrl+Y, Ctrl+Z and Ctrl+Shift+Z, then the save.
    EXPECT_EQ(read_text(out("titles.txt")),
              "vgapal\nvgapal - HILLS.PRC\nvgapal - HILLS.PRC *\nvgapal - HILLS.PRC\n"
              "vgapal - HILLS.PRC *\nvgapal - HILLS.PRC\nvgapal - HILLS.PRC *\nvgapal\n");
    const Picture notice = read_ppm(out("notice.ppm"));
    const Picture later = read_ppm(out("later.ppm"));
    ASSERT_EQ(notice.width, kScreenWidth) << read_text(out("xvfb.txt"));
    ASSERT_EQ(later.width, kScreenWidth);

    // The notice as the window draws it, in the selector's frame colours and the program's own
    // font, at the end of the information line (at its scale: 1 in this 1280 x 980 window).
    const platform::Frame box = platform::notice_image("Saved C:\\HILLS.PRC", 200);
    EXPECT_TRUE(contains(notice, box));
    EXPECT_FALSE(contains(later, box));

    // It covers nothing of the picture: that is the headless program's, under the notice and
    // once the notice has gone.
    const Geometry g = read_geometry(out("window.txt"));
    const Picture window = window_picture("", g.width, g.height);
    EXPECT_TRUE(find_window(notice, top_rows(window, g.width * 3 / 4), g.x, g.y));
    EXPECT_TRUE(shows_window_after("later", "window", ""));
}

// Without a window manager the window moves itself over the display; with one (openbox) the
// desktop's full screen is asked for. Both fill the screen and come back.
TEST_F(WindowTest, AltEnterFillsTheScreenAndComesBackWithAndWithoutAWindowManager) {
    for (const std::string window_manager : {"", "openbox"}) {
        if (!window_manager.empty() && !have_tool(window_manager)) continue;
        SCOPED_TRACE(window_manager.empty() ? "no window manager" : window_manager);
        expect_full_screen_and_back(window_manager);
    }
}

void WindowTest::expect_full_screen_and_back(const std::string& window_manager) const {
    run_window("",
               "shot before; geometry before\n"
               "xdotool key alt+Return; sleep 1; shot full; geometry full\n"
               "xdotool key alt+Return; sleep 1; shot after; geometry after",
               window_manager);
    const Geometry before = read_geometry(out("before.txt"));
    const Geometry full = read_geometry(out("full.txt"));
    const Geometry after = read_geometry(out("after.txt"));
    EXPECT_EQ(full.width, kScreenWidth);
    EXPECT_EQ(full.height, kScreenHeight);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);

    // The whole title screen every time, in the window's 4:3 place with the line under it.
    const Picture windowed = window_picture("", before.width, before.height);
    const Picture fullscreen = window_picture("", kScreenWidth, kScreenHeight);
    const auto shown_before =
        find_window(read_ppm(out("before.ppm")), windowed, before.x, before.y);
    const auto shown_full = find_window(read_ppm(out("full.ppm")), fullscreen, 0, 0);
    const auto shown_after = find_window(read_ppm(out("after.ppm")), windowed, after.x, after.y);
    ASSERT_TRUE(shown_before) << read_text(out("xvfb.txt"));
    ASSERT_TRUE(shown_full);
    ASSERT_TRUE(shown_after);
    EXPECT_EQ(shown_after->x, shown_before->x);
    EXPECT_EQ(shown_after->y, shown_before->y);
}

// At the window sizes users run the program at, and in full screen on a wide display, the window
// shows the 4:3 picture the sharp scaling makes (every emulated pixel the same size to within one
// screen pixel) with the information line under it, for the editor and for the text screen.
TEST_F(WindowTest, EverySizeShowsTheSharpFourByThreePicture) {
    const Screen wide{1920, 1080};
    const std::string editor = "Enter Down Down Down Enter";
    std::string steps =
        "xdotool key Return; sleep 0.5; shot selector; geometry selector\n"
        "xdotool key Down Down Down Return; sleep 0.5\n";
    const std::pair<int, int> sizes[] = {{960, 720}, {1280, 960}, {1366, 768}};
    for (const auto& [w, h] : sizes) {
        const std::string name = std::to_string(w) + "x" + std::to_string(h);
        steps += "xdotool windowsize $wid " + std::to_string(w) + " " + std::to_string(h) +
                 "; sleep 0.7; shot " + name + "; geometry " + name + "\n";
    }
    steps += "xdotool key alt+Return; sleep 1; shot full; geometry full\n";
    run_window("", steps, "", wide);

    // The default window on a display that has room for it: four times 320 x 240 and the line.
    const Geometry first = read_geometry(out("selector.txt"));
    EXPECT_EQ(first.width, 1280) << read_text(out("xvfb.txt"));
    EXPECT_EQ(first.height, 980);
    EXPECT_TRUE(shows_window_after("selector", "selector", "Enter"));
    for (const auto& [w, h] : sizes) {
        const std::string name = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(name);
        const Geometry g = read_geometry(out(name + ".txt"));
        EXPECT_EQ(g.width, w);
        EXPECT_EQ(g.height, h);
        EXPECT_TRUE(shows_window_after(name, name, editor));
    }
    const Geometry full = read_geometry(out("full.txt"));
    EXPECT_EQ(full.width, wide.width);
    EXPECT_EQ(full.height, wide.height);
    EXPECT_TRUE(shows_window_after("full", "full", editor));
}

// With a renderer that has render targets (OpenGL: here Mesa's, on the virtual display) the
// window scales on the graphics card, by whole numbers with nearest filtering and then linearly to
// the 4:3 area: the picture is the program's own sharp scaling within one level per channel, at
// the default size and at sizes the whole numbers do not fill. Where a renderer has no render
// targets, the program's scaling fills a texture: the same picture exactly. The window says how
// it drew in the file VGAPAL_WINDOW_COUNTERS names when it closes.
TEST_F(WindowTest, ARenderersPictureIsTheProgramsSharpScaling) {
    const struct {
        std::string environment;
        std::string drawing;
        int levels;
    } ways[] = {
        {"SDL_RENDER_DRIVER=opengl", "targets", 1},
        {"SDL_RENDER_DRIVER=opengl VGAPAL_NO_RENDER_TARGETS=1", "streaming", 0},
        {"VGAPAL_NO_RENDER_TARGETS=1", "streaming", 0},  // SDL's own software renderer
    };
    const std::string editor = "Enter Down Down Down Enter Right Right Down";
    const std::pair<int, int> sizes[] = {{1280, 980}, {1366, 768}, {1000, 750}};
    std::string steps =
        "xdotool key Return; sleep 0.5; xdotool key Down Down Down Return; sleep "
        "0.5; xdotool key Right Right Down; sleep 0.5\n";
    for (const auto& [w, h] : sizes) {
        const std::string name = std::to_string(w) + "x" + std::to_string(h);
        steps += "xdotool windowsize $wid " + std::to_string(w) + " " + std::to_string(h) +
                 "; sleep 0.7; shot " + name + "; geometry " + name + "\n";
    }
    // Out of the editor without saving, and out of the program, so that it writes its counters.
    steps +=
        "xdotool key Escape; sleep 0.3; xdotool type n; sleep 0.3; xdotool key Return; "
        "sleep 0.3; xdotool key Escape; sleep 1";
    for (const auto& way : ways) {
        SCOPED_TRACE(way.environment);
        fs::remove(out("counters.txt"));
        run_window(
            "", steps, "", {1920, 1080},
            way.environment + " VGAPAL_WINDOW_COUNTERS='" + out("counters.txt").string() + "'");
        EXPECT_NE(read_text(out("counters.txt")).find("drawing " + way.drawing + "\n"),
                  std::string::npos)
            << read_text(out("counters.txt")) << read_text(out("stderr.txt"));
        for (const auto& [w, h] : sizes) {
            const std::string name = std::to_string(w) + "x" + std::to_string(h);
            SCOPED_TRACE(name);
            const Geometry g = read_geometry(out(name + ".txt"));
            ASSERT_EQ(g.width, w) << read_text(out("xvfb.txt"));
            EXPECT_TRUE(find_window(read_ppm(out(name + ".ppm")), window_picture(editor, w, h), g.x,
                                    g.y, way.levels));
        }
    }
}

// The window opens at four times 320 x 240 with the line under it, or at the largest whole scale
// the display has room for with the window manager's decorations.
TEST_F(WindowTest, TheWindowStartsAsLargeAsTheDisplayHasRoomFor) {
    const struct {
        Screen screen;
        std::string window_manager;
        int width, height;
    } cases[] = {
        {{1280, 1024}, "", 1280, 980},
        {{1366, 768}, "", 960, 740},
        {{1366, 768}, "openbox", 960, 740},
        {{800, 600}, "", 640, 500},
    };
    for (const auto& c : cases) {
        if (!c.window_manager.empty() && !have_tool(c.window_manager)) continue;
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + " " +
                     c.window_manager);
        run_window("", "geometry window", c.window_manager, c.screen);
        const Geometry g = read_geometry(out("window.txt"));
        EXPECT_EQ(g.width, c.width) << read_text(out("xvfb.txt"));
        EXPECT_EQ(g.height, c.height);
    }
}

TEST_F(WindowTest, IntegerScaleGivesEveryPixelTheSameSize) {
    // The text-mode file selector (640 x 400) in the 960 x 720 window: filled, its pixels are 1
    // or 2 screen pixels wide; with --integer-scale every one is 1 x 1, letterboxed.
    const std::string steps = "xdotool key Return; sleep 0.7; shot selector; geometry window";
    const Picture selector = snapshot("Enter");
    ASSERT_EQ(selector.width, 640);

    run_window("--integer-scale --scale 3", steps);
    const auto integer = find_in_window("selector", selector);
    ASSERT_TRUE(integer) << read_text(out("xvfb.txt"));
    EXPECT_EQ(integer->fx, 1);
    EXPECT_EQ(integer->fy, 1);

    run_window("--scale 3", steps);
    EXPECT_FALSE(find_in_window("selector", selector));

    // Where the display has room for the default window, the text screen is twice its size.
    run_window("--integer-scale", steps, "", {1920, 1080});
    const auto twice = find_in_window("selector", selector);
    ASSERT_TRUE(twice) << read_text(out("xvfb.txt"));
    EXPECT_EQ(twice->fx, 2);
    EXPECT_EQ(twice->fy, 2);
}

// F12 saves the screen as the program drew it and, beside it, the window as it shows it.
TEST_F(WindowTest, F12SavesTheScreenAndBesideItTheWindow) {
    run_window("", "xdotool key Return; sleep 0.5; xdotool key F12; sleep 0.5; geometry window");
    const fs::path folder = base_ / ".local" / "share" / "vgapal" / "screenshots";
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(folder)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 2u) << read_text(out("xvfb.txt"));
    const bool first_is_window = saved[0].string().ends_with("-window.png");
    const fs::path window = saved[first_is_window ? 0 : 1];
    const fs::path raw = saved[first_is_window ? 1 : 0];
    EXPECT_EQ(window.filename().string(), raw.stem().string() + "-window.png");
    const Picture screen = read_png(raw);
    EXPECT_EQ(screen.width, 640);  // the file selector's text screen
    EXPECT_EQ(screen.height, 400);
    const Geometry g = read_geometry(out("window.txt"));
    const Picture shown = read_png(window);
    const Picture expected = window_picture("Enter", g.width, g.height);
    EXPECT_EQ(shown.width, g.width);
    EXPECT_EQ(shown.height, g.height);
    EXPECT_TRUE(shown.rgb == expected.rgb);
}

TEST_F(WindowTest, TheMouseHitsThePixelsItPointsAt) {
    // At scale 3 the window is 960 x 740: the editor 960 x 720 from the top, 3 screen pixels an
    // emulated column and 3.6 a row. Grid cell (column 5, row 3), whose swatch is x 38..43,
    // y 24..29, and the r line of the info panel, text row 16 (y 120..127).
    run_window("--scale 3",
               "xdotool key Return; sleep 0.5; xdotool key Down Down Down Return; sleep 0.5\n"
               "xdotool mousemove --window $wid 121 95 click 1; sleep 0.3\n"
               "xdotool mousemove --window $wid 60 446 click 4 click 4; sleep 0.5\n"
               "shot editor; geometry window");
    EXPECT_TRUE(shows_window_after("editor", "window",
                                   "Enter Down Down Down Enter Right Right Right Right Right "
                                   "Down Down Down R R"))
        << read_text(out("xvfb.txt"));
}

// The colour picker and the information line as a new user meets them: a background loaded with
// F3, a click on a sky pixel of the strip makes its entry the current one, as the arrow keys would,
// and the line under the picture says which entry it is, its levels, its colour and its pixels.
TEST_F(WindowTest, AClickOnTheStripPicksItsColourAndTheLineSaysWhichItIs) {
    // Strip pixel (60, 150), in the sky: window x 60 * 3, y 150 * 3.6 at scale 3.
    run_window("--scale 3",
               "xdotool key Return; sleep 0.5; xdotool key Down Down Down Return; sleep 0.5\n"
               "xdotool key F3; sleep 0.5; xdotool key Down Down Down Return; sleep 0.5\n"
               "xdotool mousemove --window $wid 181 541 click 1; sleep 0.5\n"
               "shot picked; geometry window");
    const std::string loaded = "Enter Down Down Down Enter F3 Down Down Down Enter";
    EXPECT_TRUE(shows_window_after("picked", "window", loaded + " click:60,150"))
        << read_text(out("xvfb.txt"));

    // The same screen as the arrow keys give: the entry of that strip pixel, reached with them.
    const Picture strip = snapshot(loaded);
    ASSERT_EQ(strip.width, 320);
    const std::uint8_t* sky = strip.at(60, 150);
    const Picture picked = snapshot(loaded + " click:60,150");
    const std::uint8_t* current = picked.at(83, 134);  // the info panel's middle swatch
    EXPECT_TRUE(std::equal(sky, sky + 3, current));
}

// A palette dropped on the editor becomes the working palette, and Ctrl+Z brings the old one
// back; a file dropped on a file list opens its folder with the file highlighted. The window
// shows what the headless program pictures after the same drop.
TEST_F(WindowTest, DroppedFilesReachTheEditorAndTheFileList) {
    std::vector<interchange::Rgb8> colours;
    for (int k = 0; k < 256; ++k) {
        colours.push_back({static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k),
                           static_cast<std::uint8_t>(k / 2)});
    }
    std::ofstream(drive_ / "more" / "other.gpl") << testing_support::gimp_palette(colours, "other");
    fs::copy_file(drive_ / "hills.prc", drive_ / "more" / "deep.prc");
    const std::string title = "xdotool getwindowname $wid >> '" + out("titles.txt").string() + "'";
    run_window("",
               "xdotool key Return; sleep 0.5; " + drop("more/deep.prc") +
                   "; shot list; geometry list\n"
                   "xdotool key Escape; sleep 0.5; xdotool key Return; sleep 0.5\n"
                   "xdotool key Down Down Down Return; sleep 0.5; " +
                   // The title changes after the notice "Loaded ..." is up, which goes after two
                   // seconds; the picture follows the title at once.
                   title + "\n" + drop("more/other.gpl") +
                   "; title_is 'HILLS\\.PRC \\*$'; sleep 2; shot dropped; " + title + "\n" +
                   "xdotool key ctrl+z; title_is 'HILLS\\.PRC$'; sleep 0.2; shot undone; " + title +
                   "; geometry window",
               "", {}, drops());
    EXPECT_TRUE(shows_window_after("list", "list", "Enter drop:more/deep.prc"))
        << read_text(out("xvfb.txt")) << read_text(out("stderr.txt"));
    const std::string editor = "Enter Down Down Down Enter";
    EXPECT_TRUE(shows_window_after("dropped", "window", editor + " drop:more/other.gpl"));
    const Geometry g = read_geometry(out("window.txt"));
    const Picture unchanged = window_picture(editor, g.width, g.height);
    EXPECT_FALSE(shows_window("dropped", "window", unchanged));
    EXPECT_TRUE(shows_window("undone", "window", unchanged));
    EXPECT_EQ(read_text(out("titles.txt")),
              "vgapal - HILLS.PRC\nvgapal - HILLS.PRC *\nvgapal - HILLS.PRC\n");
}

}  // namespace
