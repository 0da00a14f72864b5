// The DZV loader: run-length data to the background buffer.
#include <algorithm>

#include "background/dzv.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"

namespace background {

namespace {

// Text row 25 of the 320 x 200 mode, where the progress text stands, back to colour 0.
void clear_progress_line() {
    platform::fill_box(0, 192, 319, 199, 0);
}

}  // namespace

bool has_dzv_header(std::span<const std::uint8_t> file) {
    return file.size() >= kDzvHeader.size() &&
           std::equal(kDzvHeader.begin(), kDzvHeader.end(), file.begin());
}

std::size_t decode_dzv(std::span<const std::uint8_t> file, std::span<std::uint8_t> buffer) {
    std::size_t in = std::min(kDzvHeader.size(), file.size());  // the header is dropped unseen
    std::size_t out = 0;
    while (in < file.size() && out < buffer.size()) {
        const std::uint8_t control = file[in++];
        if (control < 128) {
            // A literal run: the next `control` bytes, as far as the file and the buffer reach.
            const std::size_t count =
                std::min({std::size_t{control}, file.size() - in, buffer.size() - out});
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(in), count,
                        buffer.begin() + static_cast<std::ptrdiff_t>(out));
            in += control;
            out += count;
        } else {
            // A repeat run: the next byte 257 - control times (129 for 128, 2 for 255).
            if (in >= file.size()) break;
            const std::uint8_t value = file[in++];
            const std::size_t count = std::min(std::size_t{257u - control}, buffer.size() - out);
            std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(out), count, value);
            out += count;
        }
    }
    return out;
}

std::size_t load_background() {
    state::BackgroundState& st = state::background();
    platform::draw_box(0, 0, 319, 191, 15);
    const platform::FileNumber file = platform::free_file_number();
    platform::open_binary(st.background_path, file, platform::Missing::Fail);
    platform::seek(file, 1);
    const auto bytes =
        platform::read_bytes(file, static_cast<std::size_t>(platform::file_length(file)));

    platform::move_text_cursor(25, 1);
    platform::write_text("LOADING BACKGROUND PLEASE WAIT");
    const std::size_t decoded = decode_dzv(bytes, st.background_buffer);

    platform::move_text_cursor(25, 1);
    clear_progress_line();
    platform::close_all_files();
    return decoded;
}

}  // namespace background
