// travi: beams solved exactly, one model or a stream of them.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/travi/commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return travi::cli::run_travi(arguments, stdout, stderr);
}
