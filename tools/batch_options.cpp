/*
 * Turns a list of command line arguments into a BatchOptions or the first UsageError met.
 * parse_batch_options looks for a help request, then walks the arguments in order: a name found in
 * VALUED goes with its value to set_value, another option to set_switch, and the rest are
 * collected as files and counted at the end. A later option overwrites an earlier one, except that
 * --csv and --json refuse each other. Nothing is printed or opened here.
 */
#include "tools/batch_options.h"

#include <optional>

namespace travi {
namespace {

// Options that take a value, in the "--name VALUE" and "--name=VALUE" forms.
enum class Valued { output, units, png, svg };

struct ValuedName {
  const char* name;
  Valued option;
};

// Names are matched whole, after any "=VALUE" has been cut off. A value joined to the short form,
// as in "-oout.txt", matches no entry and ends as an unknown option.
constexpr ValuedName VALUED[] = {
    {"-o", Valued::output},   {"--output", Valued::output}, {"--units", Valued::units},
    {"--png", Valued::png},   {"--svg", Valued::svg},
};

std::optional<Valued> valued_option(const std::string& name) {
  for (const ValuedName& v : VALUED) {
    if (name == v.name) return v.option;
  }
  return std::nullopt;
}

// `name` is the spelling that was typed, so the message for a missing value says -o or --output as
// the user wrote it.
std::optional<UsageError> set_value(BatchOptions& options, Valued option, const std::string& name,
                                    const std::string& value) {
  // Empty stands for "--units=", for an empty argument and for an option at the end of the line.
  // An empty prefix would otherwise read as no diagrams.
  if (value.empty()) return UsageError{name + " needs a value"};
  switch (option) {
    case Valued::output:
      options.destination = value;
      break;
    case Valued::units:
      // Compared as text, so "01" is refused, and the line below has only two values to tell
      // apart.
      if (value != "1" && value != "2") return UsageError{"--units takes 1 (technical) or 2 (international)"};
      options.unit_system = value == "1" ? 1 : 2;
      break;
    case Valued::png:
      options.png_prefix = value;
      break;
    case Valued::svg:
      options.svg_prefix = value;
      break;
  }
  return std::nullopt;
}

std::optional<UsageError> set_switch(BatchOptions& options, const std::string& name) {
  if (name == "--technical") {
    options.unit_system = 1;
  } else if (name == "--international") {
    options.unit_system = 2;
  } else if (name == "--csv" || name == "--json") {
    const OutputFormat format = name == "--csv" ? OutputFormat::csv : OutputFormat::json;
    // The default, report, doubles as "no format chosen yet". "--json --json" passes because the
    // format is unchanged; "--csv --json" finds csv already set and is refused.
    if (options.format != OutputFormat::report && options.format != format)
      return UsageError{"--csv and --json exclude each other"};
    options.format = format;
  } else {
    return UsageError{"unknown option " + name};
  }
  return std::nullopt;
}

bool is_help(const std::string& argument) { return argument == "-h" || argument == "--help"; }

}  // namespace

std::variant<BatchOptions, UsageError> parse_batch_options(const std::vector<std::string>& arguments) {
  BatchOptions options;
  // Help is sought before anything is checked, so it wins over errors on either side of it. The
  // options returned then have no data file, and the caller must test `help` first.
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (is_help(argument)) {
      options.help = true;
      return options;
    }
  }
  std::vector<std::string> files;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument and a lone "-" are too short to be options and count as files.
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // Only the first "=" splits: "--output=a=b" gives the value "a=b". Without one, substr takes
    // the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (const std::optional<Valued> option = valued_option(name)) {
      std::string value;
      if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like, even with a leading hyphen, and the
        // increment keeps it from being read again as an option or a file.
        value = arguments[++i];
      }
      if (auto error = set_value(options, *option, name, value)) return *error;
    } else if (equals != std::string::npos) {
      return UsageError{name + " takes no value"};
    } else if (auto error = set_switch(options, name)) {
      return *error;
    }
  }
  // Files are counted after the loop, so a wrong option is reported before a missing or surplus
  // file.
  if (files.empty()) return UsageError{"no data file given"};
  if (files.size() > 1) return UsageError{"one data file only, not " + std::to_string(files.size())};
  options.data_file = files.front();
  return options;
}

// `diagrams` follows PREFIX directly in the text, so it has to bring its own separator.
std::string batch_help(const std::string& program, const std::string& summary, const std::string& diagrams) {
  return "Usage: " + program + " [OPTION]... DATA_FILE\n" + summary +
         "\n"
         "\n"
         "  -o, --output DEST   where the output goes: a file, CON for standard output\n"
         "                      (the default), PRN or LPT1 for the printer (TRAVI_PRINTER)\n"
         "      --units 1|2     unit system of the data file: 1 technical (t, tm, kg/cm2),\n"
         "                      2 international (kN, kNm, N/mm2, the default)\n"
         "      --technical     the same as --units 1\n"
         "      --international the same as --units 2\n"
         "      --csv           all results and the equilibrium check as CSV, instead of\n"
         "                      the report\n"
         "      --json          the same as JSON\n"
         "      --png PREFIX    the diagrams as PNG pictures: PREFIX" + diagrams + ".png\n"
         "      --svg PREFIX    the diagrams as SVG drawings: PREFIX" + diagrams + ".svg\n"
         "  -h, --help          this text\n"
         "\n"
         "Exit status: 0 when solved, 1 for a data file that cannot be read or solved\n"
         "(or an output that cannot be written), 2 for a wrong command line.\n";
}

}  // namespace travi
