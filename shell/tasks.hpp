// The menu's tasks: the palette editor, the background import and export, and end_task, which
// brings the program back to its start directory before the restart.
// State: writes the task's path in state::shell() from the file selector's state.
#pragma once

namespace shell {

// Runs the task of state::shell().menu_choice (0..2) from the common start in text mode to
// end_task.
void run_task();
void end_task();

}  // namespace shell
