// LORVANTE: beam on elastic soil by the Winkler method.
#include <string>

#include "console/console.h"
#include "console/program.h"
#include "lorvante/data_entry.h"
#include "lorvante/menu.h"
#include "lorvante/solution.h"
#include "lorvante/t_section.h"

namespace {

std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

void run(travi::Console& con, const std::string& tail) {
  const int unit_system = lorvante::unit_system_from_tail(tail);
  const int graphics_mode = travi::select_graphics_mode(con);
  std::string data_file_name;
  int menu_choice = 0;
  do {
    menu_choice = lorvante::show_menu(con, graphics_mode, menu_choice);
    switch (menu_choice) {
      case 1:
        lorvante::t_section_calculator(con);
        break;
      case 2:
        lorvante::enter_beam_data(con, unit_system, data_file_name);
        break;
      case 3:
        lorvante::run_solution(con, unit_system, graphics_mode, data_file_name);
        break;
      default:
        break;
    }
  } while (menu_choice != 4);
  travi::locate(con, 12, 32);
  travi::write_text(con, "FINE  ELABORAZIONE", true);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string tail = command_tail(argc, argv);
  return travi::run_program([&](travi::Console& con) { run(con, tail); });
}
