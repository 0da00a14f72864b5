// The presenter's decisions with a fake seam (a clock the test moves, events it queues, a screen
// that records what it is asked to draw): a frame only when something changed, the wait's deadline
// and a notice's end, the notice on the information line or outside the picture but never over
// it, click pairing, one input a wait, the line's boxes, and the busy program's progress.
#include "platform/host/presenter.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_timing.hpp"
#include "platform/host/info_line_image.hpp"
#include "platform/host/notice_image.hpp"
#include "platform/pc/keyboard_buffer.hpp"
#include "platform/pc/vga.hpp"

namespace {

using platform::HostEvent;
using platform::PixelRect;

struct NoticeShown {
    std::optional<platform::Frame> image;
    int x = 0, y = 0, scale = 0;
    std::string text;
};

struct NoEventWillCome {};

class FakeSeam : public platform::HostSeam, public platform::Screen {
  public:
    // The clock, the events and the sleeps.
    std::uint64_t now = 1000;
    std::deque<HostEvent> events;
    std::deque<HostEvent> later;  // what comes during the next sleep
    std::vector<std::optional<std::uint64_t>> sleeps;
    int yields = 0;
    std::vector<std::string> said_notices;

    std::uint64_t now_ms() override { return now; }
    bool next_event(const platform::Shown&, HostEvent& event) override {
        if (events.empty()) return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    // Time passes up to the wake-up; a sleep without one would never end here.
    void sleep_until(std::optional<std::uint64_t> wake_ms) override {
        sleeps.push_back(wake_ms);
        if (!later.empty()) {
            events.insert(events.end(), later.begin(), later.end());
            later.clear();
            return;
        }
        if (!wake_ms) throw NoEventWillCome{};
        now = std::max(now, *wake_ms);
    }
    void yield() override { ++yields; }
    std::string said(const std::string& utf8) override {
        said_notices.push_back(utf8);
        return shown_as + utf8;
    }
    std::string shown_as;  // what the host puts before a notice it shows
    Screen* screen() override { return this; }

    // What the screen was asked to draw.
    platform::OutputSize size{1280, 980};
    int frames = 0, presents = 0, places = 0;
    std::vector<PixelRect> changed;
    platform::PictureLayout layout;
    std::vector<platform::ScreenBox> boxes;
    std::optional<platform::Frame> info;
    PixelRect band;
    std::string info_text;
    NoticeShown notice;
    std::vector<std::string> titles;
    int screenshots = 0;

    platform::OutputSize output_size() override { return size; }
    void show_frame(const platform::Frame&, const std::vector<PixelRect>& areas) override {
        ++frames;
        changed = areas;
    }
    void place_picture(const platform::PictureLayout& placed) override {
        ++places;
        layout = placed;
    }
    void show_boxes(const std::vector<platform::ScreenBox>& shown) override { boxes = shown; }
    void show_info(const platform::Frame* image, const PixelRect& at, int,
                   const std::string& text) override {
        info = image != nullptr ? std::optional(*image) : std::nullopt;
        band = at;
        info_text = text;
    }
    void show_notice(const platform::Frame* image, int x, int y, int scale,
                     const std::string& text) override {
        notice = {image != nullptr ? std::optional(*image) : std::nullopt, x, y, scale, text};
    }
    void present() override { ++presents; }
    void set_title(const std::string& utf8) override { titles.push_back(utf8); }
    void toggle_fullscreen() override {}
    std::string save_screenshot(const platform::Shown&) override {
        ++screenshots;
        return "Screenshot: /tmp/shot.png";
    }
};

HostEvent key(platform::KeyCode code) {
    HostEvent event;
    event.kind = HostEvent::Kind::Key;
    event.key = code;
    return event;
}

HostEvent at(HostEvent::Kind kind, int x, int y, int count) {
    HostEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.count = count;
    return event;
}

HostEvent of(HostEvent::Kind kind) {
    HostEvent event;
    event.kind = kind;
    return event;
}

// Whether the picture `inner` lies in `outer` at (x, y).
bool holds(const platform::Frame& outer, const platform::Frame& inner, int x, int y) {
    if (x < 0 || y < 0 || x + inner.width > outer.width || y + inner.height > outer.height)
        return false;
    for (int row = 0; row < inner.height; ++row) {
        const auto from = inner.rgb.begin() + 3 * static_cast<std::ptrdiff_t>(row) * inner.width;
        const auto to =
            outer.rgb.begin() + 3 * (static_cast<std::ptrdiff_t>(y + row) * outer.width + x);
        if (!std::equal(from, from + 3 * inner.width, to)) return false;
    }
    return true;
}

class PresenterTest : public ::testing::Test {
  protected:
    PresenterTest() {
        auto owned = std::make_unique<FakeSeam>();
        seam = owned.get();
        presenter =
            std::make_unique<platform::Presenter>(std::move(owned), platform::PresenterOptions{});
        vga.set_screen_mode(platform::mode::Graphics320x200x256);
    }

    // A wait for a key that the queued events end.
    void wait_for_key(std::optional<std::uint64_t> deadline = std::nullopt) {
        presenter->wait(vga, keyboard, deadline);
    }
    // `events`, drawn, and then a key, taken.
    void settle(std::deque<HostEvent> events) {
        seam->events = std::move(events);
        seam->later = {key('z')};
        wait_for_key();
        EXPECT_EQ(keyboard.poll(), "z");
    }

    FakeSeam* seam = nullptr;
    std::unique_ptr<platform::Presenter> presenter;
    platform::Vga vga;
    platform::Keyboard keyboard;
};

TEST_F(PresenterTest, AFrameIsDrawnOnlyWhenSomethingChanged) {
    seam->events = {key('a'), key('b'), key('c')};
    wait_for_key();
    EXPECT_EQ(seam->frames, 1);
    EXPECT_EQ(seam->presents, 1);
    EXPECT_EQ(seam->places, 1);
    ASSERT_EQ(seam->changed.size(), 1u);  // the first frame is new everywhere
    EXPECT_EQ(seam->changed[0], (PixelRect{0, 0, 320, 200}));

    wait_for_key();  // nothing changed: nothing drawn
    EXPECT_EQ(seam->presents, 1);

    vga.write_text("HI", false);  // two cells of the top row
    wait_for_key();
    EXPECT_EQ(seam->frames, 2);
    EXPECT_EQ(seam->presents, 2);
    EXPECT_EQ(seam->places, 1);  // the place stays
    ASSERT_EQ(seam->changed.size(), 1u);
    EXPECT_EQ(seam->changed[0], (PixelRect{0, 0, 16, 8}));
    for (const char* typed : {"a", "b", "c"}) EXPECT_EQ(keyboard.poll(), typed);
}

TEST_F(PresenterTest, TheWindowsSizeChangesThePlaceOnlyWhenItMovesThePicture) {
    settle({});
    EXPECT_EQ(seam->layout.picture, (PixelRect{0, 0, 1280, 960}));
    EXPECT_EQ(seam->band, (PixelRect{0, 960, 1280, 20}));
    EXPECT_EQ(seam->layout.factor_x, 4);

    seam->size = {1000, 770};
    settle({of(HostEvent::Kind::Redraw)});
    EXPECT_EQ(seam->places, 2);
    EXPECT_EQ(seam->layout.picture, (PixelRect{0, 0, 1000, 750}));
    EXPECT_EQ(seam->layout.factor_x, 3);
    EXPECT_EQ(seam->band, (PixelRect{0, 750, 1000, 20}));
    EXPECT_EQ(seam->frames, 1);  // the same frame, placed anew

    settle({of(HostEvent::Kind::Redraw)});  // exposed: drawn, not moved
    EXPECT_EQ(seam->places, 2);
    EXPECT_EQ(seam->presents, 3);
}

// The wait sleeps until its deadline and returns there; one input ends it before.
TEST_F(PresenterTest, AWaitSleepsToItsDeadline) {
    const std::uint64_t deadline = presenter->ticks() + 18;  // about a second
    wait_for_key(deadline);
    ASSERT_EQ(seam->sleeps.size(), 1u);
    EXPECT_EQ(*seam->sleeps[0], 1000 + platform::ms_of_tick(deadline));
    EXPECT_EQ(presenter->ticks(), deadline);
    EXPECT_TRUE(keyboard.empty());

    seam->events = {key('x')};
    wait_for_key(presenter->ticks() + 18);
    EXPECT_EQ(seam->sleeps.size(), 1u);  // the key was there: no sleep
    EXPECT_EQ(keyboard.poll(), "x");

    wait_for_key(presenter->ticks());  // a deadline that has come: no sleep either
    EXPECT_EQ(seam->sleeps.size(), 1u);
}

// Keys that come together are taken one a wait, each answered and shown before the next.
TEST_F(PresenterTest, OneInputAWait) {
    seam->events = {key('a'), key('b')};
    wait_for_key();
    EXPECT_EQ(keyboard.poll(), "a");
    EXPECT_TRUE(keyboard.empty());
    EXPECT_EQ(seam->events.size(), 1u);
    wait_for_key();
    EXPECT_EQ(keyboard.poll(), "b");
    EXPECT_EQ(presenter->counters().inputs, 2u);
}

// A notice sits at the end of the information line for two seconds, the wait for a key wakes up
// when it ends, and the line comes back whole.
TEST_F(PresenterTest, ANoticeIsOnTheLineForTwoSeconds) {
    platform::InfoLine line;
    line.add(" entry 12", 0x0F);
    presenter->show_info_line(line);
    presenter->notice("Saved C:\\HILLS.PRC");
    EXPECT_EQ(seam->said_notices, std::vector<std::string>{"Saved C:\\HILLS.PRC"});
    EXPECT_THROW(wait_for_key(), NoEventWillCome);  // it sleeps to the notice's end, then forever
    ASSERT_EQ(seam->sleeps.size(), 2u);
    EXPECT_EQ(*seam->sleeps[0], 1000 + platform::kNoticeDuration_ms);
    EXPECT_FALSE(seam->sleeps[1].has_value());
    // After it the line is the line alone.
    EXPECT_EQ(seam->notice.text, "");
    ASSERT_TRUE(seam->info);
    EXPECT_EQ(seam->info->rgb, platform::info_line_image(line, 160, vga.registers()).rgb);
    EXPECT_EQ(seam->info_text, " entry 12");
}

TEST_F(PresenterTest, TheNoticesPlaceIsNeverOverThePicture) {
    platform::InfoLine line;
    line.add(" entry 12", 0x0F);
    presenter->show_info_line(line);
    presenter->notice("Saved C:\\HILLS.PRC");
    settle({});
    // On the line: its end holds the notice, no picture of its own.
    EXPECT_EQ(seam->notice.text, "Saved C:\\HILLS.PRC");
    EXPECT_FALSE(seam->notice.image);
    ASSERT_TRUE(seam->info);
    const platform::Frame box = platform::notice_image("Saved C:\\HILLS.PRC", 160);
    EXPECT_TRUE(holds(*seam->info, box, 1280 - box.width, platform::kInfoMargin));
    EXPECT_EQ(seam->info->rgb,
              platform::info_line_image(line, 160, vga.registers(), "Saved C:\\HILLS.PRC").rgb);

    // The line hidden, in a window taller than the picture: under the picture, in the line's
    // place.
    seam->size = {1280, 1024};
    settle({of(HostEvent::Kind::ToggleInfo)});
    EXPECT_FALSE(seam->info);
    const PixelRect& p = seam->layout.picture;
    EXPECT_EQ(p, (PixelRect{0, 32, 1280, 960}));
    ASSERT_TRUE(seam->notice.image);
    EXPECT_EQ(seam->notice.y, p.y + p.h);
    EXPECT_EQ(seam->notice.scale, 1);
    EXPECT_TRUE(holds(*seam->notice.image, box, 1280 - box.width, platform::kInfoMargin));

    // No room around the picture: the title says it, and stops saying it when it ends.
    presenter->set_title("HILLS.PRC");
    seam->size = {1280, 960};
    settle({of(HostEvent::Kind::Redraw)});
    EXPECT_FALSE(seam->notice.image);
    ASSERT_FALSE(seam->titles.empty());
    EXPECT_EQ(seam->titles.back(), "vgapal - HILLS.PRC - Saved C:\\HILLS.PRC");
    seam->now += platform::kNoticeDuration_ms;
    settle({});
    EXPECT_EQ(seam->titles.back(), "vgapal - HILLS.PRC");
    EXPECT_EQ(seam->notice.text, "");
}

// A host may word a notice its own way (the page says its own folders), and have notices of its
// own to show.
TEST_F(PresenterTest, ANoticeIsShownAsTheHostWordsIt) {
    seam->shown_as = "page: ";
    presenter->notice("Saved C:\\HILLS.PRC");
    settle({});
    EXPECT_EQ(seam->notice.text, "page: Saved C:\\HILLS.PRC");
    HostEvent own = of(HostEvent::Kind::Notice);
    own.text = "Stored in the browser";
    settle({own});
    EXPECT_EQ(seam->said_notices.back(), "Stored in the browser");
    EXPECT_EQ(seam->notice.text, "page: Stored in the browser");
}

TEST_F(PresenterTest, WithoutNoticesNothingIsShownOrSaid) {
    auto owned = std::make_unique<FakeSeam>();
    FakeSeam* quiet = owned.get();
    platform::Presenter silent(std::move(owned), {platform::ScaleRule::Sharp, false});
    silent.notice("Saved C:\\HILLS.PRC");
    quiet->events = {key('a')};
    silent.wait(vga, keyboard, std::nullopt);
    EXPECT_TRUE(quiet->said_notices.empty());
    EXPECT_EQ(quiet->notice.text, "");
}

// A double click counts only on the screen its first click hit; clicks outside the picture and
// wheels of no steps do nothing.
TEST_F(PresenterTest, ClicksArePairedOnTheScreenTheyHit) {
    using Kind = platform::PointerEvent::Kind;
    seam->events = {key('a')};
    wait_for_key();
    keyboard.poll();
    // (641, 481) of the 1280 x 960 picture: pixel (160, 100) of 320 x 200.
    seam->events = {at(HostEvent::Kind::Click, 641, 481, 1)};
    wait_for_key();
    auto first = keyboard.poll_pointer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, Kind::Click);
    EXPECT_EQ(first->x, 160);
    EXPECT_EQ(first->y, 100);
    EXPECT_EQ(first->mode, platform::mode::Graphics320x200x256);

    seam->events = {at(HostEvent::Kind::Click, 641, 481, 2)};
    wait_for_key();
    auto second = keyboard.poll_pointer();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, Kind::DoubleClick);

    // The first click opened another screen: its second click is a click there.
    seam->events = {at(HostEvent::Kind::Click, 641, 481, 1)};
    wait_for_key();
    keyboard.poll_pointer();
    vga.set_screen_mode(platform::mode::Text);
    seam->events = {at(HostEvent::Kind::Click, 641, 481, 2)};
    wait_for_key();
    auto on_the_list = keyboard.poll_pointer();
    ASSERT_TRUE(on_the_list);
    EXPECT_EQ(on_the_list->kind, Kind::Click);
    EXPECT_EQ(on_the_list->mode, platform::mode::Text);
    EXPECT_EQ(on_the_list->x, 320);  // of the 640 x 400 text screen
    EXPECT_EQ(on_the_list->y, 200);

    seam->events = {at(HostEvent::Kind::Click, 641, 970, 1), at(HostEvent::Kind::Wheel, 10, 10, 0),
                    at(HostEvent::Kind::Wheel, 10, 10, -2)};
    wait_for_key();
    auto wheel = keyboard.poll_pointer();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->kind, Kind::Wheel);
    EXPECT_EQ(wheel->wheel_steps, -2);
    EXPECT_TRUE(keyboard.empty());
}

TEST_F(PresenterTest, TheLinesBoxesAreMarkedWhileTheLineIsShown) {
    platform::InfoLine line;
    line.add("entry 1");
    line.boxes = {{platform::ScreenBox::Kind::Cursor, 10, 10, 19, 19}};
    presenter->show_info_line(line);
    settle({});
    EXPECT_EQ(seam->boxes, line.boxes);
    settle({of(HostEvent::Kind::ToggleInfo)});
    EXPECT_TRUE(seam->boxes.empty());
    EXPECT_FALSE(seam->info);
    EXPECT_EQ(seam->layout.picture, (PixelRect{0, 10, 1280, 960}));  // the room of the line too
    settle({of(HostEvent::Kind::ToggleInfo)});
    EXPECT_EQ(seam->boxes, line.boxes);
    EXPECT_TRUE(seam->info);
}

TEST_F(PresenterTest, ClosingIsTheEndOrEsc) {
    seam->events = {of(HostEvent::Kind::Close)};
    EXPECT_THROW(wait_for_key(), platform::QuitRequested);
    presenter->set_close_acts_as_esc(true);
    seam->events = {of(HostEvent::Kind::Close)};
    wait_for_key();
    EXPECT_EQ(keyboard.poll(), "\x1B");
}

TEST_F(PresenterTest, AScreenshotIsTakenOfWhatIsShownAndSaysWhere) {
    settle({of(HostEvent::Kind::Screenshot)});
    EXPECT_EQ(seam->screenshots, 1);
    EXPECT_EQ(seam->said_notices, std::vector<std::string>{"Screenshot: /tmp/shot.png"});
    EXPECT_EQ(seam->notice.text, "Screenshot: /tmp/shot.png");
}

// A program that works without waiting shows its progress at most every 40 ms and lets the host
// run its own loop then; its events are taken at every pump.
TEST_F(PresenterTest, ABusyProgramsProgressIsShownNowAndThen) {
    presenter->pump(vga, keyboard);
    EXPECT_EQ(seam->presents, 1);
    EXPECT_EQ(seam->yields, 1);
    vga.write_text("A", false);
    seam->now += platform::kPumpPresentInterval_ms - 1;
    seam->events = {key('k')};
    presenter->pump(vga, keyboard);
    EXPECT_EQ(seam->presents, 1);
    EXPECT_EQ(keyboard.poll(), "k");
    seam->now += 1;
    presenter->pump(vga, keyboard);
    EXPECT_EQ(seam->presents, 2);
    EXPECT_EQ(seam->yields, 2);
}

}  // namespace
