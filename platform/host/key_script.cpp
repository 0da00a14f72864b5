// Parser of the headless host's key scripts. Any input yields steps or a KeyScriptError naming the
// line; the work is one pass over the text.
#include "platform/host/key_script.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace platform {

namespace {

struct KeyName {
    std::string_view name;
    KeyCode code;
};

// Names are compared with the whole token, ignoring case. The size must match the list: a larger
// one would add entries with an empty name and code 0.
constexpr std::array<KeyName, 25> kKeyNames{{
    {"Enter", key::Enter}, {"Esc", key::Esc},   {"Tab", key::Tab},   {"Backspace", key::Backspace},
    {"Space", 32},         {"Up", key::Up},     {"Down", key::Down}, {"Left", key::Left},
    {"Right", key::Right}, {"Home", key::Home}, {"End", key::End},   {"PgUp", key::PgUp},
    {"PgDn", key::PgDn},   {"Ins", key::Ins},   {"Del", key::Del},   {"F1", key::F1},
    {"F2", key::F2},       {"F3", key::F3},     {"F4", key::F4},     {"F5", key::F5},
    {"F6", key::F6},       {"F7", key::F7},     {"F8", key::F8},     {"F9", key::F9},
    {"F10", key::F10},
}};

// Longest wait a script may ask for, so the virtual clock stays far from overflowing.
constexpr double kMaxWaitSeconds = 1.0e6;

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from
    // `b` as `a` has. The casts matter since std::tolower is undefined for negative values, which
    // a plain char may hold.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    // The size test comes first, or the subtraction would wrap for a text shorter than the suffix.
    return text.size() >= suffix.size() &&
           equal_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool all_digits(std::string_view text) {
    // std::all_of is true for an empty range, so emptiness has to be refused separately.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the text once from front to back and collects the steps. `pos_` moves only forward, and
// `line_` must be raised wherever a newline is passed, since the error messages rely on it. Holds
// a view, so the text must outlive the parser.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::vector<ScriptStep> run() {
        for (;;) {
            skip_space_and_comments();
            if (pos_ >= text_.size()) return steps_;
            // A quote opens typed text only as the first character of a token; further on it is an
            // ordinary character of a word.
            if (text_[pos_] == '"') {
                quoted_text();
            } else {
                word();
            }
        }
    }

  private:
    // The line is passed in because unclosed text is reported where it began, not where the input
    // ended. As this never returns, callers may use the values they tested right after it.
    [[noreturn]] void fail(std::size_t line, const std::string& what) const {
        throw KeyScriptError("key script line " + std::to_string(line) + ": " + what);
    }

    // The token as an error message shows it, cut short when long.
    static std::string shown(std::string_view token) {
        constexpr std::size_t kShownLength = 40;
        std::string text(token.substr(0, kShownLength));
        // A token of 41 bytes shows its first 40 and three dots; one of 40 is shown whole.
        if (token.size() > kShownLength) text += "...";
        return "'" + text + "'";
    }

    void skip_space_and_comments() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // The newline is tested before is_space, which accepts it too and would leave the line
            // uncounted. A comment stops in front of its newline, so that one is counted here as
            // well.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (is_space(c)) {
                ++pos_;
            } else if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                return;
            }
        }
    }

    bool at_token_end() const {
        // A '#' ends a token even without a blank before it: Enter#note is a key and a comment.
        // File names in tokens therefore cannot hold blanks or '#', and a '#' to be typed needs
        // quotes or its key code.
        return pos_ >= text_.size() || is_space(text_[pos_]) || text_[pos_] == '#';
    }

    void press(KeyCode code) {
        ScriptStep step;
        step.kind = ScriptStep::Kind::Key;
        step.key = code;
        steps_.push_back(step);
    }

    // "text": each character typed in turn; \" and \\ stand for a quote and a backslash.
    void quoted_text() {
        // Text may run over several lines, so the opening line is kept for the message about a
        // missing closing quote.
        const std::size_t start_line = line_;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) fail(start_line, "text without its closing quote");
            const char c = text_[pos_++];
            if (c == '"') break;
            // The newline is counted and then still typed, as code 10.
            if (c == '\n') ++line_;
            // A backslash before any other character, or at the very end of the input, is typed as
            // itself. An escaped quote is consumed here, so it never reaches the test that closes
            // the text.
            if (c == '\\' && pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\\')) {
                press(static_cast<unsigned char>(text_[pos_++]));
                continue;
            }
            press(static_cast<unsigned char>(c));
        }
        // "ab"Enter is refused instead of being read as two tokens, while "ab"#note passes because
        // '#' ends a token.
        if (!at_token_end()) fail(line_, "no blank after the closing quote");
    }

    // Tries the key names first, then F11, a single character and at last the forms with a colon.
    // The order matters for a lone ':', which is typed as a character before any colon is looked
    // for. A token never holds a newline, so `line_` is its own line in the messages.
    void word() {
        const std::size_t start = pos_;
        while (!at_token_end()) ++pos_;
        const std::string_view token = text_.substr(start, pos_ - start);

        for (const KeyName& k : kKeyNames) {
            if (equal_ignoring_case(token, k.name)) {
                press(k.code);
                return;
            }
        }
        // F11 belongs to the window, as in a real one: it never reaches the program.
        if (equal_ignoring_case(token, "F11")) {
            ScriptStep step;
            step.kind = ScriptStep::Kind::InfoLine;
            steps_.push_back(step);
            return;
        }
        // A single character stands for itself, so a letter command needs no quotes: R r G.
        if (token.size() == 1) {
            // Case is kept here, unlike in the names: R gives 82 and r gives 114. The test counts
            // bytes, so a character of several UTF-8 bytes does not come this way.
            press(static_cast<unsigned char>(token[0]));
            return;
        }
        // The first colon splits the token, and later ones stay in the value: window:800x600:a.png
        // gives "window" and "800x600:a.png".
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos) fail(line_, "unknown key " + shown(token));
        const std::string_view kind = token.substr(0, colon);
        const std::string_view value = token.substr(colon + 1);
        if (equal_ignoring_case(kind, "key")) {
            raw_key(token, value);
        } else if (equal_ignoring_case(kind, "wait")) {
            wait(token, value);
        } else if (equal_ignoring_case(kind, "snap")) {
            // The length test turns away a bare ".png", which has the right ending but no name.
            if (value.size() <= 4 || !ends_with_ignoring_case(value, ".png")) {
                fail(line_, "snap needs a file name ending in .png: " + shown(token));
            }
            output(ScriptStep::Kind::Snap, value);
        } else if (equal_ignoring_case(kind, "click")) {
            pointer(token, PointerEvent::Kind::Click, 0, value);
        } else if (equal_ignoring_case(kind, "dclick")) {
            pointer(token, PointerEvent::Kind::DoubleClick, 0, value);
        } else if (equal_ignoring_case(kind, "wheel")) {
            wheel(token, value);
        } else if (equal_ignoring_case(kind, "window")) {
            window(token, value);
        } else if (equal_ignoring_case(kind, "drop")) {
            if (value.empty()) fail(line_, "drop needs a file name: " + shown(token));
            ScriptStep step;
            step.kind = ScriptStep::Kind::Pointer;
            step.pointer.kind = PointerEvent::Kind::Drop;
            // The name is copied because the token is only a view of the script's text. The host
            // joins it to its output folder when the step is played.
            step.pointer.host_path = std::string(value);
            steps_.push_back(step);
        } else if (equal_ignoring_case(kind, "dump")) {
            if (value.empty()) fail(line_, "dump needs a file name: " + shown(token));
            output(ScriptStep::Kind::Dump, value);
        } else {
            fail(line_, "unknown token " + shown(token));
        }
    }

    void raw_key(std::string_view token, std::string_view value) {
        unsigned code = 0;
        // Five digits are at most 99999, which fits `code`, so the conversion below cannot
        // overflow and its result needs no test. key:70000 passes here and fails the range test,
        // while 000065 is already refused for its length.
        if (!all_digits(value) || value.size() > 5) {
            fail(line_, "key needs a KeyCode 0..65535: " + shown(token));
        }
        std::from_chars(value.data(), value.data() + value.size(), code);
        if (code > 65535) fail(line_, "key needs a KeyCode 0..65535: " + shown(token));
        press(static_cast<KeyCode>(code));
    }

    // Seconds as a plain decimal: digits with at most one point, e.g. 2, 0.5, .25 or 3.
    void wait(std::string_view token, std::string_view value) {
        // Keeps out what a number reader might otherwise accept: signs, exponents such as 1e3,
        // "inf" and "nan". At least one digit is required, so an empty value and a lone point fail
        // too.
        const bool plain_decimal =
            std::count(value.begin(), value.end(), '.') <= 1 &&
            std::any_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            std::all_of(value.begin(), value.end(),
                        [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
        double seconds = 0.0;
        const char* end = value.data() + value.size();
        if (!plain_decimal) fail(line_, "wait needs seconds from 0 to 1000000: " + shown(token));
#ifdef __cpp_lib_to_chars
        const auto [ptr, ec] =
            std::from_chars(value.data(), end, seconds, std::chars_format::fixed);
#else
        // A C++ library without from_chars for decimals (the browser build's): the same digits
        // read in the C locale, which the program never changes.
        const std::string text(value);
        char* stop = nullptr;
        // strtod needs a terminated string, which a view does not promise, hence the copy. Its
        // stopping place is turned into the same offset within `value`, so one test below serves
        // both ways of reading. A number too large comes back as a huge value and fails the limit.
        seconds = std::strtod(text.c_str(), &stop);
        const char* ptr = value.data() + (stop - text.c_str());
        const std::errc ec = std::errc{};
#endif
        // The limit itself is allowed: 1000000 passes and 1000000.5 does not.
        if (ec != std::errc{} || ptr != end || !(seconds <= kMaxWaitSeconds)) {
            fail(line_, "wait needs seconds from 0 to 1000000: " + shown(token));
        }
        ScriptStep step;
        step.kind = ScriptStep::Kind::Wait;
        step.seconds = seconds;
        steps_.push_back(step);
    }

    // A whole number of at most `digits` digits, optionally negative; nothing when it is not one.
    static std::optional<int> whole_number(std::string_view text, std::size_t digits,
                                           bool sign_allowed) {
        // The sign is taken off before the digits are counted, so -120 fits a limit of 3. A lone
        // '-' leaves an empty text, which all_digits refuses.
        const bool negative = sign_allowed && !text.empty() && text.front() == '-';
        if (negative) text.remove_prefix(1);
        if (!all_digits(text) || text.size() > digits) return std::nullopt;
        int value = 0;
        // The callers allow at most 4 digits, which an int holds, so the conversion's result is
        // not tested.
        std::from_chars(text.data(), text.data() + text.size(), value);
        return negative ? -value : value;
    }

    // X,Y: a position in the picture's pixels (0..9999 each; a position off the picture does
    // nothing).
    void pointer(std::string_view token, PointerEvent::Kind kind, int steps,
                 std::string_view position) {
        // Without a comma, `x` is read from the whole text and `y` stays empty, which fails below.
        // In 3,4,5 the part after the first comma is "4,5", which is no number.
        const std::size_t comma = position.find(',');
        const auto x = whole_number(position.substr(0, comma), 4, false);
        const auto y = comma == std::string_view::npos
                           ? std::nullopt
                           : whole_number(position.substr(comma + 1), 4, false);
        if (!x || !y) fail(line_, "a pointer position needs X,Y in pixels: " + shown(token));
        ScriptStep step;
        step.kind = ScriptStep::Kind::Pointer;
        // The event's mode is not known while parsing; the host fills it in when it plays the
        // step.
        step.pointer = PointerEvent{kind, *x, *y, steps};
        steps_.push_back(step);
    }

    // N@X,Y: N wheel steps (negative: towards the user) over the position X,Y.
    void wheel(std::string_view token, std::string_view value) {
        const std::size_t at = value.find('@');
        const auto steps = at == std::string_view::npos
                               ? std::nullopt
                               : whole_number(value.substr(0, at), 3, true);
        // Zero steps are refused along with a missing '@' or a bad number. For wheel:-3@10,20 the
        // count is -3 and "10,20" goes on to pointer().
        if (!steps || *steps == 0) {
            fail(line_, "wheel needs N@X,Y with N from -999 to 999, not 0: " + shown(token));
        }
        // `at` is a real position by now. With a missing '@', at + 1 would wrap to 0, but `steps`
        // was empty then and the test above has failed.
        pointer(token, PointerEvent::Kind::Wheel, *steps, value.substr(at + 1));
    }

    // [WxH:]FILE.png: the window's picture, at that size (each 64..9999) or the default window's.
    void window(std::string_view token, std::string_view value) {
        ScriptStep step;
        step.kind = ScriptStep::Kind::Window;
        // Whatever stands before the first colon must be a size, so a file name that itself holds
        // a colon works only after one: window:a:b.png fails.
        const std::size_t colon = value.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view size = value.substr(0, colon);
            const std::size_t x = size.find_first_of("xX");
            const auto w = x == std::string_view::npos ? std::nullopt
                                                       : whole_number(size.substr(0, x), 4, false);
            const auto h = x == std::string_view::npos ? std::nullopt
                                                       : whole_number(size.substr(x + 1), 4, false);
            // The empty cases are tested first, so the comparisons read only values that exist.
            // The lower bound also keeps a named width above 0, by which the host tells it from
            // the default size.
            if (!w || !h || *w < 64 || *h < 64) {
                fail(line_,
                     "window needs WxH:FILE.png with W and H from 64 to 9999: " + shown(token));
            }
            step.width = *w;
            step.height = *h;
            // Only the file name is left for the check of the ending, the same as when no size was
            // given.
            value.remove_prefix(colon + 1);
        }
        if (value.size() <= 4 || !ends_with_ignoring_case(value, ".png")) {
            fail(line_, "window needs a file name ending in .png: " + shown(token));
        }
        step.path = std::string(value);
        steps_.push_back(step);
    }

    // Shared by snap and dump, whose callers have already checked the name. The host picks the
    // folder, so the path is stored as written.
    void output(ScriptStep::Kind kind, std::string_view path) {
        ScriptStep step;
        step.kind = kind;
        step.path = std::string(path);
        steps_.push_back(step);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::vector<ScriptStep> steps_;
};

}  // namespace

std::vector<ScriptStep> parse_key_script(std::string_view text) {
    // A text editor's UTF-8 byte order mark in front of the first token is no part of it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first token, and a script starting with Enter
    // would fail with an unknown key.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // The steps hold copies of their names and paths, so the caller's text may go once this
    // returns.
    return Parser(text).run();
}

}  // namespace platform
