// Notices and the window title, handed to the host of the installed machine.
#include "platform/pc/notice.hpp"

#include <stdexcept>

#include "platform/pc/font.hpp"
#include "platform/pc/machine.hpp"

namespace platform {

namespace {

Host* current_host() {
    try {
        return &machine().host;
    } catch (const std::logic_error&) {
        return nullptr;  // no machine installed (a test of one device alone)
    }
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string cp437_text_to_utf8(std::string_view cp437) {
    std::string out;
    for (const char c : cp437) {
        const auto code = static_cast<std::uint8_t>(c);
        append_utf8(out, code == 0 ? U' ' : cp437_to_unicode(code));
    }
    return out;
}

void notice(std::string_view cp437) {
    host_notice(cp437_text_to_utf8(cp437));
}

void host_notice(const std::string& utf8) {
    if (Host* host = current_host()) host->notice(utf8);
}

void set_window_title(std::string_view cp437) {
    if (Host* host = current_host()) host->set_title(cp437_text_to_utf8(cp437));
}

}  // namespace platform
