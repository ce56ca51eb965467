/*
 * Turns the argument list of each subcommand into an options struct or a UsageError with the
 * message to show. The four parsers share one pattern: an Arguments cursor yields one argument at
 * a time, the loop stores options and collects bare words, and checks on missing or clashing
 * choices wait until the loop ends, so the order of options on the command line does not matter to
 * them. A fault inside the loop returns at once, and so does a help option, which therefore skips
 * the final checks.
 */
#include "tools/travi/options.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace travi::cli {
namespace {

// Walks the arguments; an option's value is the next argument or follows
// "=" in a long option ("--output=out.json").
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& list) : list_(list) {}
  bool done() const { return next_ >= list_.size(); }
  // The next argument, split at "=" when it is a long option.
  std::string take() {
    // Needs done() to be false, since the index is not checked here.
    std::string arg = list_[next_++];
    // A value left unread by the previous option must not pass to this one.
    attached_.reset();
    const auto equals = arg.find('=');
    // The split is at the first "=", so "--output=a=b" gives "--output" and "a=b". A short option
    // is not split: "-o=x" stays whole and ends up as an unknown option.
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      attached_ = arg.substr(equals + 1);
      arg.resize(equals);
    }
    return arg;
  }
  std::optional<std::string> value() {
    // An attached value is handed out once and wins over the next argument. "--output=" yields an
    // empty string rather than nothing, which is why callers test for both.
    if (attached_) return std::exchange(attached_, std::nullopt);
    if (done()) return std::nullopt;
    // The next argument is taken whatever it looks like, so "-o --csv" makes "--csv" the output
    // name.
    return list_[next_++];
  }
  bool has_attached_value() const { return attached_.has_value(); }
  // Whatever follows "--", as it stands.
  std::vector<std::string> rest() {
    std::vector<std::string> out(list_.begin() + static_cast<long>(next_), list_.end());
    next_ = list_.size();
    return out;
  }

 private:
  // Held by reference, so the caller's list must outlive the cursor.
  const std::vector<std::string>& list_;
  std::size_t next_ = 0;
  std::optional<std::string> attached_;
};

// One list serves all four parsers, and each asks it before looking at its own options. "-h" needs
// no entry because short options are never split.
bool takes_no_value(const std::string& arg) {
  return arg == "--help" || arg == "--jsonl" || arg == "--csv" || arg == "--patterns";
}

// A lone "-" is not an option, as it names standard input.
bool is_option(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

UsageError unknown(const std::string& arg) { return {"unknown option '" + arg + "'"}; }
UsageError needs_value(const std::string& arg) { return {"option '" + arg + "' needs a value"}; }

}  // namespace

std::variant<SolveOptions, UsageError> parse_solve(const std::vector<std::string>& arguments) {
  SolveOptions options;
  std::vector<std::string> files;
  Arguments args(arguments);
  while (!args.done()) {
    const std::string arg = args.take();
    // Must come before the branches: a flag's branch never asks for a value, so the text in
    // "--csv=yes" would be dropped silently.
    if (args.has_attached_value() && takes_no_value(arg)) return UsageError{"option '" + arg + "' takes no value"};
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return options;  // whatever follows it
    } else if (arg == "--jsonl") {
      options.jsonl = true;
    } else if (arg == "--csv") {
      options.csv = true;
    } else if (arg == "--patterns") {
      options.patterns = true;
    } else if (arg == "-o" || arg == "--output") {
      const auto value = args.value();
      if (!value || value->empty()) return needs_value(arg);
      options.output = *value;
    } else if (arg == "--svg" || arg == "--png" || arg == "--pdf") {
      const auto value = args.value();
      if (!value || value->empty()) return needs_value(arg);
      // A folder alone would make the hidden files .svg, .png and .pdf in it.
      if (value->back() == '/')
        return UsageError{arg + " takes the start of the files' names, such as " + *value +
                          "beam, not the folder '" + *value + "'"};
      // Dropping the two dashes leaves the format name, "svg" from "--svg". Requests pile up in
      // the order given, repeats included.
      options.drawings.push_back({arg.substr(2), *value});
    } else if (arg == "--") {
      for (std::string& file : args.rest()) files.push_back(std::move(file));
    } else if (is_option(arg)) {
      return unknown(arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() > 1) return UsageError{"one model file at a time ('" + files[1] + "' is one too many)"};
  // With --jsonl a file is optional, and the input then keeps its default "-", standard input.
  if (files.empty() && !options.jsonl) return UsageError{"which model? Give a file, or - for standard input"};
  if (!files.empty()) options.input = files[0];
  if (options.jsonl && options.csv) return UsageError{"--csv writes one model's points; it does not go with --jsonl"};
  if (options.patterns && options.drawings.empty())
    return UsageError{"--patterns shows the arrangements in the drawings: give --svg, --png or --pdf"};
  // The message names the first format requested; the drawings are known to be non-empty by then.
  if (options.jsonl && !options.drawings.empty())
    return UsageError{"--" + options.drawings[0].format + " draws one model; it does not go with --jsonl"};
  return options;
}

namespace {

// A number the whole argument spells, as strtod reads it.
std::optional<double> number_argument(const std::string& text) {
  // strtod reads nothing from an empty text and leaves end on the terminator, which would pass for
  // a valid 0.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Text left after the number refuses "2.5m", and the finite test refuses "inf", "nan" and
  // "1e999".
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::variant<InfluenceOptions, UsageError> parse_influence(const std::vector<std::string>& arguments) {
  InfluenceOptions options;
  std::vector<std::string> files;
  // Zero is both the default of at and a legitimate abscissa, so separate flags record whether the
  // options were given.
  bool at_given = false, node_given = false;
  Arguments args(arguments);
  while (!args.done()) {
    const std::string arg = args.take();
    if (args.has_attached_value() && takes_no_value(arg)) return UsageError{"option '" + arg + "' takes no value"};
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return options;  // whatever follows it
    } else if (arg == "--csv") {
      options.csv = true;
    } else if (arg == "-o" || arg == "--output" || arg == "--quantity" || arg == "--at" || arg == "--node") {
      const auto value = args.value();
      if (!value || value->empty()) return needs_value(arg);
      if (arg == "--quantity") {
        if (*value != "M" && *value != "V" && *value != "w" && *value != "theta" && *value != "R")
          return UsageError{"--quantity takes M, V, w, theta or R, not '" + *value + "'"};
        options.quantity = *value;
      } else if (arg == "--at") {
        const auto x = number_argument(*value);
        if (!x) return UsageError{"--at takes an abscissa, not '" + *value + "'"};
        options.at = *x, at_given = true;
      } else if (arg == "--node") {
        const auto k = number_argument(*value);
        // The number is read as a double, so "3" and "3e0" both give 3 while "2.5" and "0" are
        // refused. The upper bound keeps the cast to int below within range.
        if (!k || *k != std::floor(*k) || *k < 1 || *k > 1e9)
          return UsageError{"--node takes a node number from 1, not '" + *value + "'"};
        options.node = static_cast<int>(*k), node_given = true;
      } else {
        options.output = *value;
      }
    } else if (arg == "--") {
      for (std::string& file : args.rest()) files.push_back(std::move(file));
    } else if (is_option(arg)) {
      return unknown(arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() > 1) return UsageError{"one model file at a time ('" + files[1] + "' is one too many)"};
  if (files.empty()) return UsageError{"which model? Give a file, or - for standard input"};
  options.input = files[0];
  // Comes first because the checks below depend on the quantity: R takes a node and no abscissa,
  // the others an abscissa and no node.
  if (options.quantity.empty()) return UsageError{"which quantity? --quantity M, V, w, theta or R"};
  if (options.quantity == "R" && !node_given) return UsageError{"--quantity R needs --node K, the support's node"};
  if (options.quantity == "R" && at_given) return UsageError{"--quantity R takes --node, not --at"};
  if (options.quantity != "R" && !at_given) return UsageError{"--quantity " + options.quantity + " needs --at X"};
  if (options.quantity != "R" && node_given) return UsageError{"--node goes with --quantity R only"};
  return options;
}

std::variant<ImportOptions, UsageError> parse_import(const std::vector<std::string>& arguments) {
  ImportOptions options;
  // Bare words are told apart by position, the program first and the data file second, wherever
  // options stand between them.
  std::vector<std::string> words;
  Arguments args(arguments);
  while (!args.done()) {
    const std::string arg = args.take();
    if (args.has_attached_value() && takes_no_value(arg)) return UsageError{"option '" + arg + "' takes no value"};
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return options;  // whatever follows it
    } else if (arg == "-o" || arg == "--output") {
      const auto value = args.value();
      if (!value || value->empty()) return needs_value(arg);
      options.output = *value;
    } else if (arg == "--units") {
      const auto value = args.value();
      // An empty value needs no test of its own, since it fails the comparison with "1" and "2"
      // just below.
      if (!value) return needs_value(arg);
      if (*value != "1" && *value != "2")
        return UsageError{"--units takes 1 (technical) or 2 (international), not '" + *value + "'"};
      options.unit_system = *value == "1" ? 1 : 2;
    } else if (arg == "--") {
      for (std::string& word : args.rest()) words.push_back(std::move(word));
    } else if (is_option(arg)) {
      return unknown(arg);
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty()) return UsageError{"which program's file? lorvante or mirdasco"};
  options.program = words[0];
  if (options.program != "lorvante" && options.program != "mirdasco")
    return UsageError{"unknown program '" + options.program + "': lorvante or mirdasco"};
  if (words.size() < 2) return UsageError{"which data file?"};
  if (words.size() > 2) return UsageError{"one data file at a time ('" + words[2] + "' is one too many)"};
  options.input = words[1];
  // Zero is the default and --units can only store 1 or 2, so it means the option was not given.
  if (options.unit_system == 0)
    return UsageError{"--units 1 or --units 2 is needed: a data file does not say its units"};
  return options;
}

std::variant<ReportOptions, UsageError> parse_report(const std::vector<std::string>& arguments) {
  ReportOptions options;
  std::vector<std::string> files;
  Arguments args(arguments);
  while (!args.done()) {
    const std::string arg = args.take();
    if (args.has_attached_value() && takes_no_value(arg)) return UsageError{"option '" + arg + "' takes no value"};
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return options;  // whatever follows it
    } else if (arg == "-o" || arg == "--output") {
      const auto value = args.value();
      if (!value || value->empty()) return needs_value(arg);
      options.output = *value;
    } else if (arg == "--") {
      for (std::string& file : args.rest()) files.push_back(std::move(file));
    } else if (is_option(arg)) {
      return unknown(arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() > 1) return UsageError{"one model file at a time ('" + files[1] + "' is one too many)"};
  if (files.empty()) return UsageError{"which model? Give a file, or - for standard input"};
  options.input = files[0];
  // Unlike the other parsers' options, the output here has no default, so even standard output
  // must be asked for with "-o -".
  if (options.output.empty()) return UsageError{"where does the sheet go? -o SHEET.pdf or -o SHEET.html"};
  return options;
}

}  // namespace travi::cli
