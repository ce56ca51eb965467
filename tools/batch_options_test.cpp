/*
 * Checks parse_batch_options through tables of argument lists: accepted lines are compared field
 * by field, refused ones by their exact message, and help is tried alone and among errors. No file
 * is opened, so the names in the tables need not exist.
 */
#include "tools/batch_options.h"

#include <gtest/gtest.h>

namespace travi {
namespace {

TEST(BatchOptions, ReadsEveryForm) {
  struct Case {
    std::vector<std::string> arguments;
    std::string destination;
    int unit_system;
    OutputFormat format;
    std::string png, svg;
  };
  // Fields a case does not set are expected at their defaults. The row with both unit switches
  // shows that the last one wins, and the repeated --json that a format may be given twice.
  const Case cases[] = {
      {{"beam.dat"}, "CON", 2, OutputFormat::report, "", ""},
      {{"-o", "out.txt", "--units", "1", "beam.dat"}, "out.txt", 1, OutputFormat::report, "", ""},
      {{"beam.dat", "--output=PRN", "--units=2"}, "PRN", 2, OutputFormat::report, "", ""},
      {{"--technical", "--csv", "beam.dat"}, "CON", 1, OutputFormat::csv, "", ""},
      {{"--technical", "--international", "--json", "--json", "beam.dat"}, "CON", 2, OutputFormat::json, "", ""},
      {{"--png", "out/a", "--svg=b", "beam.dat"}, "CON", 2, OutputFormat::report, "out/a", "b"},
      // After "--" a name that starts with a hyphen is a file.
      {{"--units", "1", "--", "-beam.dat"}, "CON", 1, OutputFormat::report, "", ""},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_batch_options(c.arguments);
    // The text after << is evaluated only on failure, when the variant does hold a UsageError.
    ASSERT_TRUE(std::holds_alternative<BatchOptions>(parsed)) << std::get<UsageError>(parsed).message;
    const BatchOptions& o = std::get<BatchOptions>(parsed);
    EXPECT_EQ(o.destination, c.destination);
    EXPECT_EQ(o.unit_system, c.unit_system);
    EXPECT_EQ(o.format, c.format);
    EXPECT_EQ(o.png_prefix, c.png);
    EXPECT_EQ(o.svg_prefix, c.svg);
    EXPECT_FALSE(o.help);
    // The last argument tells the cases apart: only the "--" case ends in "-beam.dat". Elsewhere
    // the file is "beam.dat", even where an option comes last.
    EXPECT_EQ(o.data_file, c.arguments.back() == "-beam.dat" ? "-beam.dat" : "beam.dat");
  }
}

TEST(BatchOptions, RefusesWrongCommandLines) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The two missing values take different paths: "--units=" has an empty text after the sign,
  // while "-o" at the end has no argument left to take.
  const Case cases[] = {
      {{}, "no data file given"},
      {{"a.dat", "b.dat"}, "one data file only, not 2"},
      {{"--units", "3", "a.dat"}, "--units takes 1 (technical) or 2 (international)"},
      {{"--units=", "a.dat"}, "--units needs a value"},
      {{"a.dat", "-o"}, "-o needs a value"},
      {{"--csv", "--json", "a.dat"}, "--csv and --json exclude each other"},
      {{"--verbose", "a.dat"}, "unknown option --verbose"},
      {{"--csv=yes", "a.dat"}, "--csv takes no value"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_batch_options(c.arguments);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.message;
    EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
  }
}

TEST(BatchOptions, HelpWinsOverEverythingElse) {
  // The second list holds a refused unit system before -h and two files after it, either of which
  // would be an error without the help request.
  for (const auto& arguments : std::vector<std::vector<std::string>>{{"--help"}, {"--units", "7", "-h", "x", "y"}}) {
    const auto parsed = parse_batch_options(arguments);
    ASSERT_TRUE(std::holds_alternative<BatchOptions>(parsed));
    EXPECT_TRUE(std::get<BatchOptions>(parsed).help);
  }
}

}  // namespace
}  // namespace travi
