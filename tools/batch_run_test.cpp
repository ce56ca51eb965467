// Exit statuses and error reports of the batch solvers, run in-process and,
// once each, as the built executables.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "tools/batch_test_support.h"

namespace travi::batch_testing {
namespace {

void write_text_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

TEST(BatchRun, BadDataEndsWithTheProgramsErrorReport) {
  Scratch scratch;
  write_text_file("early.dat", "1.5,.0625,300000,2\r\n1\r\n2\r\n1\r\n");
  write_text_file("count.dat", "1.5,.0625,300000,16\r\n");
  write_text_file("spans.dat", "\"X\",17,30000\r\n");
  write_text_file("flat.dat", "0,.0625,300000,1\r\n1\r\n1\r\n1\r\n5,10\r\n100,0\r\n");
  write_text_file("nospan.dat", "\"X\",1,30000\r\n0,30,50,0,0,2\r\n0\r\n0\r\n");
  struct Case {
    const BatchTool& tool;
    std::string file;
    std::string report;
  };
  const Case cases[] = {
      {lorvante_tool(), "missing.dat", "lorvante_solve: error: No such file or directory: missing.dat\n"},
      {lorvante_tool(), "early.dat", "lorvante_solve: error: input past end of file: early.dat\n"},
      {lorvante_tool(), "count.dat",
       "lorvante_solve: error: column count 16 is not a whole number from 1 to 15: count.dat\n"},
      {lorvante_tool(), "flat.dat",
       "lorvante_solve: error: Dati non validi: la larghezza della trave deve essere maggiore di zero: flat.dat\n"},
      {mirdasco_tool(), "spans.dat",
       "mirdasco_solve: error: span count 17 is not a whole number from 1 to 16: spans.dat\n"},
      {mirdasco_tool(), "nospan.dat", ""},
  };
  for (const Case& c : cases) {
    const ToolRun run = run_tool(c.tool, {"-o", "out.txt", c.file});
    EXPECT_EQ(run.status, EXIT_BAD_DATA) << c.file;
    EXPECT_EQ(run.out, "") << c.file;
    if (!c.report.empty()) {
      EXPECT_EQ(run.err, c.report);
    } else {
      EXPECT_EQ(run.err.rfind("mirdasco_solve: error: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(": " + c.file + "\n"), std::string::npos) << run.err;
    }
  }
}

TEST(BatchRun, UsageAndHelp) {
  const ToolRun wrong = run_tool(lorvante_tool(), {"--units", "9", "beam.dat"});
  EXPECT_EQ(wrong.status, EXIT_BAD_USAGE);
  EXPECT_EQ(wrong.err,
            "lorvante_solve: --units takes 1 (technical) or 2 (international)\n"
            "Try 'lorvante_solve --help' for more information.\n");
  const ToolRun help = run_tool(mirdasco_tool(), {"--help"});
  EXPECT_EQ(help.status, EXIT_SOLVED);
  EXPECT_EQ(help.out.rfind("Usage: mirdasco_solve [OPTION]... DATA_FILE\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
}

// An output that cannot be written is a fault of the run, not a success.
TEST(BatchRun, UnwritableOutputIsAFailure) {
  Scratch scratch;
  store("beam.dat", lorvante::example_beam());
  const ToolRun run = run_tool(lorvante_tool(), {"-o", "no/such/folder/out.txt", "beam.dat"});
  EXPECT_EQ(run.status, EXIT_BAD_DATA);
  EXPECT_EQ(run.err, "lorvante_solve: error: No such file or directory: no/such/folder/out.txt\n");
  const ToolRun pictures = run_tool(lorvante_tool(), {"--png", "no/such/folder/d", "beam.dat"});
  EXPECT_EQ(pictures.status, EXIT_BAD_DATA);
  EXPECT_EQ(pictures.err, "lorvante_solve: error: cannot write the diagram: no/such/folder/d_momento.png\n");
}

int exit_status(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BatchRun, TheExecutablesExitWithTheirStatus) {
  Scratch scratch;
  store("soil.dat", lorvante::example_beam());
  store("spans.dat", two_spans(1));
  const std::string bin = std::string(TRAVI_BINARY_DIR) + "/bin/";
  EXPECT_EQ(exit_status(bin + "lorvante_solve --technical -o out.txt soil.dat"), 0);
  EXPECT_EQ(read_file("out.txt"), fixture("lorvante", "report_example_technical.txt"));
  EXPECT_EQ(exit_status(bin + "mirdasco_solve --technical spans.dat > spans.txt"), 0);
  EXPECT_EQ(read_file("spans.txt"), fixture("mirdasco", "report_two_spans_technical.txt"));
  EXPECT_EQ(exit_status(bin + "lorvante_solve missing.dat 2> err.txt"), 1);
  EXPECT_EQ(read_file("err.txt"), "lorvante_solve: error: No such file or directory: missing.dat\n");
  EXPECT_EQ(exit_status(bin + "mirdasco_solve 2> err.txt"), 2);
}

}  // namespace
}  // namespace travi::batch_testing
