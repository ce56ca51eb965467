// The command lines of travi's subcommands, parsed into plain options.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace travi::cli {

// What is wrong with a command line, for the usage message (exit status 2).
struct UsageError {
  std::string message;
};

// One diagram request: --svg, --png or --pdf and its file prefix.
struct Drawing {
  std::string format;  // "svg", "png" or "pdf"
  std::string prefix;
};

struct SolveOptions {
  std::string input = "-";   // a model file, "-" for standard input
  std::string output = "-";  // "-" for standard output
  bool jsonl = false;        // one model a line in, one result a line out
  bool csv = false;          // the points as a table instead of JSON
  std::vector<Drawing> drawings;
  bool patterns = false;     // the drawings of combinations show their arrangements
  bool help = false;
};

struct InfluenceOptions {
  std::string input = "-";
  std::string output = "-";
  std::string quantity;       // "M", "V", "w", "theta" or "R"
  double at = 0;              // --at, for all but R
  int node = 0;               // --node, from 1, for R
  bool csv = false;
  bool help = false;
};

struct ImportOptions {
  std::string program;  // "lorvante" or "mirdasco"
  std::string input;
  std::string output = "-";
  int unit_system = 0;  // 1 technical, 2 international
  bool help = false;
};

struct ReportOptions {
  std::string input = "-";  // a model file, "-" for standard input
  std::string output;       // the sheet: HTML for a name ending in .html or .htm, else PDF; "-" standard output
  bool help = false;
};

std::variant<SolveOptions, UsageError> parse_solve(const std::vector<std::string>& arguments);
std::variant<InfluenceOptions, UsageError> parse_influence(const std::vector<std::string>& arguments);
std::variant<ImportOptions, UsageError> parse_import(const std::vector<std::string>& arguments);
std::variant<ReportOptions, UsageError> parse_report(const std::vector<std::string>& arguments);

// The --help texts.
extern const char* const TRAVI_HELP;
extern const char* const SOLVE_HELP;
extern const char* const IMPORT_HELP;
extern const char* const INFLUENCE_HELP;
extern const char* const REPORT_HELP;

}  // namespace travi::cli
