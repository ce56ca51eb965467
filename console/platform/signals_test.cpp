#include "console/platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/platform/disk_files.h"

namespace travi {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run ended by a signal while a data file is being replaced leaves the
// old file as it was and no temporary beside it. The run is a child
// process, so that the handler's exit ends only it.
TEST(Signals, AnEndingSignalRemovesTheTemporaryOfAReplacement) {
  char pattern[] = "/tmp/signals_test.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const fs::path beam = folder / "beam.dat";
  std::ofstream(beam, std::ios::binary) << "old\r\n";

  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      arm_signal_handlers(-1, -1, nullptr, quiet);
      Replacement replacement = begin_replacement(beam.string());
      std::fputs("half a beam", replacement.file);
      std::fflush(replacement.file);
      ::raise(sig);
      _exit(0);  // not reached: the handler exits
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"beam.dat"}) << sig;
    EXPECT_EQ(contents(beam), "old\r\n");
  }
  fs::remove_all(folder);
}

// A printer command still running when a signal ends the run is ended and
// waited for: with SIGTERM, or with SIGKILL once the grace time is over
// when it ignores SIGTERM.
TEST(Signals, AnEndingSignalEndsTheHeldCommands) {
  int pids[2], ready[2];
  ASSERT_EQ(::pipe(pids), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t run = ::fork();
  ASSERT_GE(run, 0);
  if (run == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    arm_signal_handlers(-1, -1, nullptr, quiet);
    for (bool ignores_term : {false, true}) {
      const pid_t command = ::fork();
      if (command == 0) {
        ::signal(SIGTERM, ignores_term ? SIG_IGN : SIG_DFL);
        if (::write(ready[1], "r", 1) != 1) _exit(1);
        for (;;) ::pause();
      }
      hold_child_process(command);
      if (::write(pids[1], &command, sizeof command) != sizeof command) _exit(1);
    }
    char both[2];
    for (std::size_t got = 0; got < 2;) {
      const ssize_t n = ::read(ready[0], both + got, 2 - got);
      if (n <= 0) _exit(1);
      got += static_cast<std::size_t>(n);
    }
    ::raise(SIGTERM);
    _exit(0);
  }
  pid_t commands[2] = {};
  for (pid_t& command : commands) ASSERT_EQ(::read(pids[0], &command, sizeof command), (ssize_t)sizeof command);
  int status = 0;
  ASSERT_EQ(::waitpid(run, &status, 0), run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM);
  for (pid_t command : commands) {
    EXPECT_EQ(::kill(command, 0), -1) << "command " << command << " still there";
    EXPECT_EQ(errno, ESRCH);
  }
  for (int fd : {pids[0], pids[1], ready[0], ready[1]}) ::close(fd);
}

// A replacement that ended normally is no longer held: a signal after it
// removes nothing, not even a file that took the temporary's name later.
TEST(Signals, AFinishedReplacementIsReleased) {
  char pattern[] = "/tmp/signals_test.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const fs::path beam = folder / "beam.dat";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    arm_signal_handlers(-1, -1, nullptr, quiet);
    Replacement replacement = begin_replacement(beam.string());
    std::fputs("new", replacement.file);
    finish_replacement(replacement.file, replacement.temp_path, replacement.target_path, beam.string());
    std::ofstream(replacement.temp_path) << "someone else's";
    ::raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 2);
  EXPECT_EQ(contents(beam), "new");
  fs::remove_all(folder);
}

volatile sig_atomic_t usr1_seen = 0;

// An ending signal that comes while held ends the run only once released:
// the bytes written meanwhile go out whole.
TEST(EndingSignalsHeld, ASignalWaitsUntilReleased) {
  struct sigaction record {}, saved {};
  record.sa_handler = [](int) { usr1_seen = 1; };
  sigemptyset(&record.sa_mask);
  sigaction(SIGUSR1, &record, &saved);
  {
    EndingSignalsHeld held;
    raise(SIGUSR1);
    EXPECT_EQ(usr1_seen, 0);
  }
  EXPECT_EQ(usr1_seen, 1);
  sigaction(SIGUSR1, &saved, nullptr);
}

}  // namespace
}  // namespace travi
