// MIRDASCO: a continuous beam on hinged supports.
#include "console/console.h"
#include "console/platform/settings.h"
#include "console/program.h"
#include "mirdasco/cycle.h"
#include "mirdasco/start_up.h"

// Start-up must come first: the calculation cycle works on the settings it returns. The result of
// run_program becomes the exit status.
int main() {
  return travi::run_program(travi::settings_from_environment(), [](travi::Console& con) {
    mirdasco::Settings settings = mirdasco::start_up(con);
    mirdasco::calculation_cycle(con, settings);
  });
}
