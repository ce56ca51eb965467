/*
 * Passes the arguments after the program name to escp_render_main and returns its exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/escp_render_command.h"

int main(int argc, char** argv) {
  return travi::escp::escp_render_main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
