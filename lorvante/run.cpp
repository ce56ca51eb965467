/*
 * Keeps returning to the title menu and hands each choice to its page until choice 4. Unit system
 * and graphics mode are settled once, before the loop. The data file name lives outside it, so a
 * later visit starts from the name left by an earlier one.
 */
#include "lorvante/run.h"

#include "console/console.h"
#include "console/graphics.h"
#include "console/screen.h"
#include "lorvante/data_entry.h"
#include "lorvante/menu.h"
#include "lorvante/solution.h"
#include "lorvante/t_section.h"

namespace lorvante {

void run_lorvante(travi::Console& con, const std::string& command_tail) {
  const int unit_system = unit_system_from_tail(command_tail);
  const int graphics_mode = travi::select_graphics_mode(con);
  std::string data_file_name;
  int menu_choice = 0;
  do {
    // The previous choice goes back to the menu, 0 the first time.
    menu_choice = show_menu(con, graphics_mode, menu_choice);
    switch (menu_choice) {
      case 1:
        t_section_calculator(con);
        break;
      case 2:
        enter_beam_data(con, unit_system, data_file_name);
        break;
      case 3:
        run_solution(con, unit_system, graphics_mode, data_file_name);
        break;
      default:
        break;
    }
  } while (menu_choice != 4);
  travi::locate(con, 12, 32);
  travi::write_text(con, "FINE  ELABORAZIONE", true);
}

}  // namespace lorvante
