// F6: prints the palette. A printer that fails must not end the program and lose unsaved edits:
// its message is shown on the description line until a key is pressed, and the editor goes on.
#include "editor/commands.hpp"
#include "editor/editor_screen.hpp"
#include "editor/printout.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"

namespace editor {

void print_palette_command() {
    try {
        print_palette();
    } catch (const platform::RunTimeError& error) {
        platform::discard_open_files();  // the half-sent printout is dropped
        clear_description_line();
        platform::move_text_cursor(25, 1);
        platform::write_text(error.message());
        state::read_key();  // the key only dismisses the message
    }
}

}  // namespace editor
