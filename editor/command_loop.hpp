// The editor's command loop, its key table and the small commands.
#pragma once

namespace editor {

void editor_command_loop();
void show_help();
void flash_current_colour();

}  // namespace editor
