// The system's print spooler, reached through its `lp` command.
#pragma once

#include <string>

namespace travi::escp {

// Runs the spooler command (`lp`, found on PATH unless it names a path;
// never through a shell), with `-d destination` when one is given, and
// writes `document` to its standard input. Throws Refused when lp cannot
// start, fails, or does not take the whole document.
void spool(const std::string& document, const std::string& destination, const std::string& spooler);

}  // namespace travi::escp
