// The keyboard buffer: keys as the bytes the PC keeps, pointer events in line behind them.
#include "platform/pc/keyboard_buffer.hpp"

namespace platform {

void Keyboard::press(KeyCode code) {
    ++presses_;
    if (code > 0 && code < 256) {
        buffer_.push_back(static_cast<char>(code));
        ++bytes_pushed_;
        return;
    }
    // Extended key: byte 0, then the scan code. A code of 0 goes in the same form (scan 0), so
    // every 0 byte in the buffer is followed by its scan code and keys never merge.
    const int scan = code == 0 ? 0 : code - 256;
    buffer_.push_back('\0');
    buffer_.push_back(static_cast<char>(static_cast<unsigned char>(scan & 0xFF)));
    bytes_pushed_ += 2;
}

void Keyboard::point(const PointerEvent& event) {
    ++pointer_count_;
    pointer_events_.push_back({event, bytes_pushed_});
}

void Keyboard::drop_pointers_before_next_key() {
    while (!pointer_events_.empty() && pointer_events_.front().bytes_before <= bytes_taken_) {
        pointer_events_.pop_front();
    }
}

std::string Keyboard::poll() {
    std::string key;
    if (buffer_.empty()) return key;
    drop_pointers_before_next_key();
    key.push_back(buffer_.front());
    buffer_.pop_front();
    ++bytes_taken_;
    if (key[0] == '\0' && !buffer_.empty()) {
        key.push_back(buffer_.front());
        buffer_.pop_front();
        ++bytes_taken_;
    }
    return key;
}

std::optional<PointerEvent> Keyboard::poll_pointer() {
    if (pointer_events_.empty() || pointer_events_.front().bytes_before > bytes_taken_) {
        return std::nullopt;
    }
    const PointerEvent event = pointer_events_.front().event;
    pointer_events_.pop_front();
    return event;
}

void Keyboard::clear() {
    buffer_.clear();
    pointer_events_.clear();
    bytes_taken_ = bytes_pushed_;
}

}  // namespace platform
