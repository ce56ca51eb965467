// The batch report is the program's report, byte for byte: every report
// fixture of the two programs is reproduced from a data file written by
// the program's own writer, to a file, to standard output and to the
// printer.
#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "lorvante/beam_test_support.h"
#include "lorvante/solution.h"
#include "tools/batch_test_support.h"

namespace travi::batch_testing {
namespace {

std::string units_argument(int unit_system) { return unit_system == 1 ? "1" : "2"; }

// Menu choice 3 on the headless console, with the diagrams notice instead
// of the pictures.
std::string interactive_report(const std::string& data_file, const std::string& destination, int unit_system,
                               const std::string& data) {
  lorvante::testing::PagePlatform platform;
  platform.disk.store(data_file, data);
  Console con(platform);
  platform.type(data_file);
  platform.push_key(KEY_ENTER);
  platform.type(destination);
  platform.push_key(KEY_ENTER);
  platform.push_key(' ');  // the notice that there are no diagrams stays until a key
  std::string name;
  lorvante::run_solution(con, unit_system, 0, name);
  return platform.disk.content(destination);
}

TEST(BatchReport, LorvanteMatchesTheFixturesAndMenuChoiceThree) {
  for (const LorvanteFixture& f : lorvante_fixtures()) {
    Scratch scratch;
    store(scratch, "beam.dat", f.beam);
    const std::string expected = fixture("lorvante", f.fixture);
    ASSERT_FALSE(expected.empty()) << f.fixture;
    const std::string units = units_argument(f.unit_system);

    const ToolRun to_file = run_tool(scratch, lorvante_tool(), {"--units", units, "-o", "out.txt", "beam.dat"});
    EXPECT_EQ(to_file.status, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(scratch.disk.content("out.txt"), expected) << f.fixture;

    const ToolRun to_stdout = run_tool(scratch, lorvante_tool(), {"beam.dat", "--units=" + units});
    EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, expected) << f.fixture;

    EXPECT_EQ(interactive_report("beam.dat", "menu.txt", f.unit_system, scratch.disk.content("beam.dat")), expected) << f.fixture;
  }
}

TEST(BatchReport, MirdascoMatchesTheFixturesOnFilesAndThePrinter) {
  for (const MirdascoFixture& f : mirdasco_fixtures()) {
    Scratch scratch;
    store(scratch, "beam.dat", f.beam);
    const std::string expected = fixture("mirdasco", f.fixture);
    ASSERT_FALSE(expected.empty()) << f.fixture;
    const std::string units = units_argument(f.beam.unit_system);
    const std::string destination = f.destination;
    const bool printer = destination == "PRN";

    const ToolRun run = run_tool(scratch, mirdasco_tool(), {"-o", destination, "--units", units, "beam.dat"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(printer ? scratch.disk.printed : scratch.disk.content(destination), expected) << f.fixture;

    // Standard output is no printer: no set-up bytes there.
    const ToolRun to_stdout = run_tool(scratch, mirdasco_tool(), {units == "1" ? "--technical" : "--international", "beam.dat"});
    EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, printer ? expected.substr(4) : expected) << f.fixture;
  }
}

// The unit system comes from the command line, never from the file: the
// same file read in the two systems gives the two fixtures.
TEST(BatchReport, OneFileInBothUnitSystems) {
  Scratch scratch;
  store(scratch, "beam.dat", lorvante::example_beam(1));
  EXPECT_EQ(run_tool(scratch, lorvante_tool(), {"--technical", "beam.dat"}).out,
            fixture("lorvante", "report_example_technical.txt"));
  EXPECT_EQ(run_tool(scratch, lorvante_tool(), {"beam.dat"}).out, fixture("lorvante", "report_example_international.txt"));
}

}  // namespace
}  // namespace travi::batch_testing
