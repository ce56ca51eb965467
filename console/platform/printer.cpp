#include "console/platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "console/platform/signals.h"
#include "console/run_error.h"

extern char** environ;

namespace travi {
namespace {

// A printer command that ends before it has read everything must give a
// write error, not end the run by SIGPIPE (whatever the program's own
// disposition): the signal is held while the stream is written, and one
// raised meanwhile is taken back.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &saved_mask_);
  }
  ~SigpipeHeld() {
    int saved_errno = errno;
    sigset_t pending;
    sigpending(&pending);
    if (!was_pending_ && sigismember(&pending, SIGPIPE) == 1) {
      timespec now{0, 0};
      sigtimedwait(&pipe_only_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
    errno = saved_errno;
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_only_;
  sigset_t saved_mask_;
  bool was_pending_ = false;
};

std::string write_fault(int error) {
  if (error == EPIPE || error == EIO) return "printer not answering";
  return std::strerror(error);
}

PrinterStream stream_on(int fd, const std::string& path) {
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    int error = errno;
    ::close(fd);
    throw RunError(std::strerror(error), path, error);
  }
  return PrinterStream{file, -1, path};
}

// A file keeps what earlier runs and channels printed on it, as paper would.
PrinterStream open_configured_path(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw RunError(std::strerror(errno), path, errno);
  return stream_on(fd, path);
}

PrinterStream open_default_device(const std::string& channel_name) {
  for (const char* device : {"/dev/usb/lp0", "/dev/lp0"}) {
    int fd = ::open(device, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) return stream_on(fd, device);
  }
  throw RunError("printer not available", channel_name);
}

std::vector<std::string> split_on_blanks(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
    std::size_t end = text.find_first_of(" \t", at);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The command runs without a shell. Its own output goes to /dev/null: a
// spooler's chatter would otherwise land in the middle of the screen.
PrinterStream start_command(const std::string& command_line) {
  std::vector<std::string> words = split_on_blanks(command_line);
  if (words.empty()) throw RunError("printer command missing", "TRAVI_PRINTER");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw RunError(std::strerror(errno), command_line);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The command starts with SIGPIPE and SIGXFSZ as a command expects them
  // (the program ignores both), unblocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  sigaddset(&signals, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[0]);
  if (error != 0) {
    ::close(fds[1]);
    throw RunError(std::string("printer command cannot start (") + std::strerror(error) + ")",
                   command_line);
  }
  // An ending signal ends the command too, instead of leaving it behind.
  hold_child_process(pid);
  PrinterStream printer = stream_on(fds[1], command_line);
  printer.child_pid = pid;
  return printer;
}

// Waits for the command; the fault of its end, or empty when it succeeded.
std::string wait_for_command(int pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::strerror(errno);
  }
  release_child_process(pid);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status))
    return "printer command failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return "printer command ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

PrinterStream open_printer(const std::string& setting, const std::string& channel_name) {
  if (setting.empty()) return open_default_device(channel_name);
  if (setting[0] == '|') return start_command(setting.substr(1));
  return open_configured_path(setting);
}

void printer_write(std::FILE* file, const std::string& bytes, const std::string& channel_name) {
  SigpipeHeld held;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    throw RunError(write_fault(errno), channel_name);
}

void printer_flush(std::FILE* file, const std::string& channel_name) {
  SigpipeHeld held;
  if (std::fflush(file) != 0) throw RunError(write_fault(errno), channel_name);
}

void close_printer(PrinterStream& printer, const std::string& channel_name) {
  int error = 0;
  {
    SigpipeHeld held;
    if (std::fflush(printer.file) != 0) error = errno;
    if (std::fclose(printer.file) != 0 && error == 0) error = errno;
  }
  printer.file = nullptr;
  std::string command_fault;
  if (printer.child_pid > 0) command_fault = wait_for_command(printer.child_pid);
  printer.child_pid = -1;
  // A command that failed says more than the broken pipe it left behind.
  if (!command_fault.empty()) throw RunError(command_fault, channel_name);
  if (error != 0) throw RunError(write_fault(error), channel_name);
}

void abandon_printer(PrinterStream& printer) noexcept {
  try {
    close_printer(printer, "");
  } catch (...) {
  }
}

}  // namespace travi
