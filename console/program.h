// The frame of a program run: the real terminal, the error report and the
// exit status.
#pragma once

#include <functional>
#include <string>

namespace travi {

struct Console;
class RunError;
struct Settings;

// Runs `body` on a Console over the real terminal, both built with
// `settings`. Returns 0 after a normal end; after a RunError (or any other failure) restores the terminal,
// writes the error report naming the fault and the file to standard error,
// and returns 1.
int run_program(const Settings& settings, const std::function<void(Console&)>& body);

// The one-line report of a failed run, "<program>: error: <fault>: <file>",
// with its line end. The fault may carry a name the user typed: control
// bytes are shown as \xNN, so that nothing in it acts on the terminal, and
// the upper half as the code page glyphs the user saw while typing it.
std::string error_report(const std::string& program, const RunError& error);
std::string error_report(const std::string& program, const std::string& fault);

}  // namespace travi
