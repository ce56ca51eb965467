// The command line of escp_render:
//   escp_render INPUT OUTPUT_PREFIX [--dpi N]   PNG pages PREFIX-001.png, ...
//   escp_render --pdf INPUT OUTPUT              one PDF (either may be -)
//   escp_render --lp INPUT [DESTINATION]        the PDF handed to lp
// each with [--max-pages N].
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace travi::escp {

// Returns 0; 1 for an input that cannot be read or rendered, an output
// that cannot be written or printed, or more pages than allowed; 2 for a
// bad command line.
// `spooler` is the lp command, found on PATH unless it names a path.
int escp_render_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::string& spooler = "lp");

}  // namespace travi::escp
