// A strict JSON reader by recursive descent.
#include "tests/fuzz/support/strict_json.hpp"

#include <cstdint>

#include "platform/pc/utf8.hpp"

namespace fuzzing {

namespace {

// The length of the UTF-8 character at `at` (RFC 3629: shortest form, no surrogate, at most
// U+10FFFF), or 0 when the bytes there are none.
std::size_t utf8_length_at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t first = byte(at);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        cp = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        cp = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        cp = first & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (byte(at + k) & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<JsonValue> document() {
        JsonValue value;
        if (!read_value(value, 0)) return std::nullopt;
        skip_blanks();
        if (at_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    static constexpr int kDeepest = 64;

    void skip_blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool take(char c) {
        skip_blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool take_word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    bool read_value(JsonValue& value, int depth) {
        if (depth > kDeepest) return false;
        skip_blanks();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '{') return read_object(value, depth);
        if (c == '[') return read_array(value, depth);
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return read_string(value.text);
        }
        for (const bool truth : {true, false}) {
            if (take_word(truth ? "true" : "false")) {
                value.kind = JsonValue::Kind::Boolean;
                value.boolean = truth;
                return true;
            }
        }
        if (take_word("null")) return true;
        value.kind = JsonValue::Kind::Number;
        return read_number(value.text);
    }

    bool read_object(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Object;
        ++at_;
        if (take('}')) return true;
        do {
            skip_blanks();
            std::string name;
            if (at_ >= text_.size() || text_[at_] != '"' || !read_string(name)) return false;
            if (!take(':')) return false;
            JsonValue member;
            if (!read_value(member, depth + 1)) return false;
            value.names.push_back(std::move(name));
            value.items.push_back(std::move(member));
        } while (take(','));
        return take('}');
    }

    bool read_array(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Array;
        ++at_;
        if (take(']')) return true;
        do {
            JsonValue item;
            if (!read_value(item, depth + 1)) return false;
            value.items.push_back(std::move(item));
        } while (take(','));
        return take(']');
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    bool read_digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && is_digit(text_[at_])) ++at_;
        return at_ > start;
    }

    bool read_number(std::string& out) {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        if (at_ < text_.size() && text_[at_] == '0') {
            ++at_;
        } else if (!read_digits()) {
            return false;
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!read_digits()) return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (!read_digits()) return false;
        }
        out = text_.substr(start, at_ - start);
        return true;
    }

    std::optional<unsigned> read_hex4() {
        if (text_.size() - at_ < 4) return std::nullopt;
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return value;
    }

    bool read_utf8(std::string& out) {
        const std::size_t length = utf8_length_at(text_, at_);
        if (length == 0) return false;
        out.append(text_.substr(at_, length));
        at_ += length;
        return true;
    }

    bool read_string(std::string& out) {
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            const auto c = static_cast<std::uint8_t>(text_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!read_utf8(out)) return false;
                continue;
            }
            ++at_;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_ >= text_.size()) return false;
            const char e = text_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    const auto unit = read_hex4();
                    if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF)) return false;
                    if (*unit < 0xD800 || *unit > 0xDBFF) {
                        platform::append_utf8(out, *unit);
                        break;
                    }
                    // A high surrogate: only with a low one right behind it.
                    if (!take_word("\\u")) return false;
                    const auto low = read_hex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
                    platform::append_utf8(out,
                                          0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

const JsonValue* JsonValue::member(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return &items[i];
    }
    return nullptr;
}

std::optional<JsonValue> parse_strict_json(std::string_view text) {
    return Reader(text).document();
}

bool is_strict_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_length_at(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace fuzzing
