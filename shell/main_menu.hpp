// Start-up, the title screen, the main menu, the tasks and the restart.
#pragma once

namespace shell {

// Runs the program until Quit: start-up, menu, a task, end_task, start-up again.
void run_program();
void learn_start_dir();
void show_title_screen();
void main_menu();
void highlight_menu_item(int colour);

}  // namespace shell
