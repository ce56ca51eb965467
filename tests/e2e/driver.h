// Drives a built program as a user would: in a pseudo-terminal of 80x25
// read by an in-process terminal emulator (libvterm), or inside tmux.
// Shared by the end-to-end tests and the benchmarks of both programs.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace travi::e2e {

// A built program of the project: TRAVI_BIN_DIR/name.
std::filesystem::path program_path(const std::string& name);

// Runs a command without a shell and returns its exit code (-1: killed)
// and standard output. A command that leaves a daemon behind (tmux
// new-session) must not keep the pipe: `capture` false sends its output to
// /dev/null.
std::pair<int, std::string> run_command(const std::vector<std::string>& args, bool capture = true);

// Asks `done` every 20 ms until it is true (true) or `timeout` s have
// passed (false).
bool wait_for(const std::function<bool()>& done, double timeout = 10);

struct Launch {
  std::vector<std::string> args;
  // Set in the program's environment over the defaults (TERM=xterm-256color,
  // LANG=C.UTF-8, TRAVI_GRAPHICS=none); a value of "" unsets the name.
  std::vector<std::pair<std::string, std::string>> env;
  int rows = 25;
  int columns = 80;
  // The window's size in pixels as TIOCGWINSZ reports it (0: not filled
  // in, as by terminals that do not know it).
  int pixel_width = 0;
  int pixel_height = 0;
  // Working folder; empty: a fresh temporary folder, removed afterwards.
  std::filesystem::path work_dir;
  // Replies of a terminal other than the emulator: when the program writes
  // the first string (a query), the second is sent back. A DA1 reply given
  // here ("\x1b[c") replaces the emulator's own.
  std::vector<std::pair<std::string, std::string>> answers;
  // Largest file the program may write (RLIMIT_FSIZE): a full disk that
  // holds for root as well. The program starts with SIGXFSZ at its default
  // action, as from a shell: a write past the limit kills it unless it
  // takes care of the signal itself. RLIM_INFINITY: no limit of our own.
  rlim_t file_size_limit = RLIM_INFINITY;
  // Runs the program as a job of a shell with job control: in a process
  // group of its own in the terminal's foreground, under a small shell that
  // takes the terminal back when the job stops (writing "[1]+  Stopped")
  // and gives it back on foreground(). Without it the program's group is
  // orphaned and the kernel discards the stop signals sent to it.
  bool as_job = false;
  // The terminal's far end stays open as a shell's would, so that what
  // the program leaves in the terminal's input can be read afterwards
  // (left_input).
  bool hold_terminal = false;
  // The emulator reads each byte as an ISO-8859-1 character, as a
  // terminal in a Latin-1 locale does, instead of reading UTF-8.
  bool latin1_terminal = false;
  // Keys typed before the program starts, while the terminal is still in
  // the line discipline's cooked mode, as at a shell prompt: the program
  // is started once the terminal holds all of them.
  std::string type_ahead;
};

struct ScreenCell {
  std::string text;    // UTF-8 of the glyph, " " for an empty cell
  int foreground = -1;  // ANSI colour index (0..15), -1 = default colour
  int background = -1;
  bool reverse = false;  // drawn in reverse video
  bool operator==(const ScreenCell&) const = default;
};

struct CursorState {
  int row = 1;  // 1-based
  int column = 1;
  bool visible = true;
  int shape = 0;  // VTERM_PROP_CURSORSHAPE_*: 1 block, 2 underline, 3 bar
};

struct ExitStatus {
  bool exited = false;  // false: killed by `signal`
  int code = 0;
  int signal = 0;
  rusage usage{};       // of the child, from wait4
};

// The bytes a key sends on an xterm-like terminal: "Enter", "Tab",
// "ShiftTab", "Esc", "Backspace", "CtrlBackspace", "CtrlEnter", "CtrlC",
// "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins",
// "Del", "F1".."F10", "Alt1", "Alt4". Throws std::invalid_argument for another name.
std::string key_bytes(const std::string& name);

class Session {
 public:
  Session(const std::string& program, Launch launch = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Input.
  void send(const std::string& bytes);
  void press(const std::string& key_name);  // waits out the Esc timeout after "Esc"
  void press(const std::vector<std::string>& key_names);
  void type(const std::string& text);       // UTF-8 text, as typed

  // Output: everything below reads the emulator after pumping.
  void pump(double seconds);                // reads the program's output for that long
  // Until the cells and the cursor's place have stayed the same for
  // `quiet` s (by default one blink period of a field's cursor).
  void settle(double quiet = 0.5, double limit = 5);
  bool wait_until(const std::function<bool()>& done, double timeout = 5);
  // The text anywhere on the screen, or on `row` (1-based) when given.
  bool wait_for_text(const std::string& text, double timeout = 5, int row = 0);
  std::string row_text(int row) const;      // all columns, UTF-8
  // `length` cells from (row, column), UTF-8: counts cells, not bytes.
  std::string text_at(int row, int column, int length) const;
  std::string screen_text() const;          // rows joined with "\n"
  ScreenCell cell(int row, int column) const;
  CursorState cursor() const;
  int bells() const;
  const std::string& output() const;        // every byte the program wrote

  // The process.
  std::optional<ExitStatus> wait_exit(double timeout = 5);
  void signal(int sig);
  // Launch::as_job: whether the program is stopped, and `fg`.
  bool stopped() const;
  void foreground();
  // Launch::hold_terminal: what is left unread in the terminal's input
  // once the program has ended, as the shell would read it.
  std::string left_input() const;
  // Resizes the pty (the program gets SIGWINCH) and the emulator; the
  // pixel fields as Launch has them.
  void resize(int rows, int columns, int pixel_width = 0, int pixel_height = 0);
  pid_t pid() const;
  termios tty_modes() const;                // the pty's modes as the program left them
  const std::filesystem::path& work_dir() const;

  struct Emulator;

 private:
  bool read_some(int timeout_ms);
  std::string screen_state() const;  // every cell with its colours, and the cursor's place

  void answer_queries();

  std::vector<std::pair<std::string, std::string>> answers_;
  std::size_t answered_up_to_ = 0;  // output scanned for queries so far
  std::unique_ptr<Emulator> emulator_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  pid_t program_pid_ = -1;  // pid_ itself, or the job under the shell
  int foreground_fd_ = -1;  // as_job: a byte written here is `fg`
  int held_terminal_ = -1;
  std::filesystem::path work_dir_;
  bool own_work_dir_ = false;
  std::string output_;
};

// The same program under tmux at 80x25: keys with send-keys, screens with
// capture-pane. Each session has its own tmux server, and records every
// byte the program writes to its pane from the first on.
class TmuxSession {
 public:
  static bool available();
  TmuxSession(const std::string& program, Launch launch = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  void send_keys(const std::vector<std::string>& tmux_keys);  // "4", "Enter", "F9"
  std::vector<std::string> capture() const;  // 25 lines, trailing blanks kept
  // The 25 rows of cells with their colours, as tmux holds them. A glyph
  // is taken as one cell wide: the programs write no wide ones.
  std::vector<std::vector<ScreenCell>> cells() const;
  std::vector<std::string> history() const;  // every line scrolled off, then the 25
  const std::filesystem::path& work_dir() const { return work_dir_; }
  std::string pane_title() const;
  bool wait_for_text(const std::string& text, double timeout = 5);
  // The program's exit code once it has ended.
  std::optional<int> wait_exit(double timeout = 5);
  // Every byte written to the pane so far, once tmux has passed it all on.
  std::string output() const;

 private:
  std::string tmux(const std::vector<std::string>& args) const;
  static std::vector<std::string> split_lines(const std::string& text);

  std::string socket_;
  std::filesystem::path work_dir_;
  int go_ = -1;  // the pane's shell starts the program on a line from here
  mutable int markers_ = 0;  // written to the pane's terminal by output()
};

}  // namespace travi::e2e
