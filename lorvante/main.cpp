// LORVANTE: beam on elastic soil by the Winkler method.
#include <string>

#include "console/platform/settings.h"
#include "console/program.h"
#include "lorvante/run.h"

namespace {

// Joins the arguments with single blanks, so the boundaries between them are lost; without
// arguments the tail is empty.
std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string tail = command_tail(argc, argv);
  // The value run_program returns becomes the exit status of the process.
  return travi::run_program(travi::settings_from_environment(),
                            [&](travi::Console& con) { lorvante::run_lorvante(con, tail); });
}
