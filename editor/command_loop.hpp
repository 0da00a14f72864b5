// The editor's command loop, its key table and the small commands.
// State: reads and writes state::editor(); reads the working palette and the descriptions.
#pragma once

namespace editor {

void editor_command_loop();
void show_help();
void flash_current_colour();

}  // namespace editor
