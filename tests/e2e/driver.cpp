#include "tests/e2e/driver.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace travi::e2e {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::filesystem::path fresh_folder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

// The environment of a launched program: ours, without the project's own
// settings, with the defaults and the launch's settings over it.
std::vector<std::string> environment_for(const Launch& launch) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq == std::string::npos || entry.rfind("TRAVI_", 0) == 0) continue;
    env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  env["TERM"] = "xterm-256color";
  env["LANG"] = "C.UTF-8";
  env.erase("LC_ALL");
  // The multiplexer the tests may run in is not the emulator's.
  env.erase("TMUX");
  env.erase("STY");
  env["TRAVI_GRAPHICS"] = "none";
  for (const auto& [name, value] : launch.env) {
    if (value.empty()) env.erase(name);
    else env[name] = value;
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The driver reads the terminal as an outsider and shares no code with the
// programs it tests, so that a fault in their UTF-8 output cannot hide in
// the same code on this side.
void append_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int colour_index(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // an RGB colour: the programs use none
}

// The child side of Launch::as_job: a shell with job control in a few
// lines. It runs the program in a process group of its own in the
// terminal's foreground, takes the terminal back when the job stops, gives
// it back when told (a byte on `foreground_fd`), and ends as the job ended.
[[noreturn]] void shell_for_job(char** argv, char** envp, int report_fd, int foreground_fd) {
  for (int s : {SIGTTOU, SIGTTIN, SIGTSTP}) ::signal(s, SIG_IGN);
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(0, getpid());
    for (int s : {SIGTTOU, SIGTTIN, SIGTSTP}) ::signal(s, SIG_DFL);
    execve(argv[0], argv, envp);
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(0, job);
  if (write(report_fd, &job, sizeof job) != sizeof job) _exit(126);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(126);
    }
    if (WIFSTOPPED(status)) {
      tcsetpgrp(0, getpgrp());
      const char notice[] = "\r\n[1]+  Stopped\r\n$ ";
      if (write(1, notice, sizeof notice - 1) < 0) _exit(126);
      char go = 0;
      if (read(foreground_fd, &go, 1) != 1) _exit(125);
      tcsetpgrp(0, job);
      kill(-job, SIGCONT);
      continue;
    }
    if (WIFSIGNALED(status)) {
      ::signal(WTERMSIG(status), SIG_DFL);
      kill(getpid(), WTERMSIG(status));
      _exit(128 + WTERMSIG(status));
    }
    _exit(WEXITSTATUS(status));
  }
}

}  // namespace

std::filesystem::path program_path(const std::string& name) {
  return std::filesystem::path(TRAVI_BIN_DIR) / name;
}

std::pair<int, std::string> run_command(const std::vector<std::string>& args, bool capture) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(capture ? out[1] : null, 1);
    dup2(null, 0);
    dup2(null, 2);
    close(null);
    close(out[0]);
    close(out[1]);
    std::vector<std::string> copy = args;
    std::vector<char*> argv = pointers(copy);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

bool wait_for(const std::function<bool()>& done, double timeout) {
  const auto start = Clock::now();
  for (;;) {
    if (done()) return true;
    if (seconds_since(start) >= timeout) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string key_bytes(const std::string& name) {
  static const std::map<std::string, std::string> keys = {
      {"Enter", "\r"},          {"Tab", "\t"},
      {"ShiftTab", "\x1b[Z"},   {"Esc", "\x1b"},
      {"Backspace", "\x7f"},    {"CtrlBackspace", "\x1b[27;5;127~"},
      {"CtrlEnter", "\x1b[27;5;13~"}, {"CtrlC", "\x03"},
      {"Alt1", "\x1b" "1"},      {"Alt4", "\x1b" "4"},  // Esc and the key at once, as a terminal sends them
      {"Up", "\x1b[A"},         {"Down", "\x1b[B"},
      {"Right", "\x1b[C"},      {"Left", "\x1b[D"},
      {"Home", "\x1b[H"},       {"End", "\x1b[F"},
      {"PgUp", "\x1b[5~"},      {"PgDn", "\x1b[6~"},
      {"Ins", "\x1b[2~"},       {"Del", "\x1b[3~"},
      {"F1", "\x1bOP"},         {"F2", "\x1bOQ"},
      {"F3", "\x1bOR"},         {"F4", "\x1bOS"},
      {"F5", "\x1b[15~"},       {"F6", "\x1b[17~"},
      {"F7", "\x1b[18~"},       {"F8", "\x1b[19~"},
      {"F9", "\x1b[20~"},       {"F10", "\x1b[21~"},
  };
  const auto found = keys.find(name);
  if (found == keys.end()) throw std::invalid_argument("no key named " + name);
  return found->second;
}

// ---- Session -------------------------------------------------------------

struct Session::Emulator {
  Emulator(int rows, int columns, int master, bool own_device_attributes, bool latin1)
      : master(master), own_device_attributes(own_device_attributes), latin1(latin1) {
    vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    callbacks.bell = [](void* user) {
      ++static_cast<Emulator*>(user)->bells;
      return 1;
    };
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      auto* self = static_cast<Emulator*>(user);
      if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean;
      if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = value->number;
      return 1;
    };
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // The emulator's answers (DA1 and the like) go back to the program.
    vterm_output_set_callback(
        vt, [](const char* bytes, size_t length, void* user) {
          auto* self = static_cast<Emulator*>(user);
          const std::string reply(bytes, length);
          if (!self->own_device_attributes && reply.rfind("\x1b[?", 0) == 0 && reply.back() == 'c') return;
          const int fd = self->master;
          while (length > 0) {
            const ssize_t n = write(fd, bytes, length);
            if (n <= 0) return;
            bytes += n;
            length -= static_cast<size_t>(n);
          }
        },
        this);
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }

  VTerm* vt;
  VTermScreen* screen;
  VTermScreenCallbacks callbacks{};
  // What the terminal shows for the bytes it reads: UTF-8 as they are,
  // or each byte of a Latin-1 terminal as the character it names.
  void show(const char* bytes, std::size_t length) {
    if (!latin1) {
      vterm_input_write(vt, bytes, length);
      return;
    }
    std::string utf8;
    for (std::size_t i = 0; i < length; ++i) append_utf8(utf8, static_cast<unsigned char>(bytes[i]));
    vterm_input_write(vt, utf8.data(), utf8.size());
  }

  int master;
  bool own_device_attributes;
  bool latin1;
  int bells = 0;
  bool cursor_visible = true;
  int cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;
  int rows = 0, columns = 0;
};

namespace {

// In the child: once the parent has typed the keys, waits until the line
// discipline holds every one of them (it takes them in on its own time),
// so that the program finds them all there when it starts.
void wait_for_type_ahead(const int typed[2], std::size_t count) {
  close(typed[1]);
  char go = 0;
  if (read(typed[0], &go, 1) != 1) _exit(125);
  close(typed[0]);
  for (int tries = 0; tries < 5000; ++tries) {
    int held = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &held) == 0 && static_cast<std::size_t>(held) >= count) return;
    usleep(1000);
  }
  _exit(125);
}

}  // namespace

Session::Session(const std::string& program, Launch launch) {
  work_dir_ = launch.work_dir;
  if (work_dir_.empty()) {
    work_dir_ = fresh_folder("travi-e2e-");
    own_work_dir_ = true;
  }
  std::vector<std::string> argv_strings{program_path(program).string()};
  for (const auto& a : launch.args) argv_strings.push_back(a);
  std::vector<std::string> env_strings = environment_for(launch);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(launch.rows);
  size.ws_col = static_cast<unsigned short>(launch.columns);
  size.ws_xpixel = static_cast<unsigned short>(launch.pixel_width);
  size.ws_ypixel = static_cast<unsigned short>(launch.pixel_height);
  int job_report[2] = {-1, -1}, foreground[2] = {-1, -1};
  if (launch.as_job && (pipe2(job_report, O_CLOEXEC) != 0 || pipe2(foreground, O_CLOEXEC) != 0))
    throw std::runtime_error("pipe");
  int typed[2] = {-1, -1};
  if (!launch.type_ahead.empty() && pipe2(typed, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (typed[0] >= 0) wait_for_type_ahead(typed, launch.type_ahead.size());
    if (chdir(work_dir_.c_str()) != 0) _exit(126);
    const rlimit no_core{0, 0};  // the crash-signal tests leave no core files
    setrlimit(RLIMIT_CORE, &no_core);
    // What a shell gives its commands, whatever the test runner ignores.
    ::signal(SIGXFSZ, SIG_DFL);
    if (launch.file_size_limit != RLIM_INFINITY) {
      rlimit size{};
      getrlimit(RLIMIT_FSIZE, &size);
      size.rlim_cur = launch.file_size_limit;
      setrlimit(RLIMIT_FSIZE, &size);
    }
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<char*> envp = pointers(env_strings);
    if (launch.as_job) {
      close(job_report[0]);
      close(foreground[1]);
      shell_for_job(argv.data(), envp.data(), job_report[1], foreground[0]);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  program_pid_ = pid_;
  if (typed[0] >= 0) {
    close(typed[0]);
    if (write(master_, launch.type_ahead.data(), launch.type_ahead.size()) !=
            static_cast<ssize_t>(launch.type_ahead.size()) ||
        write(typed[1], "", 1) != 1)
      throw std::runtime_error("cannot type ahead");
    close(typed[1]);
  }
  if (launch.as_job) {
    close(job_report[1]);
    close(foreground[0]);
    foreground_fd_ = foreground[1];
    pid_t job = -1;
    const bool reported = read(job_report[0], &job, sizeof job) == sizeof job;
    close(job_report[0]);
    if (!reported) throw std::runtime_error("the job did not start");
    program_pid_ = job;
  }
  if (launch.hold_terminal) held_terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  answers_ = launch.answers;
  bool custom_device_attributes = false;
  for (const auto& answer : answers_) custom_device_attributes |= answer.first == "\x1b[c";
  emulator_ = std::make_unique<Emulator>(launch.rows, launch.columns, master_, !custom_device_attributes,
                                         launch.latin1_terminal);
  emulator_->rows = launch.rows;
  emulator_->columns = launch.columns;
}

Session::~Session() {
  if (!status_ && pid_ > 0) {
    if (program_pid_ != pid_) kill(program_pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  emulator_.reset();
  if (master_ >= 0) close(master_);
  if (foreground_fd_ >= 0) close(foreground_fd_);
  if (held_terminal_ >= 0) close(held_terminal_);
  if (own_work_dir_) {
    std::error_code ignored;
    std::filesystem::remove_all(work_dir_, ignored);
  }
}

void Session::send(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(master_, data, left);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pump(0.01);
      continue;
    }
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void Session::press(const std::string& key_name) {
  send(key_bytes(key_name));
  // A lone Esc is told from a sequence by a pause; keep it lone.
  if (key_name == "Esc") pump(0.25);
}

void Session::press(const std::vector<std::string>& key_names) {
  for (const auto& name : key_names) press(name);
}

void Session::type(const std::string& text) { send(text); }

bool Session::read_some(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO: the program has closed the terminal
  output_.append(buffer, static_cast<std::size_t>(n));
  emulator_->show(buffer, static_cast<std::size_t>(n));
  answer_queries();
  return true;
}

void Session::answer_queries() {
  if (answers_.empty()) return;
  // Queries are answered in the order they were written.
  for (;;) {
    std::size_t first = std::string::npos;
    const std::pair<std::string, std::string>* which = nullptr;
    for (const auto& answer : answers_) {
      const std::size_t at = output_.find(answer.first, answered_up_to_);
      if (at < first) {
        first = at;
        which = &answer;
      }
    }
    if (!which) return;
    answered_up_to_ = first + which->first.size();
    send(which->second);
  }
}

void Session::pump(double seconds) {
  const auto start = Clock::now();
  do {
    const int left_ms = static_cast<int>((seconds - seconds_since(start)) * 1000);
    read_some(std::max(left_ms, 0));
  } while (seconds_since(start) < seconds);
}

// A field's blinking cursor writes to the terminal every quarter second
// without changing a cell, so quiet is measured on the screen, not on the
// bytes: silence would never come while a field waits.
void Session::settle(double quiet, double limit) {
  const auto start = Clock::now();
  auto last_change = start;
  std::string shown = screen_state();
  while (seconds_since(start) < limit && seconds_since(last_change) < quiet) {
    if (!read_some(10)) continue;
    std::string now = screen_state();
    if (now != shown) {
      shown = std::move(now);
      last_change = Clock::now();
    }
  }
}

std::string Session::screen_state() const {
  std::string state = screen_text();
  for (int row = 1; row <= emulator_->rows; ++row) {
    for (int column = 1; column <= emulator_->columns; ++column) {
      const ScreenCell c = cell(row, column);
      state += static_cast<char>(c.foreground);
      state += static_cast<char>(c.background);
    }
  }
  const CursorState at = cursor();
  return state + std::to_string(at.row) + "," + std::to_string(at.column);
}

bool Session::wait_until(const std::function<bool()>& done, double timeout) {
  const auto start = Clock::now();
  for (;;) {
    while (read_some(0)) {
    }
    if (done()) return true;
    if (seconds_since(start) >= timeout) return false;
    read_some(20);
  }
}

bool Session::wait_for_text(const std::string& text, double timeout, int row) {
  return wait_until(
      [&] { return (row > 0 ? row_text(row) : screen_text()).find(text) != std::string::npos; }, timeout);
}

std::string Session::row_text(int row) const {
  std::string out;
  for (int column = 1; column <= emulator_->columns; ++column) out += cell(row, column).text;
  return out;
}

std::string Session::text_at(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= emulator_->columns; ++c) out += cell(row, c).text;
  return out;
}

std::string Session::screen_text() const {
  std::string out;
  for (int row = 1; row <= emulator_->rows; ++row) {
    if (row > 1) out += '\n';
    out += row_text(row);
  }
  return out;
}

ScreenCell Session::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(emulator_->screen, VTermPos{row - 1, column - 1}, &c);
  ScreenCell out;
  if (c.chars[0] == 0) {
    out.text = " ";
  } else {
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) append_utf8(out.text, c.chars[i]);
  }
  out.foreground = colour_index(c.fg, true);
  out.background = colour_index(c.bg, false);
  out.reverse = c.attrs.reverse;
  return out;
}

CursorState Session::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_->vt), &pos);
  return CursorState{pos.row + 1, pos.col + 1, emulator_->cursor_visible, emulator_->cursor_shape};
}

int Session::bells() const { return emulator_->bells; }

const std::string& Session::output() const { return output_; }

std::optional<ExitStatus> Session::wait_exit(double timeout) {
  const auto start = Clock::now();
  while (!status_) {
    int raw = 0;
    rusage usage{};
    const pid_t done = wait4(pid_, &raw, WNOHANG, &usage);
    if (done == pid_) {
      ExitStatus status;
      status.exited = WIFEXITED(raw);
      status.code = status.exited ? WEXITSTATUS(raw) : 0;
      status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
      status.usage = usage;
      status_ = status;
      while (read_some(0)) {
      }
      break;
    }
    if (seconds_since(start) >= timeout) return std::nullopt;
    read_some(10);
  }
  return status_;
}

void Session::signal(int sig) { kill(program_pid_, sig); }

bool Session::stopped() const {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(program_pid_) + "/stat").c_str(), "r");
  if (!f) return false;
  char line[1024] = {};
  const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  // "pid (name) state ...": the name may hold blanks and parentheses.
  const char* close = std::strrchr(line, ')');
  return n > 0 && close && (close[2] == 'T' || close[2] == 't');
}

void Session::foreground() {
  const char go = 'g';
  if (foreground_fd_ < 0 || write(foreground_fd_, &go, 1) != 1) throw std::runtime_error("no job to continue");
}

std::string Session::left_input() const {
  std::string left;
  char buffer[4096];
  ssize_t n;
  while (held_terminal_ >= 0 && (n = read(held_terminal_, buffer, sizeof buffer)) > 0)
    left.append(buffer, static_cast<std::size_t>(n));
  return left;
}

void Session::resize(int rows, int columns, int pixel_width, int pixel_height) {
  vterm_set_size(emulator_->vt, rows, columns);
  emulator_->rows = rows;
  emulator_->columns = columns;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_xpixel = static_cast<unsigned short>(pixel_width);
  size.ws_ypixel = static_cast<unsigned short>(pixel_height);
  ioctl(master_, TIOCSWINSZ, &size);
}

pid_t Session::pid() const { return program_pid_; }

termios Session::tty_modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

const std::filesystem::path& Session::work_dir() const { return work_dir_; }

// ---- TmuxSession ---------------------------------------------------------

bool TmuxSession::available() { return run_command({"tmux", "-V"}).first == 0; }

TmuxSession::TmuxSession(const std::string& program, Launch launch) {
  work_dir_ = fresh_folder("travi-tmux-");
  socket_ = (work_dir_ / "tmux.sock").string();
  const auto config = work_dir_ / "tmux.conf";
  {
    std::FILE* f = std::fopen(config.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write tmux.conf");
    std::fputs("set -g status off\n", f);
    std::fclose(f);
  }
  // The shell waits for a line from `go`, so that the recording of the
  // pane is on before the program's first byte. It keeps the pane open
  // after the program, untouched, so that its last screen can be read; the
  // exit status goes to a file.
  const auto go = work_dir_ / "go";
  if (mkfifo(go.c_str(), 0600) != 0) throw std::runtime_error("cannot make the fifo");
  // Open at both ends, it never blocks; held open until the shell has read.
  go_ = open(go.c_str(), O_RDWR | O_CLOEXEC);
  if (go_ < 0) throw std::runtime_error("cannot open the fifo");
  const std::string wrapper = "read go < \"" + go.string() + "\"; \"$0\" \"$@\"; echo $? > \"" +
                              (work_dir_ / "exit_status").string() + "\"; exec sleep 86400";
  std::vector<std::string> args{"tmux", "-u", "-S", socket_, "-f", config.string(), "new-session", "-d",
                                "-x", std::to_string(launch.columns), "-y", std::to_string(launch.rows),
                                "-c", work_dir_.string(), "env"};
  for (const std::string& entry : environment_for(launch)) {
    if (entry.rfind("TERM=", 0) != 0) args.push_back(entry);  // tmux sets its own TERM
  }
  args.insert(args.end(), {"sh", "-c", wrapper, program_path(program).string()});
  for (const auto& a : launch.args) args.push_back(a);
  if (run_command(args, false).first != 0) throw std::runtime_error("tmux new-session failed");
  tmux({"pipe-pane", "-O", "-t", "0", "exec cat >> '" + (work_dir_ / "pane_output").string() + "'"});
  if (write(go_, "\n", 1) != 1) throw std::runtime_error("cannot start the program");
}

TmuxSession::~TmuxSession() {
  run_command({"tmux", "-S", socket_, "kill-server"}, false);
  close(go_);
  std::error_code ignored;
  std::filesystem::remove_all(work_dir_, ignored);
}

std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> full{"tmux", "-u", "-S", socket_};
  full.insert(full.end(), args.begin(), args.end());
  return run_command(full).second;
}

void TmuxSession::send_keys(const std::vector<std::string>& tmux_keys) {
  std::vector<std::string> args{"send-keys", "-t", "0"};
  args.insert(args.end(), tmux_keys.begin(), tmux_keys.end());
  tmux(args);
}

std::vector<std::string> TmuxSession::capture() const { return split_lines(tmux({"capture-pane", "-p", "-N", "-t", "0"})); }

namespace {

// The colours and reverse video of a cell after the SGR sequence with
// these parameters.
void apply_sgr(const std::vector<int>& params, ScreenCell& pen) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) pen = ScreenCell{};
    else if (p == 7) pen.reverse = true;
    else if (p == 27) pen.reverse = false;
    else if (p >= 30 && p <= 37) pen.foreground = p - 30;
    else if (p >= 90 && p <= 97) pen.foreground = p - 90 + 8;
    else if (p == 39) pen.foreground = -1;
    else if (p >= 40 && p <= 47) pen.background = p - 40;
    else if (p >= 100 && p <= 107) pen.background = p - 100 + 8;
    else if (p == 49) pen.background = -1;
    else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
      (p == 38 ? pen.foreground : pen.background) = params[i + 2];
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < params.size() && params[i + 1] == 2) {
      (p == 38 ? pen.foreground : pen.background) = -2;  // an RGB colour: the programs use none
      i += 4;
    }
  }
}

// The cells of capture-pane -e: glyphs between SGR sequences, whose pen
// goes on from line to line.
std::vector<std::vector<ScreenCell>> cells_of(const std::vector<std::string>& lines) {
  std::vector<std::vector<ScreenCell>> rows;
  ScreenCell pen;
  for (const std::string& line : lines) {
    std::vector<ScreenCell>& row = rows.emplace_back();
    for (std::size_t at = 0; at < line.size();) {
      if (line[at] == '' && at + 1 < line.size() && line[at + 1] == '[') {
        std::size_t end = at + 2;
        while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7e)) ++end;
        if (end < line.size() && line[end] == 'm') {
          std::vector<int> params;
          for (std::size_t p = at + 2; p <= end; ++p) {
            if (p == at + 2 || line[p - 1] == ';' || line[p - 1] == ':') params.push_back(std::atoi(line.c_str() + p));
          }
          apply_sgr(params, pen);
        }
        at = end + 1;
        continue;
      }
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(line[at]);
      if (lead >= 0xF0) length = 4;
      else if (lead >= 0xE0) length = 3;
      else if (lead >= 0xC0) length = 2;
      ScreenCell cell = pen;
      cell.text = line.substr(at, length);
      row.push_back(cell);
      at += length;
    }
  }
  return rows;
}

}  // namespace

std::vector<std::vector<ScreenCell>> TmuxSession::cells() const {
  return cells_of(split_lines(tmux({"capture-pane", "-p", "-e", "-N", "-t", "0"})));
}

// A sequence no terminal acts on, written to the pane's terminal after
// the program's bytes: once it is in the recording, so is all before it.
std::string TmuxSession::output() const {
  const std::string marker = "\x1b]7777;end of recording " + std::to_string(++markers_) + "\x07";
  std::string tty = tmux({"display-message", "-p", "-t", "0", "#{pane_tty}"});
  if (!tty.empty() && tty.back() == '\n') tty.pop_back();
  const int fd = open(tty.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the pane's terminal " + tty);
  const bool written = write(fd, marker.data(), marker.size()) == static_cast<ssize_t>(marker.size());
  close(fd);
  if (!written) throw std::runtime_error("cannot write to the pane's terminal");
  std::string bytes;
  const bool recorded = wait_for([&] {
    std::ifstream in(work_dir_ / "pane_output", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes.find(marker) != std::string::npos;
  });
  if (!recorded) throw std::runtime_error("the pane's recording ends early");
  bytes.resize(bytes.find(marker));
  // The markers of earlier calls are not the program's.
  for (std::size_t m = bytes.find("\x1b]7777;"); m != std::string::npos; m = bytes.find("\x1b]7777;", m))
    bytes.erase(m, bytes.find('\x07', m) + 1 - m);
  return bytes;
}

std::vector<std::string> TmuxSession::history() const {
  return split_lines(tmux({"capture-pane", "-p", "-N", "-S", "-", "-t", "0"}));
}

std::vector<std::string> TmuxSession::split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string TmuxSession::pane_title() const {
  std::string title = tmux({"display-message", "-p", "-t", "0", "#{pane_title}"});
  if (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

bool TmuxSession::wait_for_text(const std::string& text, double timeout) {
  return wait_for(
      [&] {
        for (const auto& line : capture())
          if (line.find(text) != std::string::npos) return true;
        return false;
      },
      timeout);
}

std::optional<int> TmuxSession::wait_exit(double timeout) {
  const auto start = Clock::now();
  for (;;) {
    std::FILE* f = std::fopen((work_dir_ / "exit_status").c_str(), "r");
    if (f) {
      int code = -1;
      const int read = std::fscanf(f, "%d", &code);
      std::fclose(f);
      if (read == 1) return code;
    }
    if (seconds_since(start) >= timeout) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace travi::e2e
