// Fuzz target: the memory-image readers. The input's first byte picks the file: even, the title
// file as the start-up reads it (palette from its last 768 bytes, picture into display memory);
// odd, the screen-save file as the editor's restore reads it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "editor/screen_save.hpp"
#include "platform/pc/screen.hpp"
#include "shell/main_menu.hpp"
#include "state/program_state.hpp"
#include "tests/fuzz/support/fuzz_pc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzing::FuzzPc& pc = fuzzing::FuzzPc::get();
    pc.begin_input();
    const auto file = std::span(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        pc.write_file("plumek.qz", file);
        fuzzing::run_program([] { shell::show_title_screen(); });
    } else {
        pc.write_file("VELKOR.VID", file);
        state::screen_save().screen_save_path = "C:\\VELKOR.VID";
        fuzzing::run_program([] { editor::restore_screen(); });
    }
    return 0;
}
