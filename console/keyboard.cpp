#include "console/keyboard.h"

#include "console/console.h"

namespace travi {
namespace {

// A key event of the platform becomes the characters a program reads: the
// character itself, 0 and the scan code, or what an assigned function key
// delivers.
void enqueue_event(Keyboard& keyboard, int key_code) {
  if (key_code > 0) {
    keyboard.pending.push_back(key_code & 0xFF);
    return;
  }
  const int scan = -key_code;
  const int k = scan - (-KEY_F1) + 1;
  if (k >= 1 && k <= 10 && !keyboard.assignments[k].empty()) {
    for (unsigned char c : keyboard.assignments[k]) keyboard.pending.push_back(c);
    return;
  }
  keyboard.pending.push_back(0);
  keyboard.pending.push_back(scan & 0xFF);
}

int take(Keyboard& keyboard) {
  const int c = keyboard.pending.front();
  keyboard.pending.pop_front();
  return c;
}

// The next queued character, asking the platform for a key event only when
// the queue is empty (every event queues at least one character).
std::optional<int> fetch(Console& con, double timeout_seconds) {
  Keyboard& keyboard = con.keyboard;
  if (keyboard.pending.empty()) {
    const auto event = con.platform.read_key(timeout_seconds);
    if (!event) return std::nullopt;
    enqueue_event(keyboard, *event);
  }
  return take(keyboard);
}

// The scan code that follows a 0 is queued with it; only an assignment
// that ends in 0 leaves it to be typed.
int fold(Console& con, int c) {
  if (c != 0) return c;
  return -wait_char(con);
}

}  // namespace

std::optional<int> poll_char(Console& con) {
  // A program that polls in a loop must see its screen.
  present(con);
  return fetch(con, 0);
}

int wait_char(Console& con) {
  present(con);
  for (;;) {
    if (const auto c = fetch(con, -1)) return *c;
  }
}

std::optional<int> wait_char_for(Console& con, double seconds) {
  present(con);
  return fetch(con, seconds < 0 ? 0 : seconds);
}

int wait_key(Console& con) { return fold(con, wait_char(con)); }

std::optional<int> wait_key_for(Console& con, double seconds) {
  const auto c = wait_char_for(con, seconds);
  if (!c) return std::nullopt;
  return fold(con, *c);
}

void assign_function_key(Console& con, int k, const std::string& text) {
  if (k < 1 || k > 10) return;
  con.keyboard.assignments[k] = text;
}

}  // namespace travi
