/*
 * Carries a batch run from the arguments to an exit status. run_batch has batch_command_line
 * settle help and usage errors first, then builds the platform and passes it to solve_on, which
 * calls the tool and turns exceptions into a report and a status. The remaining functions are for
 * a tool's solve to call: they open, write and close one destination, and check the output names
 * against the data file.
 */
#include "tools/batch_run.h"

#include <exception>
#include <utility>
#include <variant>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/batch.h"
#include "console/program.h"
#include "console/run_error.h"

namespace travi {
namespace {

int usage_error(const BatchTool& tool, const UsageError& error, std::FILE* standard_error) {
  std::fprintf(standard_error, "%s: %s\nTry '%s --help' for more information.\n", tool.name.c_str(),
               error.message.c_str(), tool.name.c_str());
  return EXIT_BAD_USAGE;
}

// Channels are closed before the report is written, as the exception may have left some open in
// the middle of an output.
int failure(Console& con, const std::string& report, std::FILE* standard_error) {
  close_all_channels(con);
  std::fputs(report.c_str(), standard_error);
  return EXIT_BAD_DATA;
}

}  // namespace

int run_batch(const BatchTool& tool, const Settings& settings, const std::vector<std::string>& arguments,
              std::FILE* standard_output, std::FILE* standard_error) {
  const auto command_line = batch_command_line(tool, arguments, standard_output, standard_error);
  // An int means the run has ended already, so neither platform nor console is built for help or a
  // wrong command line.
  if (const int* status = std::get_if<int>(&command_line)) return *status;
  const BatchOptions& options = std::get<BatchOptions>(command_line);
  BatchPlatform platform(settings, standard_output, options.format == OutputFormat::report);
  return solve_on(tool, options, platform, settings, standard_error);
}

std::variant<BatchOptions, int> batch_command_line(const BatchTool& tool, const std::vector<std::string>& arguments,
                                                   std::FILE* standard_output, std::FILE* standard_error) {
  auto parsed = parse_batch_options(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return usage_error(tool, *error, standard_error);
  BatchOptions& options = std::get<BatchOptions>(parsed);
  // `options` refers into `parsed`, so without the move the return would copy it into the new
  // variant.
  if (!options.help) return std::move(options);
  std::fputs(batch_help(tool.name, tool.summary, tool.diagrams).c_str(), standard_output);
  return EXIT_SOLVED;
}

int solve_on(const BatchTool& tool, const BatchOptions& options, Platform& platform, const Settings& settings,
             std::FILE* standard_error) {
  // Declared outside the try so that the handlers can still close its channels.
  Console con(platform, settings);
  try {
    tool.solve(con, options);
    return EXIT_SOLVED;
  } catch (const RunError& error) {
    // A RunError is passed whole to error_report; from other exceptions only the what() text is
    // available.
    return failure(con, error_report(tool.name, error), standard_error);
  } catch (const std::exception& error) {
    return failure(con, error_report(tool.name, error.what()), standard_error);
  }
}

// If `write` throws, the close is skipped and the channel stays open until failure() closes them
// all, so a caller outside solve_on has to close it itself.
void write_to(Console& con, int channel, const std::string& destination, const std::function<void()>& write) {
  open_channel(con, channel, destination, Direction::output);
  write();
  close_channel(con, channel);
}

void deliver(Console& con, int channel, const std::string& destination, const std::string& bytes) {
  write_to(con, channel, destination, [&] { print_to(con, channel, {bytes}, false); });
}

// Has to be called before the first output is opened, since opening empties an existing file.
// Nothing here calls it on the tool's behalf.
void refuse_outputs_over_the_data_file(Console& con, const BatchOptions& options,
                                       const std::vector<std::string>& diagram_names) {
  std::vector<std::string> outputs;
  // The screen and the printer are no files and cannot be the data file, so they are left out.
  if (!names_screen(options.destination) && !names_printer(options.destination)) outputs.push_back(options.destination);
  // The names are joined as the diagrams are expected to be written: prefix "out/a" and name "m"
  // give "out/a_m.png". A tool that names its files otherwise would escape the check.
  for (const std::string& name : diagram_names) {
    if (!options.png_prefix.empty()) outputs.push_back(options.png_prefix + "_" + name + ".png");
    if (!options.svg_prefix.empty()) outputs.push_back(options.svg_prefix + "_" + name + ".svg");
  }
  for (const std::string& output : outputs) {
    if (con.platform.files().same_file(output, options.data_file))
      throw RunError("output is the data file " + options.data_file, output);
  }
}

}  // namespace travi
