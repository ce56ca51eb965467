// The one-line report of a failed run, apart from the real terminal's
// frame of program.h, so that a tool which reports without a terminal
// does not link the terminal.
#pragma once

#include <string>

namespace travi {

class RunError;

// "<program>: error: <fault>: <file>", with its line end. The fault may
// carry a name the user typed: control bytes are shown as \xNN, so that
// nothing in it acts on the terminal, and the upper half as the code page
// glyphs the user saw while typing it.
std::string error_report(const std::string& program, const RunError& error);
std::string error_report(const std::string& program, const std::string& fault);

}  // namespace travi
