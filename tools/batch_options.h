// The command line shared by the batch solvers: one data file, where the
// output goes, the unit system, the output format and the diagram files.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace travi {

enum class OutputFormat { report, csv, json };

struct BatchOptions {
  std::string data_file;
  // As the programs take a report destination: "CON" is standard output,
  // "PRN" and "LPT1" the printer, anything else a file.
  std::string destination = "CON";
  int unit_system = 2;
  OutputFormat format = OutputFormat::report;
  std::string png_prefix;  // empty: no PNG diagrams
  std::string svg_prefix;  // empty: no SVG diagrams
  bool help = false;
};

// What is wrong with the command line, for the usage message.
struct UsageError {
  std::string message;
};

std::variant<BatchOptions, UsageError> parse_batch_options(const std::vector<std::string>& arguments);

// The --help text; `program` is the tool's name, `diagrams` the names the
// diagram files end in.
std::string batch_help(const std::string& program, const std::string& summary, const std::string& diagrams);

}  // namespace travi
