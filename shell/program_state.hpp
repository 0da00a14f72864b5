// The program's global state, in one place: every variable the program keeps from one start to
// the next restart. end_task re-creates it whole; only files on disk and the emulated PC (mode,
// display, current directory) survive a restart.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "background/pcx_state.hpp"
#include "editor/editor_state.hpp"
#include "editor/undo_history.hpp"
#include "platform/pc/pointer.hpp"
#include "platform/pc/types.hpp"

namespace shell {

using platform::KeyCode;
using platform::PaletteImage;

inline constexpr std::size_t kBackgroundBufferBytes = 64002;  // 32,001 16-bit words

struct ProgramState {
    // Shell (start-up, menu).
    std::string start_dir;
    std::int16_t menu_choice = 0;
    KeyCode last_key = 0;
    std::string palette_path, import_path, export_palette_path;

    // File selector.
    std::array<std::string, 81> file_list{};  // FileList
    std::string wanted_extension;
    std::int16_t entry_count = 0;
    std::int16_t selected_index = 0;
    std::string current_dir_path;
    std::string chosen_name;

    // Palettes and descriptions.
    PaletteImage working_palette{};
    PaletteImage saved_palette{};
    std::array<std::string, 256> colour_descriptions{};  // ColourDescriptions
    std::string description_path;
    std::string starter_path;

    // Editor.
    editor::EditorState editor;
    editor::UndoHistory undo_history;
    PaletteImage kept_palette{};
    std::string screen_save_path;

    // Backgrounds and PCX.
    std::vector<std::uint8_t> background_buffer =
        std::vector<std::uint8_t>(kBackgroundBufferBytes, 0);  // BackgroundBuffer
    std::int32_t strip_offset = 0;
    std::string background_path;
    background::PcxReaderState pcx;
    std::string preview_path;
};

// The state of the running program.
ProgramState& state();
// Re-creates the state whole (the restart after every task).
void reset_state();

// read_key of the running machine, kept in last_key.
KeyCode read_key();
// The same for a screen that takes the mouse (platform::read_key_or_pointer).
KeyCode read_key(std::deque<KeyCode>& pending, const platform::PointerKeys& translate);

}  // namespace shell
