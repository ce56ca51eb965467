#include "console/line_input.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/plain_text.h"
#include "console/screen.h"

namespace travi {
namespace {

const std::string REFUSED_NOTICE = "?Dato non valido, ripetere";

std::string trim_blanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return without_trailing_blanks(text.substr(first));
}

// Rubs out the glyph before the cursor and puts the cursor on its cell.
void erase_last_echo(Console& con) {
  const Screen& screen = con.screen;
  int row = screen.cursor.row;
  int column = screen.cursor.column;
  if (!screen.wrap_pending) {
    if (column > 1) {
      --column;
    } else if (row > 1) {
      --row;
      column = SCREEN_COLUMNS;
    }
  }
  locate(con, row, column);
  write_text(con, " ", false);
  locate(con, row, column);
}

// The typed line up to Enter, echoed through the screen model; the cursor
// ends at the start of the next row.
std::string edit_line(Console& con) {
  const bool was_visible = con.screen.cursor.visible;
  locate(con, con.screen.cursor.row, con.screen.cursor.column, true);
  std::string line;
  for (;;) {
    const int key = wait_key(con);
    if (key == KEY_ENTER) break;
    if (key == KEY_BACKSPACE) {
      if (!line.empty()) {
        line.pop_back();
        erase_last_echo(con);
      }
    } else if (key >= ' ' && key <= 255 && key != KEY_CTRL_BACKSPACE) {
      line += static_cast<char>(key);
      write_text(con, std::string(1, static_cast<char>(key)), false);
    }
  }
  write_text(con, "", true);
  con.screen.cursor.visible = was_visible;
  return line;
}

std::string ask(Console& con, const std::string& prompt) {
  write_text(con, prompt, false);
  write_text(con, "? ", false);
  return edit_line(con);
}

void refuse(Console& con) { write_text(con, REFUSED_NOTICE, true); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A sign, digits with at most one point, then an optional exponent (E or
// D, a sign, digits): the whole of the text, nothing else.
std::optional<float> parse_number(std::string text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    text[i] = 'E';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  const float value = std::strtof(text.c_str(), nullptr);
  // A number too large for a single real would reach the solvers as an
  // infinity.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> number_entry(const std::string& entry) {
  const std::string item = trim_blanks(entry);
  if (item.empty()) return 0.0f;
  return parse_number(item);
}

// Blanks around dropped; a quoted text keeps its blanks and commas, and
// nothing but blanks may follow its closing quote.
std::optional<std::string> text_entry(const std::string& entry) {
  const std::string item = trim_blanks(entry);
  if (item.empty() || item.front() != '"') {
    if (item.find(',') != std::string::npos) return std::nullopt;
    return item;
  }
  const auto close = item.find('"', 1);
  if (close == std::string::npos) return item.substr(1);
  if (close + 1 != item.size()) return std::nullopt;
  return item.substr(1, close - 1);
}

}  // namespace

float ask_line_number(Console& con, const std::string& prompt) {
  for (;;) {
    if (const auto value = number_entry(ask(con, prompt))) return *value;
    refuse(con);
  }
}

std::string ask_line_text(Console& con, const std::string& prompt) {
  for (;;) {
    if (const auto text = text_entry(ask(con, prompt))) return *text;
    refuse(con);
  }
}

}  // namespace travi
