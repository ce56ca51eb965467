// The terminal input parser: bytes from the terminal in, key_codes and the
// terminal's replies to our queries out. A pure object fed one byte at a
// time; the time of each byte is given by the caller, so the lone-Esc
// timeout is testable without a clock.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace travi {

// A reply of the terminal to one of the start-up queries.
struct TerminalReply {
  enum class Kind {
    device_attributes,  // DA1: CSI ? Ps ; ... c
    graphics_attributes,  // XTSMGRAPHICS: CSI ? Pi ; Ps ; Pv ... S
    keyboard_flags,     // kitty keyboard protocol: CSI ? flags u
    kitty_graphics,     // APC G ... ST; `text` is what follows the G
    text_area_pixels,   // CSI 4 ; height ; width t
    cell_pixels,        // CSI 6 ; height ; width t
  };
  Kind kind;
  std::vector<int> params;
  std::string text;
  bool operator==(const TerminalReply&) const = default;
};

// A key_code (see console/keyboard.h) or a reply.
using InputEvent = std::variant<int, TerminalReply>;

class KeyDecoder {
 public:
  // An Esc not followed by the rest of a sequence within `escape_timeout`
  // seconds is the Esc key.
  explicit KeyDecoder(double escape_timeout = 0.1) : escape_timeout_(escape_timeout) {}

  // `now` is any monotonic time in seconds.
  void feed(unsigned char byte, double now);
  // Settles a sequence left incomplete once its deadline has passed.
  void expire(double now);
  // When expire() should next be called; empty while nothing is pending.
  std::optional<double> deadline() const;

  std::optional<InputEvent> next();

  // A terminal in a Latin-1 locale sends its accented letters as one byte.
  void set_latin1_input(bool latin1) { latin1_ = latin1; }
  // Keys read from a file or a pipe, not a keyboard: their lines end in a
  // line feed (or CR LF), and each line end is one Enter, as Enter typed at
  // a keyboard is a carriage return.
  void set_line_input(bool lines) { line_input_ = lines; }

 private:
  enum class State { ground, escape, csi, ss3, linux_function, string, string_escape };

  void ground(unsigned char byte);
  void utf8(unsigned char byte);
  void escape(unsigned char byte);
  void sequence_byte(unsigned char byte);
  void finish_csi(char final);
  void finish_ss3(char final);
  void finish_string();
  void key(int key_code);
  void reset();

  double escape_timeout_;
  bool latin1_ = false;
  bool line_input_ = false;
  bool after_carriage_return_ = false;
  State state_ = State::ground;
  std::string sequence_;  // bytes of the pending sequence after ESC
  double last_byte_ = 0;
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0;
  std::deque<InputEvent> events_;
};

}  // namespace travi
