// LORVANTE's start and title menu.
#pragma once

#include <string>

namespace travi {
struct Console;
}

namespace lorvante {

// 1 (technical) when "/T" occurs in the command tail in any case, else 2.
int unit_system_from_tail(const std::string& command_tail);

// Shows the opening picture on the first call of a run (menu_choice 0)
// when there is graphics, draws the title frame, waits for a key 1 to 4,
// clears the screen and returns the choice.
int show_menu(travi::Console& con, int graphics_mode, int menu_choice);

// The title frame, rows 1 to 25, each exactly 80 characters.
std::string title_frame_row(int row);

}  // namespace lorvante
