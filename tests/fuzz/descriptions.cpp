// Fuzz target: the colour-description file reader. Any file gives 256 descriptions or a run-time
// error; descriptions written back and read again are the same; they can be shown.
#include "files/descriptions.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"
#include "tests/fuzz/support/fuzz_pc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzPc& pc = fuzzing::FuzzPc::get();
    pc.begin_input();
    pc.write_file("PAL.CDT", std::span(data, size));
    state::shell().palette_path = "C:\\PAL.PRC";
    fuzzing::run_program([] {
        if (!files::prepare_descriptions()) return;
        const auto first_reading = state::palettes().colour_descriptions;
        for (const std::string& line : first_reading) {
            if (line.find('\r') != std::string::npos) std::abort();
        }
        files::write_descriptions();
        state::palettes().colour_descriptions.fill("changed");
        if (!files::prepare_descriptions() ||
            state::palettes().colour_descriptions != first_reading)
            std::abort();
        platform::set_screen_mode(13);
        // The editor shows one description at a time; a few of them show what any bytes draw.
        for (std::size_t i = 0; i < first_reading.size(); i += 17) {
            platform::move_text_cursor(25, 1);
            platform::write_text(first_reading[i].substr(0, 39));
        }
    });
    return 0;
}
