// A whole run of LORVANTE: the title menu and the path the user chooses,
// until choice 4 ends it.
#pragma once

#include <string>

namespace travi {
struct Console;
}

namespace lorvante {

// `command_tail` is the program's command line after its name ("/T").
void run_lorvante(travi::Console& con, const std::string& command_tail);

}  // namespace lorvante
