#include "console/platform/signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace travi {
namespace {

// Everything the handlers touch. Filled before the handlers are armed and
// changed only with the signals that use it blocked.
struct RestoreState {
  int resize_fd = -1;
  int tty_fd = -1;
  int out_fd = 1;
  bool have_termios = false;
  termios original{};
  char bytes[256] = {};
  std::size_t length = 0;
};

RestoreState state;

// Paths of the temporary files held, NUL-terminated; an empty slot starts
// with NUL.
constexpr std::size_t temporary_slots = 4;
char temporary_files[temporary_slots][4096] = {};
// Pids of the processes held; 0 is an empty slot.
constexpr std::size_t child_slots = 4;
volatile sig_atomic_t child_processes[child_slots] = {};
// How long a held process has to end after SIGTERM before SIGKILL.
constexpr long grace_nanoseconds = 500'000'000;
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t exit_row = 0;

// Every signal whose default action ends the process without a core
// worth keeping: the run ends as on Ctrl+C. SIGXFSZ is not among them: it
// is ignored, so that a write past the file-size limit fails with EFBIG
// and is reported like a full disk.
constexpr int exit_signals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1,
                                SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
constexpr int crash_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
// The job-control stops: the terminal is put back before the process
// stops, and taken again (by the backend, told through the pipe) on SIGCONT.
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// "\x1b[<row>;1H" without snprintf, which is not async-signal-safe.
std::size_t cursor_move(char* out, int row) {
  std::size_t n = 0;
  out[n++] = '\x1b';
  out[n++] = '[';
  if (row >= 10) out[n++] = static_cast<char>('0' + row / 10);
  out[n++] = static_cast<char>('0' + row % 10);
  std::memcpy(out + n, ";1H", 3);
  return n + 3;
}

// The modes off, the cursor shown on the exit row, the line discipline as
// it was: what the shell needs, whether the run ends or only stops.
void put_terminal_back() {
  write_all(state.out_fd, state.bytes, state.length);
  const int row = exit_row;
  if (row > 0) {
    char move[16];
    write_all(state.out_fd, move, cursor_move(move, row > 25 ? 25 : row));
    if (row > 25) write_all(state.out_fd, "\r\n", 2);
  }
  if (state.have_termios) tcsetattr(state.tty_fd, TCSADRAIN, &state.original);
}

void restore_now() {
  if (!armed) return;
  armed = 0;
  put_terminal_back();
  // Keys typed ahead were meant for this program, not for the shell.
  if (state.have_termios) tcflush(state.tty_fd, TCIFLUSH);
}

void remove_temporary_files() {
  for (const char* path : temporary_files) {
    if (path[0] != '\0') unlink(path);
  }
}

// SIGTERM to every held process, a grace time for them to end, SIGKILL to
// those that did not; each one waited for. Async-signal-safe calls only.
void end_child_processes() {
  pid_t pids[child_slots];
  std::size_t count = 0;
  for (auto& slot : child_processes) {
    if (slot > 0) pids[count++] = static_cast<pid_t>(slot);
  }
  for (std::size_t i = 0; i < count; ++i) kill(pids[i], SIGTERM);
  constexpr long step = 10'000'000;
  for (long waited = 0; waited < grace_nanoseconds; waited += step) {
    bool running = false;
    for (std::size_t i = 0; i < count; ++i) {
      if (pids[i] > 0 && waitpid(pids[i], nullptr, WNOHANG) == 0) running = true;
      else pids[i] = 0;
    }
    if (!running) return;
    timespec pause{0, step};
    nanosleep(&pause, nullptr);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (pids[i] <= 0) continue;
    kill(pids[i], SIGKILL);
    while (waitpid(pids[i], nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

void notify(char byte) {
  const int saved = errno;
  if (state.resize_fd >= 0) {
    [[maybe_unused]] ssize_t n = write(state.resize_fd, &byte, 1);
  }
  errno = saved;
}

void on_resize(int) { notify(resize_notice); }

void on_continue(int) { notify(continue_notice); }

// Puts the terminal back and stops with the signal's default action; the
// handler returns when the process is continued.
void on_stop_signal(int signal) {
  const int saved = errno;
  if (armed) {
    write_all(state.out_fd, "\x18", 1);
    put_terminal_back();
  }
  struct sigaction stop {}, ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(signal, &stop, &ours);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal);  // stopped here until SIGCONT
  sigaction(signal, &ours, nullptr);
  errno = saved;
}

void on_exit_signal(int signal) {
  // CAN first: it ends any escape sequence or picture the program was in
  // the middle of writing, so the restore bytes are read as such.
  write_all(state.out_fd, "\x18", armed ? 1 : 0);
  restore_now();
  remove_temporary_files();
  end_child_processes();
  _exit(128 + signal);
}

void on_crash_signal(int signal) {
  write_all(state.out_fd, "\x18", armed ? 1 : 0);
  restore_now();
  remove_temporary_files();
  end_child_processes();
  // SA_RESETHAND put the default action back: die of the signal itself.
  raise(signal);
}

// The signals whose handlers read the state.
sigset_t state_readers() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : exit_signals) sigaddset(&set, s);
  for (int s : stop_signals) sigaddset(&set, s);
  return set;
}

void install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = state_readers();
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// Runs `change` with every handler that reads the state blocked.
template <typename F>
void with_signals_blocked(F change) {
  sigset_t block = state_readers(), old;
  pthread_sigmask(SIG_BLOCK, &block, &old);
  change();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void arm_signal_handlers(int resize_fd, int tty_fd, const termios* original, int out_fd) {
  with_signals_blocked([&] {
    state.resize_fd = resize_fd;
    state.tty_fd = tty_fd;
    state.out_fd = out_fd;
    state.have_termios = original != nullptr;
    if (original) state.original = *original;
    armed = 1;
  });
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  install(SIGWINCH, on_resize, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  for (int s : exit_signals) install(s, on_exit_signal, 0);
  for (int s : stop_signals) install(s, on_stop_signal, 0);
  for (int s : crash_signals) install(s, on_crash_signal, SA_RESETHAND | SA_NODEFER);
}

void set_restore_bytes(const std::string& bytes) {
  with_signals_blocked([&] {
    state.length = std::min(bytes.size(), sizeof state.bytes);
    std::memcpy(state.bytes, bytes.data(), state.length);
  });
}

void set_exit_row(int row) { exit_row = row; }

void restore_terminal_now() {
  with_signals_blocked([] { restore_now(); });
}

void remove_signal_handlers() {
  signal(SIGWINCH, SIG_DFL);
  signal(SIGCONT, SIG_DFL);
  for (int s : exit_signals) signal(s, SIG_DFL);
  for (int s : stop_signals) signal(s, SIG_DFL);
  for (int s : crash_signals) signal(s, SIG_DFL);
  with_signals_blocked([] {
    armed = 0;
    state.resize_fd = -1;
  });
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int s : exit_signals) sigaddset(&ending, s);
  pthread_sigmask(SIG_BLOCK, &ending, &saved_);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

EndingSignalsHeld::LetThrough::LetThrough(const EndingSignalsHeld& held) {
  pthread_sigmask(SIG_SETMASK, &held.saved_, &held_);
}

EndingSignalsHeld::LetThrough::~LetThrough() { pthread_sigmask(SIG_SETMASK, &held_, nullptr); }

void hold_child_process(int pid) {
  if (pid <= 0) return;
  with_signals_blocked([&] {
    for (auto& slot : child_processes) {
      if (slot == 0) {
        slot = pid;
        return;
      }
    }
  });
}

void release_child_process(int pid) {
  with_signals_blocked([&] {
    for (auto& slot : child_processes) {
      if (slot == pid) slot = 0;
    }
  });
}

void hold_temporary_file(const std::string& path) {
  if (path.empty() || path.size() >= sizeof temporary_files[0]) return;
  with_signals_blocked([&] {
    for (char* slot : temporary_files) {
      if (slot[0] == '\0') {
        // The first byte last: a handler never sees half a path.
        std::memcpy(slot + 1, path.c_str() + 1, path.size());
        slot[0] = path[0];
        return;
      }
    }
  });
}

void release_temporary_file(const std::string& path) {
  with_signals_blocked([&] {
    for (char* slot : temporary_files) {
      if (path == slot) slot[0] = '\0';
    }
  });
}

}  // namespace travi
