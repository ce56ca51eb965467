// mirdasco_solve: a MIRDASCO beam data file solved from the command line.
#include <csignal>
#include <string>
#include <vector>

#include "console/platform/settings.h"
#include "tools/batch_run.h"
#include "tools/mirdasco_batch.h"

int main(int argc, char** argv) {
  const travi::BatchTool tool{
      "mirdasco_solve",
      "Solves a MIRDASCO beam data file (a continuous beam on hinged supports) and\n"
      "writes the program's report, or all results as CSV or JSON, and the diagrams.",
      "_momento, _taglio",
      mirdasco::solve_batch,
  };
  // A write past the file-size limit then fails with EFBIG and is reported
  // like a full disk, instead of killing the tool with a file cut short.
  std::signal(SIGXFSZ, SIG_IGN);
  return travi::run_batch(tool, travi::settings_from_environment(), std::vector<std::string>(argv + 1, argv + argc),
                          stdout, stderr);
}
