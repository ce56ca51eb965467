// Signal handling of the terminal backend. The handlers may run at any
// moment, so what they need to put the terminal back is prepared here in
// advance and used with async-signal-safe calls only.
#pragma once

#include <string>
#include <signal.h>
#include <termios.h>

namespace travi {

// What the handlers write to the backend's self-pipe.
constexpr char resize_notice = 'w';    // SIGWINCH: the size may have changed
constexpr char continue_notice = 'c';  // SIGCONT: take the terminal again

// Installs the handlers: SIGWINCH and SIGCONT write their notice to
// `resize_fd` (the write end of the backend's self-pipe); SIGINT, SIGTERM,
// SIGHUP and the other signals that end a process by default restore the
// terminal, discard typed-ahead input and exit with 128 + the signal;
// SIGSEGV, SIGABRT, SIGBUS and SIGFPE restore it and die of the signal;
// SIGTSTP, SIGTTIN and SIGTTOU put it back and stop. SIGPIPE and SIGXFSZ
// are ignored: their writes fail with EPIPE and EFBIG instead.
// `original` (may be null) is put back on `tty_fd` with tcsetattr.
void arm_signal_handlers(int resize_fd, int tty_fd, const termios* original, int out_fd);
// The bytes a handler writes to put the terminal back (modes off, cursor
// shown), before the cursor goes to `exit_row`.
void set_restore_bytes(const std::string& bytes);
// Row (1..25, or 26 for "below the bottom row") where the shell goes on
// after the program; 0 leaves the cursor where it is.
void set_exit_row(int row);

// The restore a handler does, for the normal exit path too.
void restore_terminal_now();
// Puts the default actions back (the backend is gone).
void remove_signal_handlers();

// A process that must not outlive the run if a signal ends it: a printer
// command. The handlers end every one still held (SIGTERM, then SIGKILL
// after a grace time) and wait for it. A few at a time.
void hold_child_process(int pid);
void release_child_process(int pid);

// While it lives the signals that end the run wait: one that comes
// meanwhile ends the run as soon as it is released, so that what is
// written under it goes out whole.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  // Lets them through for the life of the object it returns: a wait that
  // may never end (a printer that takes nothing) must not hold back the
  // signal that ends it.
  class LetThrough {
   public:
    explicit LetThrough(const EndingSignalsHeld& held);
    ~LetThrough();
    LetThrough(const LetThrough&) = delete;
    LetThrough& operator=(const LetThrough&) = delete;

   private:
    sigset_t held_;
  };

 private:
  sigset_t saved_;
};

// A file that must not outlive the run if a signal ends it: the temporary
// of a data file being replaced. The handlers remove every file still
// held. A few at a time.
void hold_temporary_file(const std::string& path);
void release_temporary_file(const std::string& path);

}  // namespace travi
