// The frame of a batch solver run: the command line, a headless console for
// the programs' own file, report and drawing code, the error report and the
// exit status.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/batch_options.h"

namespace travi {

struct Console;

inline constexpr int EXIT_SOLVED = 0;
inline constexpr int EXIT_BAD_DATA = 1;
inline constexpr int EXIT_BAD_USAGE = 2;

struct BatchTool {
  std::string name;      // as it is called, for messages
  std::string summary;   // the line under the usage in --help
  std::string diagrams;  // how the diagram file names end, for --help
  // Reads, solves and writes everything the options ask for; a fault is a
  // RunError. `standard_output` receives what goes to "CON".
  std::function<void(Console&, const BatchOptions&, std::FILE* standard_output)> solve;
};

// 0 after a solution, 1 after a RunError (reported on `standard_error` as
// the programs report it), 2 after a wrong command line.
int run_batch(const BatchTool& tool, const std::vector<std::string>& arguments, std::FILE* standard_output,
              std::FILE* standard_error);

// What `write` sends to `channel`, captured through a temporary file, so
// that the programs' report code writes the bytes it always writes.
std::string captured_output(Console& con, int channel, const std::function<void()>& write);

// Sends `bytes` to `destination`: "CON" is `standard_output`, a printer
// name the printer, anything else a file (created or emptied), through
// channel `channel`. A `code_page` text (a report) reaches a standard
// output that is a terminal as the programs' screens show it, every byte
// but the line ends as its glyph, so that no byte of the data file acts
// on the terminal; files, pipes and printers get the bytes unchanged.
void deliver(Console& con, int channel, const std::string& destination, const std::string& bytes,
             std::FILE* standard_output, bool code_page);

// The glyphs of a code-page text in UTF-8, CR and LF kept as line ends.
std::string terminal_text(const std::string& code_page);

}  // namespace travi
