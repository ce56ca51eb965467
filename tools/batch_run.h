// The frame of a batch solver run: the command line, a console on the batch
// platform for the programs' own file, report and drawing code, the error
// report and the exit status.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "tools/batch_options.h"

namespace travi {

class Platform;
struct Console;
struct Settings;

inline constexpr int EXIT_SOLVED = 0;
inline constexpr int EXIT_BAD_DATA = 1;
inline constexpr int EXIT_BAD_USAGE = 2;

struct BatchTool {
  std::string name;      // as it is called, for messages
  std::string summary;   // the line under the usage in --help
  std::string diagrams;  // how the diagram file names end, for --help
  // Reads, solves and writes everything the options ask for; a fault is a
  // RunError. What goes to "CON" reaches the standard output.
  std::function<void(Console&, const BatchOptions&)> solve;
};

// Runs the tool on the batch platform built with `settings`, "CON" being
// `standard_output`: a report reaches a terminal there as the programs'
// screens show it, every byte but the line ends as its glyph, so that no
// byte of the data file acts on the terminal; files, pipes and printers,
// and the exports anywhere, get the bytes unchanged. 0 after a solution, 1 after a RunError (reported on
// `standard_error` as the programs report it), 2 after a wrong command line.
int run_batch(const BatchTool& tool, const Settings& settings, const std::vector<std::string>& arguments,
              std::FILE* standard_output, std::FILE* standard_error);

// The options of the command line, or the exit status of a run that ends
// there: 0 after --help (written on `standard_output`), 2 after a wrong
// command line (reported on `standard_error`).
std::variant<BatchOptions, int> batch_command_line(const BatchTool& tool, const std::vector<std::string>& arguments,
                                                   std::FILE* standard_output, std::FILE* standard_error);
// Solves as the options ask on `platform` (tests give one on files in
// memory): 0 after a solution, 1 after a RunError reported on
// `standard_error`.
int solve_on(const BatchTool& tool, const BatchOptions& options, Platform& platform, const Settings& settings,
             std::FILE* standard_error);

// Runs `write`, the programs' own report code, on channel `channel` opened
// on `destination`: "CON" is the standard output, a printer name the
// printer, anything else a file (created or emptied).
void write_to(Console& con, int channel, const std::string& destination, const std::function<void()>& write);
// Sends `bytes` to `destination` in the same way.
void deliver(Console& con, int channel, const std::string& destination, const std::string& bytes);

// The files a run of `options` would write (the destination when it is a
// file, the diagram files of each name in `diagram_names`). One that is
// the data file itself, however it is named (by device and inode), is a
// RunError before anything is written: an output never takes the place of
// the beam it reports.
void refuse_outputs_over_the_data_file(Console& con, const BatchOptions& options,
                                       const std::vector<std::string>& diagram_names);

}  // namespace travi
