// Exit statuses and error reports of the batch solvers, run in-process and,
// once each, as the built executables.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/batch_test_support.h"

namespace travi::batch_testing {
namespace {

// One Scratch serves each case in turn, which works because run_tool clears the streamed bytes
// after every run.
TEST(BatchRun, BadDataEndsWithTheProgramsErrorReport) {
  Scratch scratch;
  // The header announces two columns, but only three lines follow it, so the reading runs out of
  // data.
  scratch.disk.store("early.dat", "1.5,.0625,300000,2\r\n1\r\n2\r\n1\r\n");
  // One more than the 15 columns allowed. No column lines are needed, because the count is refused
  // first.
  scratch.disk.store("count.dat", "1.5,.0625,300000,16\r\n");
  scratch.disk.store("spans.dat", "\"X\",17,30000\r\n");
  // The first field, 0 here against 1.5 in the files above, is the beam width. The rest of the
  // file is complete, so the report comes from the check on the width and not from the end of the
  // file.
  scratch.disk.store("flat.dat", "0,.0625,300000,1\r\n1\r\n1\r\n1\r\n5,10\r\n100,0\r\n");
  scratch.disk.store("nospan.dat", "\"X\",1,30000\r\n0,30,50,0,0,2\r\n0\r\n0\r\n");
  struct Case {
    // A reference is enough: lorvante_tool and mirdasco_tool return function-local statics, which
    // outlive the array.
    const BatchTool& tool;
    std::string file;
    // Left empty when the wording is not fixed by the test; then just the start and the end of the
    // report are checked.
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
    const ToolRun run = run_tool(scratch, c.tool, {"-o", "out.txt", c.file});
    EXPECT_EQ(run.status, EXIT_BAD_DATA) << c.file;
    EXPECT_EQ(run.out, "") << c.file;
    if (!c.report.empty()) {
      EXPECT_EQ(run.err, c.report);
    } else {
      // rfind with position 0 can match at the start alone, so this is a "begins with" test that
      // does not search the whole text.
      EXPECT_EQ(run.err.rfind("mirdasco_solve: error: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(": " + c.file + "\n"), std::string::npos) << run.err;
    }
  }
}

TEST(BatchRun, UsageAndHelp) {
  Scratch scratch;
  // No beam.dat is stored, so this status and text can hold only if the option is refused before
  // the data file is looked for.
  const ToolRun wrong = run_tool(scratch, lorvante_tool(), {"--units", "9", "beam.dat"});
  EXPECT_EQ(wrong.status, EXIT_BAD_USAGE);
  EXPECT_EQ(wrong.err,
            "lorvante_solve: --units takes 1 (technical) or 2 (international)\n"
            "Try 'lorvante_solve --help' for more information.\n");
  const ToolRun help = run_tool(scratch, mirdasco_tool(), {"--help"});
  EXPECT_EQ(help.status, EXIT_SOLVED);
  EXPECT_EQ(help.out.rfind("Usage: mirdasco_solve [OPTION]... DATA_FILE\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
}

// An output that cannot be written is a fault of the run, not a success.
// On the system's files: the data file in a folder of the test's, the
// outputs in a folder that is nowhere.
TEST(BatchRun, UnwritableOutputIsAFailure) {
  // A writable array, since mkdtemp puts the folder's real name over the X's in place.
  char pattern[] = "/tmp/batch-XXXXXX";
  // ASSERT and not EXPECT: the paths below are built from this name, so the test must stop here if
  // there is no folder.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string beam_file = std::string(pattern) + "/beam.dat";
  Scratch scratch;
  store(scratch, "beam.dat", lorvante::example_beam());
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the tool opens it. The scratch disk serves here just to get the bytes from the
  // program's own writer.
  std::ofstream(beam_file, std::ios::binary) << scratch.disk.content("beam.dat");
  const auto run_on_the_system = [&](const std::vector<std::string>& arguments) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = run_batch(lorvante_tool(), Settings{}, arguments, out, err);
    // drained closes the stream it reads, so each of the two can be drained once.
    return ToolRun{status, drained(out), drained(err)};
  };
  // The data file has an absolute path and can be read, so the output is the one thing left to
  // fail.
  const ToolRun run = run_on_the_system({"-o", "no/such/folder/out.txt", beam_file});
  EXPECT_EQ(run.status, EXIT_BAD_DATA);
  EXPECT_EQ(run.err, "lorvante_solve: error: No such file or directory: no/such/folder/out.txt\n");
  const ToolRun pictures = run_on_the_system({"--png", "no/such/folder/d", beam_file});
  EXPECT_EQ(pictures.status, EXIT_BAD_DATA);
  // The name is the prefix "no/such/folder/d", an underscore, the diagram's name and the
  // extension. write_diagram_png puts its own message in place of the file error, hence the
  // wording unlike that of the -o case.
  EXPECT_EQ(pictures.err, "lorvante_solve: error: cannot write the diagram: no/such/folder/d_momento.png\n");
  std::filesystem::remove_all(pattern);
}

// An output that is the data file, by any name (itself, another spelling,
// a hard link, a diagram file), is refused before anything is written.
TEST(BatchRun, AnOutputThatIsTheDataFileIsRefused) {
  char pattern[] = "/tmp/batch-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  Scratch scratch;
  store(scratch, "beam.dat", lorvante::example_beam());
  store(scratch, "trave.dat", two_spans(1));
  const std::string beam = folder + "/beam.dat", trave = folder + "/trave.dat";
  std::ofstream(beam, std::ios::binary) << scratch.disk.content("beam.dat");
  std::ofstream(trave, std::ios::binary) << scratch.disk.content("trave.dat");
  // A second name for the same file, which a comparison of path texts could not detect.
  std::filesystem::create_hard_link(beam, folder + "/link.dat");
  // The name that "--svg folder/d" gives to the diagram "taglio". It does not stand on the command
  // line, so the refusal has to work on the names made from the prefix.
  std::filesystem::create_hard_link(trave, folder + "/d_taglio.svg");
  struct Case {
    const BatchTool& tool;
    std::vector<std::string> arguments;
    std::string output;  // the name refused
  };
  const Case cases[] = {
      {lorvante_tool(), {"-o", beam, beam}, beam},
      {lorvante_tool(), {"-o", folder + "/./beam.dat", beam}, folder + "/./beam.dat"},
      {lorvante_tool(), {"--csv", "-o", folder + "/link.dat", beam}, folder + "/link.dat"},
      {mirdasco_tool(), {"-o", folder + "/out.txt", "--svg", folder + "/d", trave}, folder + "/d_taglio.svg"},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = run_batch(c.tool, Settings{}, c.arguments, out, err);
    EXPECT_EQ(status, EXIT_BAD_DATA) << c.output;
    // The data file is the last argument in each case. The report quotes both names as they were
    // given, "/./" included.
    const std::string& data = c.arguments.back();
    EXPECT_EQ(drained(err), c.tool.name + ": error: output is the data file " + data + ": " + c.output + "\n");
    // Called for its fclose; the text is not needed.
    drained(out);
  }
  // Opening either file for output would have emptied it, so equal bytes show that the refusal
  // came first.
  EXPECT_EQ(read_file(beam), scratch.disk.content("beam.dat"));
  EXPECT_EQ(read_file(trave), scratch.disk.content("trave.dat"));
  // The last case gives out.txt as a valid output beside the refused diagram; it would exist if
  // outputs were checked one by one as they are written.
  EXPECT_FALSE(std::filesystem::exists(folder + "/out.txt"));  // nothing written before the refusal
  std::filesystem::remove_all(folder);
}

// std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512. A
// command that did not exit normally gives -1, which equals none of the expected codes.
int exit_status(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tools run in a folder of their own, on the system's files.
TEST(BatchRun, TheExecutablesExitWithTheirStatus) {
  char pattern[] = "/tmp/batch-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  Scratch scratch;
  store(scratch, "soil.dat", lorvante::example_beam());
  store(scratch, "spans.dat", two_spans(1));
  for (const auto& [name, bytes] : scratch.disk.all()) std::ofstream(folder / name, std::ios::binary) << bytes;
  // The cd and the tool share one shell, so relative data files, outputs and redirections all fall
  // in the folder, and && keeps the tool from running elsewhere if the cd fails.
  const std::string in_folder = "cd " + folder.string() + " && " + TRAVI_BINARY_DIR + "/bin/";
  EXPECT_EQ(exit_status(in_folder + "lorvante_solve --technical -o out.txt soil.dat"), 0);
  EXPECT_EQ(read_file(folder / "out.txt"), fixture("lorvante", "report_example_technical.txt"));
  // Without -o the report goes to standard output, which the shell sends to spans.txt.
  EXPECT_EQ(exit_status(in_folder + "mirdasco_solve --technical spans.dat > spans.txt"), 0);
  EXPECT_EQ(read_file(folder / "spans.txt"), fixture("mirdasco", "report_two_spans_technical.txt"));
  // Plain numbers here, and not the EXIT_ constants, so that a change of the codes a calling
  // script sees fails the test.
  EXPECT_EQ(exit_status(in_folder + "lorvante_solve missing.dat 2> err.txt"), 1);
  EXPECT_EQ(read_file(folder / "err.txt"), "lorvante_solve: error: No such file or directory: missing.dat\n");
  EXPECT_EQ(exit_status(in_folder + "mirdasco_solve 2> err.txt"), 2);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace travi::batch_testing
