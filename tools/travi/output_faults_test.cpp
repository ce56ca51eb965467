// Output that cannot be written, by every command that writes: a full
// device, a closed pipe, a file that cannot grow. Each says so in the one
// form of travi's faults, "travi: error: REASON: FILE", exits with 1, and
// leaves no part of a file where -o names one.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/travi/commands.h"
#include "tests/test_support.h"

namespace travi::cli {
namespace {

using test::FileSizeLimit;
using test::read_file;
using test::source_path;
using test::text_of;

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string err;
};

// travi with `out` as its standard output.
Outcome travi(std::vector<std::string> arguments, std::FILE* out) {
  std::FILE* err = std::tmpfile();
  const int status = run_travi(arguments, out, err);
  Outcome run{status, text_of(err)};
  std::fclose(err);
  return run;
}

std::vector<std::string> with_output(std::vector<std::string> arguments, const std::string& output) {
  arguments.insert(arguments.end(), {"-o", output});
  return arguments;
}

// Every command that writes, each with the output its options choose.
std::vector<std::vector<std::string>> writing_commands() {
  const std::string beam = source_path("examples/engine/floor_beam.json");
  const std::string combined = source_path("examples/engine/floor_combinations.json");
  return {
      {"solve", beam},
      {"solve", combined},  // the envelopes, handed out a block at a time to -o
      {"solve", "--csv", beam},
      {"solve", "--csv", combined},
      {"solve", "--jsonl", source_path("examples/engine/sweep.jsonl")},
      {"influence", combined, "--quantity", "M", "--at", "1"},
      {"influence", combined, "--quantity", "R", "--node", "2", "--csv"},
      {"import", "mirdasco", source_path("examples/solaio.dat"), "--units", "2"},
      {"report", beam},
  };
}

class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/travi-output-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~Folder() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  fs::path path_;
};

const std::string NO_SPACE = "travi: error: No space left on device: ";

TEST(OutputFaults, AFullDeviceIsNamedInOneForm) {
  for (const std::vector<std::string>& command : writing_commands()) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const Outcome to_standard_output = travi(with_output(command, "-"), full);
    std::fclose(full);
    EXPECT_EQ(to_standard_output.status, EXIT_BAD_MODEL);
    EXPECT_EQ(to_standard_output.err, NO_SPACE + "standard output\n");
    std::FILE* out = std::tmpfile();
    const Outcome to_device = travi(with_output(command, "/dev/full"), out);
    EXPECT_EQ(to_device.status, EXIT_BAD_MODEL);
    EXPECT_EQ(to_device.err, NO_SPACE + "/dev/full\n");
    EXPECT_EQ(text_of(out), "");
    std::fclose(out);
  }
}

// The file named by -o keeps what it held, and no temporary stays beside it.
TEST(OutputFaults, AFileThatCannotGrowIsLeftAsItWas) {
  for (const std::vector<std::string>& command : writing_commands()) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    const Folder folder;
    const std::string path = (folder / "out").string();
    std::ofstream(path) << "before";
    std::FILE* out = std::tmpfile();
    Outcome run;
    {
      const FileSizeLimit limit(256);
      run = travi(with_output(command, path), out);
    }
    EXPECT_EQ(run.status, EXIT_BAD_MODEL);
    EXPECT_EQ(run.err, "travi: error: File too large: " + path + "\n");
    EXPECT_EQ(read_file(path), "before");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out"});
    EXPECT_EQ(text_of(out), "");
    std::fclose(out);
  }
}

// A drawing reached through a link to a device is written there, in place
// (the device stays a device), and its fault names the drawing.
TEST(OutputFaults, ADrawingThatCannotBeWrittenIsNamed) {
  const Folder folder;
  fs::create_symlink("/dev/full", folder / "d.svg");
  std::FILE* out = std::tmpfile();
  const Outcome run = travi({"solve", source_path("examples/engine/floor_beam.json"), "--svg", (folder / "d").string()}, out);
  std::fclose(out);
  EXPECT_EQ(run.status, EXIT_BAD_MODEL);
  EXPECT_EQ(run.err, NO_SPACE + (folder / "d.svg").string() + "\n");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_symlink(folder / "d.svg"));
}

// A pipe whose reader is gone: where SIGPIPE is ignored the write fails
// with EPIPE, said in the same form; where it is not, it ends the built
// program at once and quietly, as it ends any command of a pipeline.
TEST(OutputFaults, AClosedPipe) {
  const std::string program = std::string(TRAVI_BINARY_DIR) + "/bin/travi";
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  for (const std::vector<std::string>& command : writing_commands()) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);  // no reader, before anything is written
    std::FILE* pipe_out = ::fdopen(ends[1], "w");
    sigaction(SIGPIPE, &ignore, &before);
    const Outcome run = travi(with_output(command, "-"), pipe_out);
    sigaction(SIGPIPE, &before, nullptr);
    EXPECT_EQ(run.status, EXIT_BAD_MODEL);
    EXPECT_EQ(run.err, "travi: error: Broken pipe: standard output\n");

    std::FILE* err = std::tmpfile();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    const std::vector<std::string> arguments = with_output(command, "-");
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGPIPE, SIG_DFL);
      ::dup2(ends[1], STDOUT_FILENO);
      ::dup2(::fileno(err), STDERR_FILENO);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    std::fclose(pipe_out);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    EXPECT_EQ(text_of(err), "");
    std::fclose(err);
  }
}

}  // namespace
}  // namespace travi::cli
