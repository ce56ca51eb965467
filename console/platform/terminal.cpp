#include "console/platform/terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/platform/picture_output.h"
#include "console/platform/signals.h"
#include "console/run_error.h"

namespace travi {
namespace {

// Replies come back within a round trip; DA1, asked last, is answered by
// every terminal, so its reply ends the wait early.
constexpr double query_timeout = 0.15;
constexpr const char* keyboard_query = "\x1b[?u";
constexpr const char* sixel_geometry_query = "\x1b[?2;1;0S";
constexpr const char* kitty_graphics_query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr const char* pixel_size_queries = "\x1b[14t\x1b[16t";
constexpr const char* device_attributes_query = "\x1b[c";

// Keys typed ahead are queued up to this many; more stay in the terminal
// until there is room (the kernel holds about 4 KB of them anyway).
constexpr std::size_t max_queued_keys = 65536;

constexpr const char* clear_all = "\x1b[0m\x1b[H\x1b[2J";
// Under a picture: the frame's background (black) wherever the picture
// leaves cells uncovered, never the terminal's own colour.
constexpr const char* clear_for_picture = "\x1b[0;40m\x1b[H\x1b[2J\x1b[0m";

double monotonic_now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}


}  // namespace

RealTerminal::RealTerminal(const Settings& settings)
    : files_(settings.printer),
      linux_console_(settings.term.rfind("linux", 0) == 0),
      graphics_string_query_allowed_(
          graphics_string_query_allowed(settings.term.c_str(), settings.tmux.c_str(), settings.sty.c_str())) {
  in_tty_ = isatty(in_fd_);
  out_tty_ = isatty(out_fd_);
  files_.set_printer_wait([this](pollfd* fds, nfds_t count) { return wait_for_printer(fds, count); });
  modes_ = accepted_display_modes(settings.graphics.c_str(), out_tty_, settings.term.c_str());
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  if (in_tty_ && tcgetattr(in_fd_, &original_) != 0) in_tty_ = false;
  arm_signal_handlers(wake_[1], in_fd_, in_tty_ ? &original_ : nullptr, out_fd_);
  set_restore_bytes(restore_bytes());
  charset_ = locale_charset();
  renderer_.set_charset(charset_);
  if (charset_ != Charset::utf8) renderer_.set_alternate_charset(terminal_alternate_charset(settings.term));
  decoder_.set_latin1_input(charset_ == Charset::latin1);
  decoder_.set_line_input(!in_tty_);
  enter_raw_mode();
  start_screen();
  ask_terminal();
  // Braille cells need UTF-8 and a font that has them (the Linux console's
  // default font has not): without a picture protocol such a terminal is
  // one without a graphics adapter.
  const bool braille_shown = charset_ == Charset::utf8 && !linux_console_;
  if (!braille_shown && !caps_.sixel && !caps_.kitty_graphics) modes_.clear();
  set_restore_bytes(restore_bytes());
}

RealTerminal::~RealTerminal() {
  restore();
  remove_signal_handlers();
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
}

void RealTerminal::enter_raw_mode() {
  if (!in_tty_) return;
  termios raw = original_;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  // ISIG off: with the extended key modes Ctrl+C arrives as a key report
  // anyway, so it is turned into SIGINT in one place, take_events.
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_ = tcsetattr(in_fd_, TCSANOW, &raw) == 0;
  if (raw_) take_cooked_type_ahead();
}

// Keys typed before the switch went through the line discipline as the
// shell had it, where ICRNL made every Enter a line feed. They are taken
// now, before any byte that arrives raw, with Enter given back its
// carriage return; left as line feeds, Enter would be refused.
void RealTerminal::take_cooked_type_ahead() {
  if ((original_.c_iflag & ICRNL) == 0 || (original_.c_iflag & INLCR) != 0) return;
  int pending = 0;
  if (ioctl(in_fd_, FIONREAD, &pending) != 0) return;
  char buffer[4096];
  while (pending > 0) {
    const ssize_t n = read(in_fd_, buffer, std::min(sizeof buffer, static_cast<std::size_t>(pending)));
    if (n <= 0) break;
    const double now = monotonic_now();
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(buffer[i] == '\n' ? '\r' : static_cast<unsigned char>(buffer[i]), now);
    pending -= static_cast<int>(n);
  }
  take_events();
}

void RealTerminal::ask_terminal() {
  if (!in_tty_ || !out_tty_) return;
  std::string queries = keyboard_query;
  // The Linux console prints the strings it does not know.
  if (!linux_console_) {
    queries += sixel_geometry_query;
    if (graphics_string_query_allowed_) queries += kitty_graphics_query;
    queries += pixel_size_queries;
  }
  queries += device_attributes_query;
  // A terminal that knows no APC strings prints the graphics query: it is
  // written concealed at the home position and wiped afterwards.
  write_out("\x1b[H\x1b[8m" + queries + clear_all);
  const double deadline = monotonic_now() + query_timeout;
  awaiting_replies_ = true;
  while (!caps_.answered && !input_ended_ && monotonic_now() < deadline) wait_for_input(deadline);
  awaiting_replies_ = false;
  write_out(modes_on_bytes());
}

// The modes the program runs in: no autowrap (the bottom-right cell must
// not scroll) and the extended key reports.
std::string RealTerminal::modes_on_bytes() const {
  std::string bytes = "\x1b[?7l";
  if (!in_tty_ || !out_tty_) return bytes;
  // kitty's disambiguate mode: Ctrl+Enter, Ctrl+Backspace, Esc; else
  // xterm's modifyOtherKeys.
  return bytes + (caps_.kitty_keyboard ? "\x1b[>1u" : "\x1b[>4;2m");
}

std::string RealTerminal::restore_bytes() const {
  std::string bytes = "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h";
  if (in_tty_ && out_tty_) bytes += caps_.kitty_keyboard ? "\x1b[<u" : "\x1b[>4;0m";
  return bytes;
}

void RealTerminal::start_screen() {
  std::string out;
  if (out_tty_) {
    // Scroll what the terminal showed into its history instead of wiping it.
    const Size now = size();
    out += "\x1b[" + std::to_string(now.rows) + ";1H" + std::string(static_cast<std::size_t>(now.rows), '\n');
  }
  out += clear_all;
  out += "\x1b[?7l";  // no autowrap: the bottom-right cell must not scroll
  write_out(out);
  set_exit_row(1);
}

void RealTerminal::show_text(const Screen& screen) {
  if (size().columns < SCREEN_COLUMNS || size().rows < SCREEN_ROWS) wait_until_large_enough();
  std::string out;
  if (showing_graphics_) {
    out = caps_.kitty_graphics ? std::string(kitty_delete_all) + clear_all : std::string(clear_all);
    renderer_.invalidate();
    showing_graphics_ = false;
    last_frame_.reset();
  }
  out += renderer_.render(screen);
  write_out(out);
  last_text_ = screen;
  note_exit_row();
}

void RealTerminal::show_graphics(const Framebuffer& frame) {
  if (size().columns < SCREEN_COLUMNS || size().rows < SCREEN_ROWS) wait_until_large_enough();
  std::string out;
  if (!showing_graphics_) out = std::string("\x1b[?25l") + clear_for_picture;
  showing_graphics_ = true;
  renderer_.invalidate();
  last_frame_ = frame;
  out += picture_bytes(frame);
  write_out(out);
  note_exit_row();
}

std::string RealTerminal::picture_bytes(const Framebuffer& frame) const {
  const Size now = size();
  // The terminal scales the picture over every cell of the grid itself.
  if (caps_.kitty_graphics) return "\x1b[H" + encode_kitty(frame, SCREEN_COLUMNS, SCREEN_ROWS);
  if (caps_.sixel) {
    // The whole width and one row fewer than the screen: a picture
    // touching the bottom row would scroll the terminal when the cursor
    // moves below it. The cells it leaves are in the frame's background
    // (the screen was cleared in black).
    const PixelSize pixels = sixel_picture_size(caps_, now, SCREEN_COLUMNS, SCREEN_ROWS - 1);
    return "\x1b[H" + encode_sixel(frame, pixels.width, pixels.height);
  }
  // Braille cells cover the whole text grid, so that the text over the
  // picture stands at its own columns and rows.
  return "\x1b[H" + encode_cells(frame, SCREEN_COLUMNS, SCREEN_ROWS, 1, 1);
}

std::optional<int> RealTerminal::read_key(double timeout_seconds) {
  const double deadline = timeout_seconds < 0 ? -1 : monotonic_now() + timeout_seconds;
  // Even with keys queued, what has arrived since is scanned (Ctrl+C).
  take_arrived_input();
  for (;;) {
    if (!keys_.empty()) {
      const int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    // Keys from a file or a pipe that has ended: no key will come, and a
    // field that waits for one in blinks of half a second would wait for
    // ever. Only a poll, which asks whether a key waits, is answered.
    if (input_ended_ && timeout_seconds != 0) throw RunError("keyboard input ended", "");
    if (deadline >= 0 && monotonic_now() >= deadline) return std::nullopt;
    wait_for_input(deadline);
  }
}

double RealTerminal::clock_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ts.tv_nsec) / 1e9;
  return std::min(seconds, 86399.999);  // a leap second stays inside the day
}

void RealTerminal::sleep(double seconds) {
  const double deadline = monotonic_now() + std::max(seconds, 0.0);
  while (monotonic_now() < deadline) wait_for_input(deadline);
}

// A terminal bell is one sound: a tone asked for while the last one still
// rings is not rung again. A tone asked for with keys typed ahead does not
// hold them up, so that a paste of refused keys chimes once instead of
// queueing a chime for each key.
void RealTerminal::tone(double /*hertz*/, double seconds) {
  take_arrived_input();
  const double now = monotonic_now();
  if (now >= bell_ends_) {
    if (out_tty_) write_out("\a");
    bell_ends_ = now + std::max(seconds, 0.0);
  }
  if (!keys_.empty()) return;
  while (monotonic_now() < bell_ends_) wait_for_input(bell_ends_);
}

bool RealTerminal::accepts_display_mode(int mode) { return modes_.count(mode) > 0; }

void RealTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  restore_terminal_now();
}

RealTerminal::Notices RealTerminal::wait_once(double deadline, std::span<pollfd> also) {
  std::array<pollfd, 2 + max_also_watched> fds{};
  fds[0] = {wake_[0], POLLIN, 0};
  fds[1] = {input_wanted() ? in_fd_ : -1, POLLIN, 0};  // poll() skips a negative descriptor
  const std::size_t extra = std::min(also.size(), max_also_watched);
  std::copy_n(also.begin(), extra, fds.begin() + 2);
  const nfds_t count = static_cast<nfds_t>(2 + extra);
  double until = deadline;
  if (auto escape = decoder_.deadline()) until = until < 0 ? *escape : std::min(until, *escape);
  int timeout_ms = -1;
  if (until >= 0) timeout_ms = std::max(0, static_cast<int>(std::ceil((until - monotonic_now()) * 1000.0)));
  Notices notices;
  const int ready = poll(fds.data(), count, timeout_ms);
  for (std::size_t i = 0; i < extra; ++i) also[i].revents = ready > 0 ? fds[2 + i].revents : 0;
  if (ready > 0) {
    if (fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) read_input();
    if (fds[0].revents & POLLIN) {
      char buffer[64];
      ssize_t n;
      while ((n = read(wake_[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
          notices.resized |= buffer[i] == resize_notice;
          notices.continued |= buffer[i] == continue_notice;
        }
      }
    }
  }
  decoder_.expire(monotonic_now());
  take_events();
  return notices;
}

void RealTerminal::wait_for_input(double deadline) { act_on(wait_once(deadline)); }

bool RealTerminal::wait_for_printer(pollfd* fds, nfds_t count) {
  printer_waiting_ = true;
  printer_interrupted_ = false;
  const std::span<pollfd> printer(fds, count);
  for (bool ready = false; !ready && !printer_interrupted_;) {
    act_on(wait_once(-1, printer));
    ready = std::any_of(printer.begin(), printer.end(), [](const pollfd& fd) { return fd.revents != 0; });
  }
  printer_waiting_ = false;
  return !printer_interrupted_;
}

void RealTerminal::take_arrived_input() { wait_for_input(monotonic_now()); }

bool RealTerminal::input_wanted() const { return !input_ended_ && keys_.size() < max_queued_keys; }

void RealTerminal::read_input() {
  char buffer[4096];
  const std::size_t room = std::min(sizeof buffer, max_queued_keys - keys_.size());
  const ssize_t n = read(in_fd_, buffer, room);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    input_ended_ = true;
    decoder_.expire(HUGE_VAL);  // an Esc that was the last byte is a key
  } else {
    const double now = monotonic_now();
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(static_cast<unsigned char>(buffer[i]), now);
  }
  take_events();
}

void RealTerminal::take_events() {
  while (auto event = decoder_.next()) {
    if (const int* key = std::get_if<int>(&*event)) {
      if (*key == 3 && in_tty_) {  // Ctrl+C
        // Waiting for the printer, it ends the wait and the run with the
        // error report, the printer command ended.
        if (printer_waiting_) {
          printer_interrupted_ = true;
          continue;
        }
        raise(SIGINT);
      }
      if (!dropping_keys_) keys_.push_back(*key);
    } else if (awaiting_replies_) {
      caps_.take(std::get<TerminalReply>(*event));
    }
  }
}

void RealTerminal::act_on(Notices notices) {
  if (notices.continued) resume_after_stop();
  if (notices.any()) fit_and_redraw();
}

// Back from a stop: the handler put the terminal back for the shell, so
// raw mode and the modes are taken again; nothing is asked again.
void RealTerminal::resume_after_stop() {
  enter_raw_mode();
  write_out(modes_on_bytes());
}

void RealTerminal::fit_and_redraw() {
  const Size now = size();
  if (now.columns < SCREEN_COLUMNS || now.rows < SCREEN_ROWS) wait_until_large_enough();
  else redraw();
}

void RealTerminal::wait_until_large_enough() {
  for (;;) {
    const Size now = size();
    if (now.columns >= SCREEN_COLUMNS && now.rows >= SCREEN_ROWS) break;
    write_out(std::string(clear_all) + "\x1b[?25l" + "Ingrandire il terminale" + "\x1b[2;1H" +
              "ad almeno 80x25" + "\x1b[3;1H" + "(ora " + std::to_string(now.columns) + "x" +
              std::to_string(now.rows) + ")");
    set_exit_row(4);
    // Sleeps until the next signal's notice. Keys typed meanwhile are read
    // (Ctrl+C ends the run) and dropped.
    dropping_keys_ = true;
    Notices notices;
    while (!notices.any() && !printer_interrupted_) notices = wait_once(-1);
    if (printer_interrupted_) break;
    dropping_keys_ = false;
    if (notices.continued) resume_after_stop();
  }
  redraw();
}

void RealTerminal::redraw() {
  renderer_.invalidate();
  std::string out = showing_graphics_ && last_frame_ ? clear_for_picture : clear_all;
  if (showing_graphics_ && last_frame_) {
    out += "\x1b[?25l" + picture_bytes(*last_frame_);
  } else if (last_text_) {
    out += renderer_.render(*last_text_);
  }
  write_out(out);
  note_exit_row();
}

RealTerminal::Size RealTerminal::size() const {
  winsize ws{};
  const int fd = out_tty_ ? out_fd_ : in_fd_;
  if ((out_tty_ || in_tty_) && ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    return Size{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
  }
  return Size{};  // not a terminal: nothing to fit
}

void RealTerminal::write_out(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(out_fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd fd{out_fd_, POLLOUT, 0};
      poll(&fd, 1, 100);
      continue;
    }
    if (n <= 0) return;  // the terminal is gone; nothing left to show
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void RealTerminal::note_exit_row() {
  if (showing_graphics_ || !last_text_) {
    set_exit_row(showing_graphics_ ? SCREEN_ROWS + 1 : 1);
    return;
  }
  int lowest = 0;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      const Cell& cell = last_text_->at(row, column);
      if ((cell.code != ' ' && cell.code != 0) || cell.background != 0) lowest = row;
    }
  }
  set_exit_row(lowest + 1);
}

}  // namespace travi
