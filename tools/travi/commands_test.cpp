// The travi command as a user runs it: the examples, the exit statuses,
// the output files and the messages.
#include "tools/travi/commands.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tools/travi/model_reader.h"
#include "tests/test_support.h"

namespace travi::cli {
namespace {

using test::read_file;
using test::source_path;
using test::text_of;

namespace fs = std::filesystem;

// What one run leaves behind: the exit status and the whole text of both streams, kept apart so
// that a test can tell a result from a message.
struct Outcome {
  int status;
  std::string out, err;
};

// Calls run_travi inside the test process, with temporary files standing for the standard streams.
// Both are read before they are closed, because a tmpfile is deleted by its fclose.
Outcome travi(const std::vector<std::string>& arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = run_travi(arguments, out, err);
  Outcome run{status, text_of(out), text_of(err)};
  std::fclose(out);
  std::fclose(err);
  return run;
}

// A directory of its own for one test, made by the constructor and deleted with all it holds by
// the destructor, so files of one test cannot be taken for those of another, even when an
// assertion leaves the test early.
class Folder {
 public:
  Folder() {
    // mkdtemp writes the unique name over the six X in place, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/travi-command-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~Folder() { fs::remove_all(path_); }
  // An empty name gives the folder itself with a slash at the end, which the tests use to hand a
  // directory to a command that expects a file.
  fs::path operator/(const std::string& name) const { return path_ / name; }
  // The stream is a temporary, closed at the end of its statement, so the text is on disk before
  // the path is returned to the caller.
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return (path_ / name).string();
  }

 private:
  fs::path path_;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every example solves, and its loads balance its reactions and soil.
TEST(Examples, EachSolvesInEquilibrium) {
  for (const char* name : {"propped_cantilever", "fixed_fixed", "floor_beam", "foundation_beam", "spring_supports"}) {
    SCOPED_TRACE(name);
    const std::string path = source_path("examples/engine/" + std::string(name) + ".json").string();
    const Outcome run = travi({"solve", path});
    ASSERT_EQ(run.status, EXIT_DONE) << run.err;
    // The same file is solved again through the library, because the residual is compared as a
    // number and not as printed text. The tolerance is relative to the applied load, and the
    // strict comparison needs that load to be nonzero: with 0 applied, a residual of 0 would not
    // pass.
    engine::Model model;
    ModelReader().read(read_file(path), model);
    const engine::Results results = engine::solve(model);
    EXPECT_LT(std::abs(results.equilibrium.residual), 1e-9 * std::abs(results.equilibrium.applied));
    EXPECT_TRUE(has(run.out, "\"title\": \"" + model.title + "\""));
  }
}

TEST(Examples, TheSweepSolvesEveryLine) {
  Folder folder;
  const Outcome run = travi({"solve", "--jsonl", source_path("examples/engine/sweep.jsonl"), "-o", (folder / "r.jsonl").string()});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  const std::string results = read_file(folder / "r.jsonl");
  // One newline for each line of the sweep. A line that cannot be solved also gives a line of
  // output, with an "error" key, so the count alone would not show a failure and the next check is
  // needed.
  EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 1000);
  EXPECT_FALSE(has(results, "\"error\""));
}

TEST(Examples, TextbookFiguresOfTheSingleSpans) {
  engine::Model model;
  ModelReader().read(read_file(source_path("examples/engine/propped_cantilever.json")), model);
  const engine::Results propped = engine::solve(model);
  // Under a uniform load the fixed end has w L^2 / 8 and the span 9 w L^2 / 128. With 54 at the
  // end, w L^2 is 432, and 9 x 432 / 128 = 30.375.
  EXPECT_NEAR(propped.spans[0].M_left, -54, 1e-9);
  EXPECT_NEAR(propped.spans[0].M_max.value, 30.375, 1e-9);
  EXPECT_NEAR(propped.at[0].M, 0, 1e-9);  // the moment changes sign at L/4
  ModelReader().read(read_file(source_path("examples/engine/fixed_fixed.json")), model);
  const engine::Results fixed = engine::solve(model);
  // The two end moments differ, so an exchange of left and right would show here.
  EXPECT_NEAR(fixed.spans[0].M_left, -126.875, 1e-9);
  EXPECT_NEAR(fixed.spans[0].M_right, -108.125, 1e-9);
}

TEST(Commands, SolveWritesJsonCsvAndDrawingsToFiles) {
  Folder folder;
  const std::string model = source_path("examples/engine/floor_beam.json");
  Outcome run = travi({"solve", "-o", (folder / "r.json").string(), model});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  // With -o the result goes to the file alone; standard output has to stay empty.
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(has(read_file(folder / "r.json"), "\"equilibrium\": {"));
  run = travi({"solve", "--csv", model});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  EXPECT_EQ(run.out.rfind("span,x,M,V,w,theta,soil\n1,0,", 0), 0u) << run.out.substr(0, 80);
  // The header and 11 rows for each of four spans, 45 lines: 10 equal intervals have 11 ends, and
  // a node between two spans is written once for each of them.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1 + 4 * 11);
  // Both formats share the prefix and differ by the extension the command adds. The JSON is sent
  // to /dev/null, and the PNG, which was not asked for, must not appear.
  run = travi({"solve", "--svg", (folder / "d").string(), "--pdf", (folder / "d").string(), "-o", "/dev/null", model});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  EXPECT_TRUE(has(read_file(folder / "d.svg"), "<svg"));
  EXPECT_EQ(read_file(folder / "d.pdf").substr(0, 5), "%PDF-");
  EXPECT_FALSE(fs::exists(folder / "d.png"));
}

// The examples of combinations: the envelopes in the results, their
// drawings with the arrangements, and the influence line of the two spans.
TEST(Commands, CombinationsEnvelopesAndInfluenceLines) {
  Folder folder;
  const std::string two = source_path("examples/engine/two_span_pattern.json");
  Outcome run = travi({"solve", two});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  // The support moment -w L^2 / 8 with both spans loaded, the span moment
  // 49 w L^2 / 512 with one.
  const std::string envelope = run.out.substr(run.out.find("\"combinations\": ["));
  // The line break and its indentation are part of the strings searched for, so a change of the
  // JSON layout fails here just as a change of the values would.
  const std::string line = "\n            ";
  const std::string support = "\"M_min\": {" + line + "\"x\": 6," + line + "\"value\": ";
  ASSERT_TRUE(has(envelope, support));
  // The number starts right after the matched text, at the position found plus its length. With L
  // = 6, the 45 of w L^2 / 8 means w = 10.
  EXPECT_NEAR(std::strtod(envelope.c_str() + envelope.find(support) + support.size(), nullptr), -45, 1e-9);
  EXPECT_TRUE(has(envelope, "\"pattern\": [1, 2]\n"));
  // The abscissa is 7 L / 16 = 2.625, the seventh of the 0.375 steps along the span, and the
  // moment is 49 x 10 x 36 / 512 = 34.453125.
  const std::string span = "\"M_max\": {" + line + "\"x\": 2.625," + line + "\"value\": ";
  const std::size_t at = envelope.find(span);
  ASSERT_NE(at, std::string::npos);
  // strtod leaves this at the first character after the number. The check below starts there, so
  // the pattern it finds belongs to this very extreme and not to another one further on.
  char* end = nullptr;
  EXPECT_NEAR(std::strtod(envelope.c_str() + at + span.size(), &end), 34.453125, 1e-9);
  EXPECT_EQ(std::string(end).rfind("," + line + "\"pattern\": [1]\n", 0), 0u);
  run = travi({"solve", "--csv", two});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  EXPECT_EQ(run.out.rfind("combination,span,x,M_max,M_min,V_max,V_min,w_max,w_min,theta_max,theta_min\nQ,1,0,", 0), 0u)
      << run.out.substr(0, 120);
  // The header and 17 rows for each of two spans: 16 intervals of 0.375 over a length of 6.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1 + 2 * 17);
  run = travi({"solve", "--svg", (folder / "env").string(), "--patterns", "-o", "/dev/null",
               source_path("examples/engine/floor_combinations.json")});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  // A model with combinations gives one drawing for each, numbered from 1 after the prefix; the
  // plain env.svg must not be written beside them.
  for (const char* file : {"env-1.svg", "env-2.svg"}) {
    const std::string svg = read_file(folder / file);
    EXPECT_TRUE(has(svg, "id=\"envelope-M\"")) << file;
    EXPECT_TRUE(has(svg, "id=\"arrangement-M-1\"")) << file;
  }
  EXPECT_FALSE(fs::exists(folder / "env.svg"));
  run = travi({"influence", two, "--quantity", "R", "--node", "2", "--csv"});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  // For a unit load at a = 0.375 / 6 = 0.0625 of the first span the middle reaction is (3a - a^3)
  // / 2 = 0.0936279296875. The 28 characters compared stop just before the last digit.
  EXPECT_EQ(run.out.substr(0, 28), "x,R\n0,0\n0.375,0.093627929687") << run.out.substr(0, 60);
  // Here the middle node counts once, unlike in the table of results: 2 x 16 + 1 = 33 points under
  // the header.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1 + 33);
  run = travi({"influence", two, "--quantity", "M", "--at", "6"});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  EXPECT_TRUE(has(run.out, "\"quantity\": \"M\",\n  \"at\": 6,\n  \"points\": [\n    {\"x\": 0, \"value\": 0},"))
      << run.out.substr(0, 200);
  // The section between two points is on the line, twice for V: the force
  // just left of it, then just right. The table has the rows of the JSON.
  run = travi({"influence", two, "--quantity", "V", "--at", "3.3"});
  ASSERT_EQ(run.status, EXIT_DONE) << run.err;
  // 3.3 lies between the regular points 3 and 3.375. The two values there differ by exactly 1, the
  // unit load passing the section: 0.35409375 + 0.64590625 = 1.
  EXPECT_TRUE(has(run.out, "{\"x\": 3, \"value\": -0.59375},\n    {\"x\": 3.3, \"value\": -0.64590625},\n"
                           "    {\"x\": 3.3, \"value\": 0.35409375},\n    {\"x\": 3.375, "))
      << run.out;
  const Outcome table = travi({"influence", two, "--quantity", "V", "--at", "3.3", "--csv"});
  ASSERT_EQ(table.status, EXIT_DONE) << table.err;
  std::string rows = "x,V\n";
  // Rebuilds the table from the JSON by cutting out the digits as text, so that both formats must
  // print each number alike. The 6 and the 11 are the lengths of the two pieces of JSON before the
  // abscissa and before the value.
  for (std::size_t at = run.out.find("{\"x\": "); at != std::string::npos; at = run.out.find("{\"x\": ", at + 1)) {
    const std::size_t comma = run.out.find(", \"value\": ", at), close = run.out.find('}', at);
    rows += run.out.substr(at + 6, comma - at - 6) + "," + run.out.substr(comma + 11, close - comma - 11) + "\n";
  }
  EXPECT_EQ(table.out, rows);
  // 33 regular points, and two rows more for the section at 3.3.
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 1 + 33 + 2);
}

TEST(Commands, FailuresNameTheFileAndExitWithTheirStatus) {
  Folder folder;
  // The span runs from 0 to 5 and the load stands at 7. The file is valid JSON on a single line,
  // so it also serves as a one-line input for --jsonl.
  const std::string outside = folder.write(
      "outside.json", R"({"spans":[{"length":5,"EI":1}],"supports":["pin","pin"],"loads":[{"type":"point","span":1,"P":1,"at":7}]})");
  // With both ends free nothing holds the beam, so the file reads well and the failure comes from
  // solving it.
  const std::string mechanism =
      folder.write("free.json", R"({"spans":[{"length":5,"EI":1}],"supports":["free","free"]})");
  const std::string no_comma = folder.write("no_comma.json", "{\"spans\":[{\"length\":5,\"EI\":1}]\n  \"supports\":[]}");
  // A model without a fault, for the cases where the section, the node or an option is what cannot
  // be accepted.
  const std::string sound = folder.write("sound.json", R"({"spans":[{"length":5,"EI":1}],"supports":["pin","pin"],
    "loads":[{"type":"udl","span":1,"w":1}]})");
  // Each message is searched for anywhere in the error text. Cases with two faults fix which is
  // reported: a wrong option on the outside file gives EXIT_BAD_USAGE, so options are checked
  // before the model, and the mechanism asked for a section at 9 is reported as a mechanism, not
  // for its section.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {{"solve", outside}, EXIT_BAD_MODEL, "travi: error: /loads/0/at: 7 is outside the span (0 to 5): " + outside},
      {{"solve", mechanism}, EXIT_BAD_MODEL, "mechanism"},
      {{"solve", no_comma}, EXIT_BAD_MODEL,
       "travi: error: line 2, column 3: not a JSON document: expected ',' or '}': " + no_comma},
      {{"solve", (folder / "none.json").string()}, EXIT_BAD_MODEL,
       "travi: error: No such file or directory: " + (folder / "none.json").string()},
      {{"solve", "--jsonl", (folder / "none.jsonl").string()}, EXIT_BAD_MODEL,
       "travi: error: No such file or directory: " + (folder / "none.jsonl").string()},
      {{"solve", "--jsonl", (folder / "").string()}, EXIT_BAD_MODEL,
       "travi: error: Is a directory: " + (folder / "").string()},
      {{"solve", "--jsonl", outside}, EXIT_BAD_MODEL, "1 of 1 lines are not models that can be solved: " + outside},
      {{"solve", "-o", (folder / "no/such/folder.json").string(), source_path("examples/engine/fixed_fixed.json")},
       EXIT_BAD_MODEL, "folder.json"},
      {{"import", "lorvante", source_path("lorvante/testdata/ends_early.dat"), "--units", "1"}, EXIT_BAD_MODEL,
       "ends_early.dat"},
      {{"solve"}, EXIT_BAD_USAGE, "travi solve: which model?"},
      {{"import", "lorvante", "x.dat"}, EXIT_BAD_USAGE, "--units 1 or --units 2 is needed"},
      {{"influence", outside, "--quantity", "M", "--at", "1"}, EXIT_BAD_MODEL, "/loads/0/at: 7 is outside the span"},
      {{"influence", mechanism, "--quantity", "M", "--at", "9"}, EXIT_BAD_MODEL, "mechanism"},
      {{"influence", sound, "--quantity", "M", "--at", "9"}, EXIT_BAD_MODEL,
       "travi: error: the section at 9 is outside the beam (0 to 5): " + sound},
      {{"influence", sound, "--quantity", "R", "--node", "3"}, EXIT_BAD_MODEL, "there is no node 3"},
      {{"influence", outside, "--quantity", "R"}, EXIT_BAD_USAGE, "--quantity R needs --node K"},
      {{"influence", outside, "--quantity", "N", "--at", "1"}, EXIT_BAD_USAGE,
       "--quantity takes M, V, w, theta or R, not 'N'"},
      {{"influence", outside, "--quantity", "V", "--at", "1m"}, EXIT_BAD_USAGE, "--at takes an abscissa, not '1m'"},
      {{"solve", "--patterns", outside}, EXIT_BAD_USAGE, "--patterns shows the arrangements in the drawings"},
      {{"solve", "--svg", (folder / "plain").string(), "--patterns", sound}, EXIT_BAD_MODEL,
       "travi: error: --patterns draws the load arrangements of combinations, and the model has none: " + sound},
      {{"frob"}, EXIT_BAD_USAGE, "travi: unknown command 'frob'"},
      {{"help", "frob"}, EXIT_BAD_USAGE, "travi: no help on 'frob'"},
      {{"help", "solve", "--csv"}, EXIT_BAD_USAGE, "travi: help on one command at a time ('--csv' is one too many)"},
      {{}, EXIT_BAD_USAGE, "which command?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = travi(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(has(run.err, c.message)) << run.err;
  }
  // The output path with missing folders must fail without creating them.
  EXPECT_FALSE(fs::exists(folder / "no"));
  // The refused --patterns run was given the prefix "plain"; no drawing may be left from it,
  // whatever its number or extension.
  for (const auto& entry : fs::directory_iterator(folder / ""))
    EXPECT_FALSE(entry.path().filename().string().starts_with("plain")) << entry.path();
}

TEST(Commands, VersionIsOneLine) {
  const Outcome run = travi({"--version"});
  EXPECT_EQ(run.status, EXIT_DONE);
  // "travi 1.2.3" and the end of the line: the name, then three numbers and two dots.
  ASSERT_EQ(run.out.rfind("travi ", 0), 0u) << run.out;
  const std::string version = run.out.substr(6);
  // The first character that is neither a digit nor a dot has to be the last one. For "1.2.3" and
  // its line end that is position 5 of 6 characters.
  EXPECT_EQ(version.find_first_not_of("0123456789."), version.size() - 1) << run.out;
  EXPECT_EQ(version.back(), '\n') << run.out;
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << run.out;
  // The checks above would also pass for a version beginning with a dot.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.front()))) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(Commands, HelpOnEveryCommand) {
  // The first element spells out its type so that the type of the list can be deduced; the bare
  // braces after it are then converted to the same vector.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"help"}, {"solve", "--help"}, {"import", "-h"}, {"help", "solve"},
        {"influence", "--help"}, {"help", "influence"}}) {
    const Outcome run = travi(arguments);
    EXPECT_EQ(run.status, EXIT_DONE);
    EXPECT_EQ(run.out.rfind("Usage: travi", 0), 0u) << run.out;
  }
}

// A help that cannot be written is a failure, as any output is.
TEST(Commands, HelpThatCannotBeWrittenFails) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"help", "report"}, {"solve", "-h"}, {"import", "--help"}, {"influence", "-h"}}) {
    // Opening /dev/full succeeds and writing to it fails with "No space left on device". A short
    // help may stay in the buffer of the stream, so the command has to flush it before returning
    // to learn of the failure. The helper travi() is not used because it chooses the output stream
    // itself.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    const int status = run_travi(arguments, full, err);
    std::fclose(full);
    EXPECT_EQ(status, EXIT_BAD_MODEL) << arguments[0];
    // The whole error text is compared, so the failure has to be reported once and with nothing
    // after it.
    EXPECT_EQ(text_of(err), "travi: error: No space left on device: standard output\n") << arguments[0];
    std::fclose(err);
  }
}

// The options a help lists, each as its names: "-o, --output OUT" is one
// option of two names, "--svg PREFIX, --png PREFIX" two options.
std::vector<std::vector<std::string>> listed_options(const std::string& help) {
  std::vector<std::vector<std::string>> options;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    // An option line is indented and its first character is a dash; headings, blank lines and
    // continued descriptions are passed over.
    if (start == std::string::npos || start == 0 || line[start] != '-') continue;
    // The names end where two spaces begin the description. Without a description find returns
    // npos, and the length is still large enough to take the rest of the line.
    const std::string field = line.substr(start, line.find("  ", start) - start);
    std::vector<std::string> names;
    for (std::size_t at = 0; at < field.size();) {
      const std::size_t comma = std::min(field.find(", ", at), field.size());
      const std::string item = field.substr(at, comma - at);
      // Cutting at the space drops the argument: "--output OUT" becomes "--output".
      const std::string name = item.substr(0, item.find(' '));
      names.push_back(name);
      // A long name closes an option. In "-o, --output OUT" the "-o" waits in names and leaves
      // together with "--output"; in "--svg PREFIX, --png PREFIX" each long name leaves alone. The
      // exchange empties names for the next option.
      if (name.rfind("--", 0) == 0) options.push_back(std::exchange(names, {}));
      // Steps over the comma and its space. After the last item comma is the size of the field, so
      // this ends the loop.
      at = comma + 2;
    }
  }
  return options;
}

// Every option a command's help lists is in its usage lines and in the
// command's synopsis in travi(1), by one of its names.
TEST(Commands, EveryOptionInTheUsageAndTheSynopsis) {
  std::string manual = read_file(source_path("man/travi.1"));
  // The manual page writes a dash as a backslash and a dash; without this replacement no option
  // name would match.
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.replace(at, 2, "-");
  const std::string synopsis = manual.substr(manual.find(".SH SYNOPSIS"), manual.find(".SH DESCRIPTION") -
                                                                           manual.find(".SH SYNOPSIS"));
  for (const char* command : {"solve", "import", "influence", "report"}) {
    SCOPED_TRACE(command);
    const std::string help = travi({command, "--help"}).out;
    std::string usage_lines;
    std::istringstream lines(help);
    // The usage is the opening block of the help: it ends at the first line that neither starts
    // with "Usage:" nor is indented, so the list of options further down cannot count as usage.
    for (std::string line; std::getline(lines, line) && (line.rfind("Usage:", 0) == 0 || line.rfind(" ", 0) == 0);)
      usage_lines += line + "\n";
    std::string command_synopsis;
    // A command may have several forms in the synopsis. Each runs from its ".B travi" line to the
    // next ".br", and all are joined, since an option need only be in one of them.
    for (std::size_t at = 0; (at = synopsis.find(".B travi " + std::string(command), at)) != std::string::npos;) {
      const std::size_t end = synopsis.find(".br", at);
      command_synopsis += synopsis.substr(at, end - at);
      at = end;
    }
    ASSERT_FALSE(usage_lines.empty());
    ASSERT_FALSE(command_synopsis.empty());
    for (const std::vector<std::string>& names : listed_options(help)) {
      if (names.back() == "--help") continue;
      const auto named_in = [&names](const std::string& text) {
        return std::any_of(names.begin(), names.end(), [&text](const std::string& name) {
          // Only a whole name counts: "-o" is also found inside "--output", but the "u" after it
          // rejects that place and the search goes on one character later. The end of the text
          // counts as a space.
          for (std::size_t at = 0; (at = text.find(name, at)) != std::string::npos; ++at) {
            const char after = at + name.size() < text.size() ? text[at + name.size()] : ' ';
            if (!std::isalnum(static_cast<unsigned char>(after)) && after != '_') return true;
          }
          return false;
        });
      };
      EXPECT_TRUE(named_in(usage_lines)) << names.back() << " is not in the usage:\n" << usage_lines;
      EXPECT_TRUE(named_in(command_synopsis)) << names.back() << " is not in the synopsis:\n" << command_synopsis;
    }
  }
}

// The import writes a model that solves to the same beam.
TEST(Commands, ImportedModelSolves) {
  Folder folder;
  const std::string model = (folder / "solaio.json").string();
  // The file written here goes to solve as it is, so the importer's output has to be something the
  // model reader accepts.
  const Outcome imported = travi({"import", "mirdasco", source_path("examples/solaio.dat"), "--units", "2", "-o", model});
  ASSERT_EQ(imported.status, EXIT_DONE) << imported.err;
  const std::string text = read_file(model);
  EXPECT_TRUE(has(text, "\"supports\": [\"pin\", \"pin\", \"pin\", \"pin\", \"pin\"]")) << text;
  const Outcome solved = travi({"solve", model});
  EXPECT_EQ(solved.status, EXIT_DONE) << solved.err;
}

// Standard input and output through the built program, as a pipe.
TEST(Commands, StandardInputThroughThePipe) {
  const std::string travi = std::string(TRAVI_BINARY_DIR) + "/bin/travi";
  // Two models, one a line: a cantilever that can be solved and a beam without spans. The shell
  // drops the messages and keeps 40 characters of each line of output.
  const std::string command = "printf '%s\\n%s\\n' '{\"spans\":[{\"length\":2,\"EI\":5}],\"supports\":[\"fixed\",\"free\"]}' "
                              "'{\"spans\":[],\"supports\":[\"pin\"]}' | " + travi + " solve --jsonl - 2>/dev/null | cut -c1-40";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  // The character is kept as an int so that EOF stays distinct from every byte.
  for (int c; (c = std::fgetc(pipe)) != EOF;) out += static_cast<char>(c);
  ::pclose(pipe);
  // The second line shows that a bad model gives an error object in its place, with its line
  // number, and the results before it are still written.
  EXPECT_EQ(out, "{\"title\":\"\",\"nodes\":[{\"node\":1,\"x\":0,\"w\"\n{\"line\":2,\"error\":\"/spans: a beam needs \n");
}

// A model handed over as a pipe the shell names, travi solve <(make_model),
// is read to its end as standard input is; a folder is still no model.
TEST(Commands, AModelFromANamedPipe) {
  Folder folder;
  const std::string model = folder.write("m.json", R"({"spans":[{"length":2,"EI":5}],"supports":["fixed","free"]})");
  const std::string program = std::string(TRAVI_BINARY_DIR) + "/bin/travi";
  // popen runs sh, and both <( ) and PIPESTATUS belong to bash. PIPESTATUS[0] is the status of
  // travi and not of head, and 2>&1 lets a message appear in the text compared.
  const std::string command = "bash -c '" + program + " solve <(cat " + model + ") 2>&1 | head -c 15; echo \" ${PIPESTATUS[0]}\"'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  for (int c; (c = std::fgetc(pipe)) != EOF;) out += static_cast<char>(c);
  ::pclose(pipe);
  EXPECT_EQ(out, "{\n  \"title\": \"\" 0\n");
  const Outcome folder_given = travi({"solve", (folder / "").string()});
  EXPECT_EQ(folder_given.status, EXIT_BAD_MODEL);
  EXPECT_TRUE(has(folder_given.err, "not a regular file (a folder)")) << folder_given.err;
}

// Runs side by side appending to one file (xargs -P) write whole lines:
// every line of the merged output is one result.
TEST(Commands, RunsSideBySideWriteWholeLines) {
  Folder folder;
  const std::string travi = std::string(TRAVI_BINARY_DIR) + "/bin/travi";
  // Parts of 50 lines make 20 files of the 1000, solved by up to 8 processes at a time. The >>
  // opens the file for appending, so each write lands at the end, but a line sent in two writes
  // could be split by another process.
  const std::string command = "cd " + (folder / "").string() + " && split -l 50 " +
                              source_path("examples/engine/sweep.jsonl").string() + " part. && ls part.* | xargs -P 8 -I{} sh -c '" +
                              travi + " solve --jsonl {} >> all.jsonl'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream merged(folder / "all.jsonl");
  int lines = 0;
  for (std::string line; std::getline(merged, line); ++lines) {
    // A mixed line would lose its beginning or its end. The beginning is asserted first, which
    // also makes sure that the line is long enough for the substr below.
    ASSERT_EQ(line.rfind("{\"title\":\"floor beam, balcony ", 0), 0u) << line.substr(0, 60);
    ASSERT_EQ(line.substr(line.size() - 2), "}}") << line.substr(line.size() - 60);
  }
  EXPECT_EQ(lines, 1000);
}

}  // namespace
}  // namespace travi::cli
