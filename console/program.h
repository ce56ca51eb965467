// The frame of a program run: the real terminal, the error report and the
// exit status.
#pragma once

#include <functional>
#include <string>

#include "console/error_report.h"

namespace travi {

struct Console;
struct Settings;

// Runs `body` on a Console over the real terminal, both built with
// `settings`. Returns 0 after a normal end; after a RunError (or any other failure) restores the terminal,
// writes the error report naming the fault and the file to standard error,
// and returns 1.
int run_program(const Settings& settings, const std::function<void(Console&)>& body);

}  // namespace travi
