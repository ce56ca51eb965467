// mirdasco_solve: a MIRDASCO beam data file solved from the command line.
#include <string>
#include <vector>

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
  return travi::run_batch(tool, std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
