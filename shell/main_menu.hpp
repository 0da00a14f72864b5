// Start-up, the title screen, the main menu, the tasks and the restart.
// State: re-creates the whole state on every restart; writes state::shell() (start directory,
// menu choice) and the working palette of the title picture.
#pragma once

namespace shell {

// Runs the program until Quit: start-up, menu, a task, end_task, start-up again.
void run_program();
void learn_start_dir();
void show_title_screen();
void main_menu();
void highlight_menu_item(int colour);

}  // namespace shell
