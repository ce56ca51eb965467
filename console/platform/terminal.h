// The real terminal backend: raw mode on standard input, the screen model
// drawn on standard output at the top left, keys from the terminal's byte
// stream, tones as the bell, the system's files.
#pragma once

#include <poll.h>

#include <deque>
#include <span>
#include <optional>
#include <set>
#include <string>
#include <termios.h>

#include "console/model/frame.h"
#include "console/model/text_screen.h"
#include "console/platform/charset.h"
#include "console/platform/key_decoder.h"
#include "console/platform/platform.h"
#include "console/platform/renderer.h"
#include "console/platform/settings.h"
#include "console/platform/system_files.h"
#include "console/platform/terminal_capabilities.h"

namespace travi {

class RealTerminal : public Platform {
 public:
  explicit RealTerminal(const Settings& settings);
  ~RealTerminal() override;
  RealTerminal(const RealTerminal&) = delete;
  RealTerminal& operator=(const RealTerminal&) = delete;

  void show_text(const Screen& screen) override;
  void show_graphics(const Framebuffer& frame) override;
  std::optional<int> read_key(double timeout_seconds) override;
  double clock_seconds() override;
  void sleep(double seconds) override;
  void tone(double hertz, double seconds) override;
  bool accepts_display_mode(int mode) override;
  Files& files() override { return files_; }
  std::optional<OutputId> standard_output() override { return std::nullopt; }
  void restore() override;

 private:
  using Size = WindowSize;

  // What the signal handlers reported through the pipe.
  struct Notices {
    bool resized = false;
    bool continued = false;
    bool any() const { return resized || continued; }
  };

  void enter_raw_mode();
  void take_cooked_type_ahead();
  void ask_terminal();
  void start_screen();
  std::string restore_bytes() const;
  std::string modes_on_bytes() const;

  // Waiting: poll() on the input and the signal pipe until `deadline`
  // (monotonic seconds, negative = none) or until input or a notice
  // arrives. Input is read whenever it arrives, whatever the program waits
  // for, so that Ctrl+C is seen at once.
  Notices wait_once(double deadline, std::span<pollfd> also = {});
  // The printer's PrinterWait: the keyboard read meanwhile; false after Ctrl+C.
  bool wait_for_printer(pollfd* fds, nfds_t count);
  void wait_for_input(double deadline);
  void take_arrived_input();
  bool input_wanted() const;
  void read_input();
  void take_events();
  void act_on(Notices notices);
  void resume_after_stop();
  void fit_and_redraw();
  void wait_until_large_enough();
  void redraw();
  Size size() const;
  std::string picture_bytes(const Framebuffer& frame) const;

  void write_out(const std::string& bytes);
  void note_exit_row();

  SystemFiles files_;
  Charset charset_ = Charset::utf8;  // of the user's locale
  bool linux_console_ = false;  // TERM says the Linux console
  bool graphics_string_query_allowed_ = false;
  int in_fd_ = 0;
  int out_fd_ = 1;
  bool in_tty_ = false;
  bool out_tty_ = false;
  bool raw_ = false;
  bool restored_ = false;
  termios original_{};
  int wake_[2] = {-1, -1};

  KeyDecoder decoder_;
  std::deque<int> keys_;
  // While the request to enlarge the terminal hides the screen, keys are
  // read and dropped: the user cannot see the field they would go to.
  bool dropping_keys_ = false;
  bool input_ended_ = false;
  // Replies count only while a query of ours waits for them: the same
  // bytes typed or pasted later are neither keys nor replies.
  bool awaiting_replies_ = false;
  bool printer_waiting_ = false;
  bool printer_interrupted_ = false;
  static constexpr std::size_t max_also_watched = 2;
  TerminalCapabilities caps_;
  double bell_ends_ = 0;  // monotonic time the last bell's tone ends
  std::set<int> modes_;

  Renderer renderer_;
  std::optional<Screen> last_text_;
  std::optional<Framebuffer> last_frame_;
  bool showing_graphics_ = false;
};

}  // namespace travi
