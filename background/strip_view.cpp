// The background strip: drawing the window onto the buffer, loading a background and scrolling.
#include "background/strip_view.hpp"

#include "background/dzv.hpp"
#include "editor/palette_editor.hpp"
#include "editor/screen_save.hpp"
#include "files/file_selector.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "shell/program_state.hpp"

namespace background {

namespace {
constexpr std::int32_t kStripColumns = 318;
constexpr std::int32_t kStripRows = 47;
constexpr std::int32_t kStripTop = 144;
constexpr std::int32_t kDisplayWidth = 320;
}  // namespace

void draw_background_strip() {
    const shell::ProgramState& st = shell::state();
    const auto display = platform::display_memory();
    for (std::int32_t r = 0; r < kStripRows; ++r) {
        for (std::int32_t c = 0; c < kStripColumns; ++c) {
            const std::int32_t source =
                static_cast<std::int32_t>(kBackgroundWidth) * r + st.strip_offset + c;
            const std::int32_t target = kDisplayWidth * (kStripTop + r) + 1 + c;
            display[static_cast<std::size_t>(target)] =
                st.background_buffer[static_cast<std::size_t>(source)];
        }
    }
    platform::touch_display();
}

void load_background_command() {
    shell::ProgramState& st = shell::state();
    editor::save_screen();
    st.wanted_extension = "DZV";
    files::select_file();
    st.background_path = st.current_dir_path + st.chosen_name;
    editor::restore_screen();
    if (st.last_key == platform::key::Esc) return;
    editor::clear_strip_area();
    load_background();
    st.strip_offset = 0;
    draw_background_strip();
}

void strip_left() {
    shell::ProgramState& st = shell::state();
    st.strip_offset -= kStripStep;
    if (st.strip_offset < 0) st.strip_offset = kLargestStripOffset;
    draw_background_strip();
}

void strip_right() {
    shell::ProgramState& st = shell::state();
    st.strip_offset += kStripStep;
    if (st.strip_offset > kLargestStripOffset) st.strip_offset = 0;
    draw_background_strip();
}

}  // namespace background
