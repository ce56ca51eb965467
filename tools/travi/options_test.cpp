/*
 * Runs the four command-line parsers on literal argument lists and checks either the options they
 * return or the refusal. Accepted lines are compared field by field. Refused ones are mostly
 * compared with the full message, so a change of wording in a parser must be matched here. Since a
 * parser returns a variant, most tests first assert which alternative it holds; where std::get is
 * called directly, the wrong alternative throws and the test fails.
 */
#include "tools/travi/options.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace travi::cli {
namespace {

using Args = std::vector<std::string>;

TEST(SolveOptions, Accepted) {
  // Each row pairs a command line with the four fields it must produce. They cover values given
  // apart and attached, options before and after the file, the default "-", and "--" turning "-o"
  // into a file name.
  const struct {
    Args args;
    std::string input, output;
    bool jsonl, csv;
  } cases[] = {
      {{"beam.json"}, "beam.json", "-", false, false},
      {{"-"}, "-", "-", false, false},
      {{"-o", "out.json", "beam.json"}, "beam.json", "out.json", false, false},
      {{"--output=out.csv", "--csv", "beam.json"}, "beam.json", "out.csv", false, true},
      {{"--jsonl"}, "-", "-", true, false},
      {{"--jsonl", "sweep.jsonl", "--output", "r.jsonl"}, "sweep.jsonl", "r.jsonl", true, false},
      {{"--", "-o"}, "-o", "-", false, false},
  };
  for (const auto& c : cases) {
    // The label is the first argument, so a row here must not have an empty list.
    SCOPED_TRACE(c.args.front());
    const auto parsed = parse_solve(c.args);
    // The streamed message is evaluated only when the assertion fails, so std::get<UsageError> is
    // not reached for a line that parsed.
    ASSERT_TRUE(std::holds_alternative<SolveOptions>(parsed)) << std::get<UsageError>(parsed).message;
    const SolveOptions& o = std::get<SolveOptions>(parsed);
    EXPECT_EQ(o.input, c.input);
    EXPECT_EQ(o.output, c.output);
    EXPECT_EQ(o.jsonl, c.jsonl);
    EXPECT_EQ(o.csv, c.csv);
  }
  EXPECT_TRUE(std::get<SolveOptions>(parse_solve({"--help"})).help);
  // The model file stands between the drawing options to show that it ends neither the options nor
  // the list of drawings. The second request is the attached form, "--pdf=b".
  const auto drawn = std::get<SolveOptions>(parse_solve({"--svg", "a", "--pdf=b", "m.json", "--png", "a"}));
  ASSERT_EQ(drawn.drawings.size(), 3u);
  EXPECT_EQ(drawn.drawings[1].format, "pdf");
  EXPECT_EQ(drawn.drawings[1].prefix, "b");
}

// --help is the help whatever follows it, as far as it is read: a wrong
// option before it is still wrong.
TEST(Options, HelpWhateverFollowsIt) {
  // UsageError has no help member, so the choice must be made at compile time: with a plain if,
  // the lambda would not compile for that alternative. A refusal counts as no help.
  const auto help = [](const auto& parsed) {
    return std::visit([](const auto& o) {
      if constexpr (std::is_same_v<std::decay_t<decltype(o)>, UsageError>) return false;
      else return o.help;
    }, parsed);
  };
  EXPECT_TRUE(help(parse_solve({"--help", "--frob"})));
  // Two files would be refused after the loop, but help returns before that check.
  EXPECT_TRUE(help(parse_solve({"-h", "a.json", "b.json"})));
  // The trailing --quantity lacks its value, which is never noticed because help has already
  // returned.
  EXPECT_TRUE(help(parse_influence({"m.json", "--help", "--quantity"})));
  EXPECT_TRUE(help(parse_import({"--help", "--units", "3"})));
  EXPECT_TRUE(help(parse_report({"-h", "--frob"})));
  EXPECT_FALSE(help(parse_solve({"--frob", "--help"})));
  EXPECT_FALSE(help(parse_influence({"--quantity", "--help"})));  // --help is the quantity, and not one
}

TEST(InfluenceOptions, Accepted) {
  const auto m = std::get<InfluenceOptions>(parse_influence({"b.json", "--quantity", "M", "--at=2.5", "--csv"}));
  EXPECT_EQ(m.input, "b.json");
  EXPECT_EQ(m.quantity, "M");
  EXPECT_EQ(m.at, 2.5);
  EXPECT_TRUE(m.csv);
  const auto r = std::get<InfluenceOptions>(parse_influence({"--quantity", "R", "--node", "3", "-o", "r.json", "b.json"}));
  EXPECT_EQ(r.node, 3);
  EXPECT_EQ(r.output, "r.json");
  // In order: M without an abscissa, R with an abscissa but no node, M with a node as well, node 0
  // where numbering starts at 1, and no quantity at all. The label is the last argument of the
  // line.
  for (const Args& wrong : {Args{"b.json", "--quantity", "M"}, Args{"b.json", "--quantity", "R", "--at", "1"},
                            Args{"b.json", "--quantity", "M", "--at", "1", "--node", "2"},
                            Args{"b.json", "--quantity", "R", "--node", "0"}, Args{"b.json", "--at", "1"}})
    EXPECT_TRUE(std::holds_alternative<UsageError>(parse_influence(wrong))) << wrong.back();
  EXPECT_TRUE(std::get<SolveOptions>(parse_solve({"--svg", "p", "--patterns", "m.json"})).patterns);
}

TEST(ImportOptions, Accepted) {
  const auto parsed = parse_import({"mirdasco", "solaio.dat", "--units", "2", "-o", "solaio.json"});
  ASSERT_TRUE(std::holds_alternative<ImportOptions>(parsed));
  const ImportOptions& o = std::get<ImportOptions>(parsed);
  EXPECT_EQ(o.program, "mirdasco");
  EXPECT_EQ(o.input, "solaio.dat");
  EXPECT_EQ(o.output, "solaio.json");
  EXPECT_EQ(o.unit_system, 2);
  // The option comes before both words here, which must not shift which one is the program and
  // which the data file.
  EXPECT_EQ(std::get<ImportOptions>(parse_import({"--units=1", "lorvante", "a.dat"})).unit_system, 1);
}

TEST(ReportOptions, AcceptedAndRefused) {
  const auto parsed = parse_report({"beam.json", "--output=sheet.html"});
  ASSERT_TRUE(std::holds_alternative<ReportOptions>(parsed));
  EXPECT_EQ(std::get<ReportOptions>(parsed).input, "beam.json");
  EXPECT_EQ(std::get<ReportOptions>(parsed).output, "sheet.html");
  EXPECT_TRUE(std::get<ReportOptions>(parse_report({"-h"})).help);
  // The third row gives an output so that the second file is its only fault. The last shows that
  // an option of another subcommand is unknown to this one.
  const struct {
    Args args;
    std::string message;
  } refused[] = {
      {{"beam.json"}, "where does the sheet go? -o SHEET.pdf or -o SHEET.html"},
      {{"-o", "s.pdf"}, "which model? Give a file, or - for standard input"},
      {{"a.json", "b.json", "-o", "s.pdf"}, "one model file at a time ('b.json' is one too many)"},
      {{"a.json", "-o"}, "option '-o' needs a value"},
      {{"a.json", "--svg", "x"}, "unknown option '--svg'"},
  };
  for (const auto& c : refused) {
    const auto result = parse_report(c.args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << c.message;
    EXPECT_EQ(std::get<UsageError>(result).message, c.message);
  }
}

TEST(Options, WrongCommandLinesAreRefusedWithTheReason) {
  const struct {
    // Chooses the parser for the row: parse_import when true, parse_solve when false.
    bool import;
    // A row should hold one fault, or the one met first, as only one message comes back. "--jsonl
    // --csv" needs no file, because --jsonl lifts that requirement and lets the clash be reached.
    Args args;
    std::string message;
  } cases[] = {
      {false, {}, "which model? Give a file, or - for standard input"},
      {false, {"a.json", "b.json"}, "one model file at a time ('b.json' is one too many)"},
      {false, {"--frob", "a.json"}, "unknown option '--frob'"},
      {false, {"a.json", "-o"}, "option '-o' needs a value"},
      {false, {"--csv=yes", "a.json"}, "option '--csv' takes no value"},
      {false, {"--jsonl", "--csv"}, "--csv writes one model's points; it does not go with --jsonl"},
      {false, {"--jsonl", "--png", "p"}, "--png draws one model; it does not go with --jsonl"},
      {false, {"--pdf"}, "option '--pdf' needs a value"},
      {false, {"--svg", "drawings/", "a.json"},
       "--svg takes the start of the files' names, such as drawings/beam, not the folder 'drawings/'"},
      {true, {}, "which program's file? lorvante or mirdasco"},
      {true, {"winkler", "a.dat", "--units", "1"}, "unknown program 'winkler': lorvante or mirdasco"},
      {true, {"lorvante", "--units", "1"}, "which data file?"},
      {true, {"lorvante", "a.dat"}, "--units 1 or --units 2 is needed: a data file does not say its units"},
      {true, {"lorvante", "a.dat", "--units", "3"}, "--units takes 1 (technical) or 2 (international), not '3'"},
      {true, {"lorvante", "a.dat", "b.dat", "--units", "1"}, "one data file at a time ('b.dat' is one too many)"},
  };
  for (const auto& c : cases) {
    // Labelled by message rather than by first argument, since some rows have no arguments.
    SCOPED_TRACE(c.message);
    // The two parsers return different variant types, so each branch repeats the same two checks
    // on its own result.
    if (c.import) {
      const auto parsed = parse_import(c.args);
      ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
      EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
    } else {
      const auto parsed = parse_solve(c.args);
      ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
      EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
    }
  }
}

}  // namespace
}  // namespace travi::cli
