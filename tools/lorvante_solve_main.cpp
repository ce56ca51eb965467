// lorvante_solve: a LORVANTE beam data file solved from the command line.
#include <string>
#include <vector>

#include "tools/batch_run.h"
#include "tools/lorvante_batch.h"

int main(int argc, char** argv) {
  const travi::BatchTool tool{
      "lorvante_solve",
      "Solves a LORVANTE beam data file (a foundation beam on Winkler soil) and writes\n"
      "the program's report, or all results as CSV or JSON, and the diagrams.",
      "_momento, _taglio, _abbassamento",
      lorvante::solve_batch,
  };
  return travi::run_batch(tool, std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
