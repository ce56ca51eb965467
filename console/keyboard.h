// Key reading. The keyboard is a queue of characters: an ordinary key is
// one character, an extended key two (0, then its scan code), and an
// assigned function key the characters of its assignment. The key_code
// readers fold the two halves of an extended key into minus its scan code.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>

namespace travi {

struct Console;

// key_code values the programs tell apart.
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_TAB = 9;
inline constexpr int KEY_CTRL_ENTER = 10;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESC = 27;
inline constexpr int KEY_DITTO = 34;
inline constexpr int KEY_CTRL_BACKSPACE = 127;
inline constexpr int KEY_SHIFT_TAB = -15;
inline constexpr int KEY_F1 = -59;  // F1..F10 are -59..-68
inline constexpr int KEY_HOME = -71;
inline constexpr int KEY_UP = -72;
inline constexpr int KEY_PGUP = -73;
inline constexpr int KEY_LEFT = -75;
inline constexpr int KEY_RIGHT = -77;
inline constexpr int KEY_END = -79;
inline constexpr int KEY_DOWN = -80;
inline constexpr int KEY_PGDN = -81;
inline constexpr int KEY_INS = -82;
inline constexpr int KEY_DEL = -83;

inline constexpr int function_key_code(int k) { return KEY_F1 - (k - 1); }

struct Keyboard {
  std::deque<int> pending;                   // characters 0..255 not yet read
  std::array<std::string, 11> assignments;   // [1..10]: what F1..F10 deliver
};

// Character level.
std::optional<int> poll_char(Console& con);                  // never waits
int wait_char(Console& con);                                  // waits without limit
std::optional<int> wait_char_for(Console& con, double seconds);

// key_code level: a character, or minus the scan code of an extended key.
std::optional<int> poll_key(Console& con);
int wait_key(Console& con);
// Waits at most `seconds` for a key; sleeps in the platform meanwhile.
std::optional<int> wait_key_for(Console& con, double seconds);

// Fk (1..10) delivers `text` from now on; an empty text removes it.
void assign_function_key(Console& con, int k, const std::string& text);

}  // namespace travi
