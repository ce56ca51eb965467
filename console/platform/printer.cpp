#include "console/platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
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

// Bytes held before they go out, as a stdio buffer would.
constexpr std::size_t buffer_size = 4096;
// How long an interrupted command has to end after SIGTERM.
constexpr int grace_ms = 500;

constexpr const char* interrupted_fault = "printer interrupted";
constexpr const char* unread_fault = "printer command ended before taking all the bytes";

std::string write_fault(int error) {
  // ENXIO: a FIFO that nobody reads.
  if (error == EPIPE || error == EIO || error == ENXIO) return "printer not answering";
  return std::strerror(error);
}

PrinterStream stream_on(int fd, const std::string& path) {
  PrinterStream printer;
  printer.fd = fd;
  printer.path = path;
  return printer;
}

// A file keeps what earlier runs and channels printed on it, as paper would.
// Without blocking: a FIFO without a reader is refused at once.
PrinterStream open_configured_path(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    const int error = errno;
    throw RunError(write_fault(error), path, error);
  }
  return stream_on(fd, path);
}

PrinterStream open_default_device(const std::string& channel_name) {
  for (const char* device : {"/dev/usb/lp0", "/dev/lp0"}) {
    int fd = ::open(device, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) return stream_on(fd, device);
  }
  throw RunError("printer not available", channel_name);
}

// A descriptor that becomes readable when the process ends; -1 where the
// kernel has none.
int end_of(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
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
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);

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

  // The ending signals wait from before the command starts until it is
  // held: one that came in between would end the run and leave the
  // command running behind it.
  EndingSignalsHeld signals_wait;
  pid_t pid = -1;
  int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw RunError(std::string("printer command cannot start (") + std::strerror(error) + ")",
                   command_line);
  }
  // An ending signal ends the command too, instead of leaving it behind.
  hold_child_process(pid);
  PrinterStream printer = stream_on(fds[1], command_line);
  printer.child_pid = pid;
  printer.ended_fd = end_of(pid);
  // The far end stays open here, so that what a command that ended early
  // left unread can be counted; without a way to see the command end, a
  // write to a pipe nobody reads must fail instead.
  if (printer.ended_fd >= 0) printer.unread_fd = fds[0];
  else ::close(fds[0]);
  return printer;
}

// Hands the buffer to the system, waiting while the printer takes nothing.
void drain(PrinterStream& printer, const std::string& channel_name, const PrinterWait& wait) {
  SigpipeHeld held;
  std::size_t done = 0;
  const auto fail = [&](const std::string& fault) {
    printer.buffer.erase(0, done);
    throw RunError(fault, channel_name);
  };
  while (done < printer.buffer.size()) {
    const ssize_t n = ::write(printer.fd, printer.buffer.data() + done, printer.buffer.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd fds[2] = {{printer.fd, POLLOUT, 0}, {printer.ended_fd, POLLIN, 0}};
      if (!wait(fds, printer.ended_fd >= 0 ? 2 : 1)) {
        printer.interrupted = true;
        fail(interrupted_fault);
      }
      if (fds[1].revents & POLLIN) fail(unread_fault);
    } else if (!(n < 0 && errno == EINTR)) {
      fail(write_fault(n < 0 ? errno : EIO));
    }
  }
  printer.buffer.clear();
}

std::string end_fault(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status))
    return "printer command failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return "printer command ended by signal " + std::to_string(WTERMSIG(status));
}

int reaped(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  release_child_process(pid);
  return status;
}

// SIGTERM, a grace time, SIGKILL; the command waited for.
void end_command(PrinterStream& printer) {
  ::kill(printer.child_pid, SIGTERM);
  pollfd ended{printer.ended_fd, POLLIN, 0};
  if (printer.ended_fd < 0 || ::poll(&ended, 1, grace_ms) <= 0) ::kill(printer.child_pid, SIGKILL);
  reaped(printer.child_pid);
}

// Waits for the command to end; the fault of its end, or empty when it
// succeeded and took every byte.
std::string wait_for_command(PrinterStream& printer, const PrinterWait& wait) {
  if (printer.interrupted) {
    end_command(printer);
    return interrupted_fault;
  }
  for (pollfd ended{printer.ended_fd, POLLIN, 0}; printer.ended_fd >= 0 && !(ended.revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL));) {
    if (!wait(&ended, 1)) {
      printer.interrupted = true;
      end_command(printer);
      return interrupted_fault;
    }
  }
  const std::string fault = end_fault(reaped(printer.child_pid));
  int left = 0;
  if (fault.empty() && printer.unread_fd >= 0 && ::ioctl(printer.unread_fd, FIONREAD, &left) == 0 && left > 0)
    return unread_fault;
  return fault;
}

}  // namespace

PrinterStream open_printer(const std::string& setting, const std::string& channel_name) {
  if (setting.empty()) return open_default_device(channel_name);
  if (setting[0] == '|') return start_command(setting.substr(1));
  return open_configured_path(setting);
}

bool wait_without_keyboard(pollfd* fds, nfds_t count) {
  while (::poll(fds, count, -1) < 0 && errno == EINTR) {
  }
  return true;
}

void printer_write(PrinterStream& printer, const std::string& bytes, const std::string& channel_name,
                   const PrinterWait& wait) {
  printer.buffer += bytes;
  if (printer.buffer.size() >= buffer_size) drain(printer, channel_name, wait);
}

void printer_flush(PrinterStream& printer, const std::string& channel_name, const PrinterWait& wait) {
  drain(printer, channel_name, wait);
}

void close_printer(PrinterStream& printer, const std::string& channel_name, const PrinterWait& wait) {
  std::string fault;
  if (!printer.interrupted) {
    try {
      drain(printer, channel_name, wait);
    } catch (const RunError& error) {
      fault = error.fault();
    }
  }
  printer.buffer.clear();
  close_fd(printer.fd);
  if (printer.child_pid > 0) {
    // A command that failed says more than the broken pipe it left behind.
    const std::string command_fault = wait_for_command(printer, wait);
    if (!command_fault.empty()) fault = command_fault;
  }
  printer.child_pid = -1;
  close_fd(printer.ended_fd);
  close_fd(printer.unread_fd);
  if (!fault.empty()) throw RunError(fault, channel_name);
}

void abandon_printer(PrinterStream& printer, const PrinterWait& wait) noexcept {
  try {
    close_printer(printer, "", wait);
  } catch (...) {
  }
}

}  // namespace travi
