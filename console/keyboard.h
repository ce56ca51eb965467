// Key reading. The keyboard is a queue of characters: an ordinary key is
// one character, an extended key two (0, then its scan code), and an
// assigned function key the characters of its assignment. The key_code
// readers fold the two halves of an extended key into minus its scan code.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "console/model/key_codes.h"

namespace travi {

struct Console;

struct Keyboard {
  std::deque<int> pending;                   // characters 0..255 not yet read
  std::array<std::string, 11> assignments;   // [1..10]: what F1..F10 deliver
};

// Character level.
std::optional<int> poll_char(Console& con);                  // never waits
int wait_char(Console& con);                                  // waits without limit
std::optional<int> wait_char_for(Console& con, double seconds);

// key_code level: a character, or minus the scan code of an extended key.
int wait_key(Console& con);
// Waits at most `seconds` for a key; sleeps in the platform meanwhile (0:
// never waits).
std::optional<int> wait_key_for(Console& con, double seconds);

// Fk (1..10) delivers `text` from now on; an empty text removes it.
void assign_function_key(Console& con, int k, const std::string& text);

}  // namespace travi
