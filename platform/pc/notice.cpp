// Notices and the window title, handed to the host of the installed machine.
#include "platform/pc/notice.hpp"

#include <stdexcept>

#include "platform/pc/pc.hpp"
#include "platform/pc/utf8.hpp"

namespace platform {

namespace {

Host* current_host() {
    try {
        return &pc().host;
    } catch (const std::logic_error&) {
        return nullptr;  // no machine installed (a test of one device alone)
    }
}

}  // namespace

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
