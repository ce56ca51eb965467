#include "lorvante/masked_field.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/run_error.h"
#include "console/screen.h"
#include "console/tones.h"

namespace lorvante {

namespace {

// Cursor shapes as first and last scan line of the 8-line cell.
constexpr int OVERWRITE_FIRST_LINE = 6;
constexpr int INSERT_FIRST_LINE = 3;
constexpr int LAST_LINE = 7;

// Half of the blink period: the longest a key may wait before it is seen.
constexpr double HALF_BLINK_SECONDS = 0.25;

constexpr const char* WIDTH_MISMATCH = "--- lunghezza del dato diversa da quella del campo ---";

struct Field {
  int row;
  int column;
  int width;
  std::string& text;
  int cursor_offset = 0;  // 0..width; at width the cursor stands behind the last character
  bool insert = false;
};

void write_field_at(travi::Console& con, const Field& field, int offset, const std::string& text) {
  travi::set_colours(con, FIELD_FOREGROUND, FIELD_BACKGROUND);
  travi::locate(con, field.row, field.column + offset);
  travi::write_text(con, text, false);
}

void write_whole_field(travi::Console& con, const Field& field) { write_field_at(con, field, 0, field.text); }

// The callers bring every text to its width; a mismatch is a fault of the
// program, so the run ends through the one error path, the message left on
// the screen.
void guard_width(travi::Console& con, int width, const std::string& text) {
  if (static_cast<int>(text.size()) == width) return;
  travi::locate(con, 1, 1);
  travi::write_text(con, WIDTH_MISMATCH, true);
  travi::present(con);
  throw travi::RunError(WIDTH_MISMATCH, "");
}

// The cursor blinks with a half-second period; each half is a wait for a
// key, so a key is handled the moment it arrives and the wait sleeps.
int wait_key_blinking(travi::Console& con, const Field& field) {
  const int column = field.column + field.cursor_offset;
  const int first_line = field.insert ? INSERT_FIRST_LINE : OVERWRITE_FIRST_LINE;
  for (;;) {
    travi::locate(con, field.row, column, true, first_line, LAST_LINE);
    std::optional<int> key = travi::wait_key_for(con, HALF_BLINK_SECONDS);
    travi::locate(con, field.row, column, false);
    if (key) return *key;
    key = travi::wait_key_for(con, HALF_BLINK_SECONDS);
    if (key) return *key;
  }
}

// Folds a function key's two-character delivery (127, scan code) into the
// extended key. A 127 with nothing behind it was typed alone (Ctrl+Backspace)
// and is not waited on: it yields nothing, and the caller refuses it.
std::optional<int> read_key_code(travi::Console& con, int first) {
  if (first != FUNCTION_KEY_PREFIX) return first;
  const std::optional<int> second = travi::poll_char(con);
  if (!second) return std::nullopt;
  if (*second != 0) return -*second;
  const std::optional<int> scan = travi::poll_char(con);
  if (!scan) return std::nullopt;
  return -*scan;
}

int end_key_index(const std::vector<int>& end_keys, int f) {
  for (std::size_t i = 0; i < end_keys.size(); ++i) {
    if (end_keys[i] == f) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool numeric_accepts(int f) { return f == '-' || f == '.' || (f >= '0' && f <= '9'); }

void type_character(travi::Console& con, Field& field, int field_type, int f) {
  if (field.cursor_offset == field.width || (field_type == NUMERIC_FIELD && !numeric_accepts(f))) {
    travi::error_chime(con);
    return;
  }
  const auto at = static_cast<std::size_t>(field.cursor_offset);
  if (field.insert) {
    field.text.insert(at, 1, static_cast<char>(f));
    field.text.pop_back();
    write_whole_field(con, field);
  } else {
    field.text[at] = static_cast<char>(f);
    write_field_at(con, field, field.cursor_offset, field.text.substr(at, 1));
  }
  ++field.cursor_offset;
}

void move_right(travi::Console& con, Field& field) {
  if (field.cursor_offset < field.width) {
    ++field.cursor_offset;
  } else {
    travi::error_chime(con);
  }
  field.insert = false;
}

void move_left(travi::Console& con, Field& field) {
  if (field.cursor_offset > 0) {
    --field.cursor_offset;
  } else {
    travi::error_chime(con);
  }
  field.insert = false;
}

// Removes the character at `at` and lets a blank enter at the end.
void close_up(travi::Console& con, Field& field, int at) {
  field.text.erase(static_cast<std::size_t>(at), 1);
  field.text.push_back(' ');
  write_whole_field(con, field);
  field.insert = false;
}

void backspace(travi::Console& con, Field& field) {
  if (field.cursor_offset == 0) {
    travi::error_chime(con);
    return;
  }
  close_up(con, field, field.cursor_offset - 1);
  --field.cursor_offset;
}

void delete_at_cursor(travi::Console& con, Field& field) {
  if (field.cursor_offset == field.width) {
    travi::error_chime(con);
    return;
  }
  close_up(con, field, field.cursor_offset);
}

// Handles one key that is not an end key; returns ENDED_BY_DITTO when the
// ditto key ended the editing, else 0.
int edit_with_key(travi::Console& con, Field& field, int field_type, int f, const std::string& ditto_text) {
  if (f == travi::KEY_DITTO) {
    if (static_cast<int>(ditto_text.size()) == field.width) {
      field.text = ditto_text;
      return ENDED_BY_DITTO;
    }
    travi::error_chime(con);
  } else if (f >= 32 && f <= 126) {
    type_character(con, field, field_type, f);
  } else if (f == travi::KEY_RIGHT) {
    move_right(con, field);
  } else if (f == travi::KEY_LEFT) {
    move_left(con, field);
  } else if (f == travi::KEY_BACKSPACE) {
    backspace(con, field);
  } else if (f == travi::KEY_DEL) {
    delete_at_cursor(con, field);
  } else if (f == travi::KEY_INS) {
    field.insert = !field.insert;
  } else {
    travi::error_chime(con);
  }
  return 0;
}

// Leaving with the cursor behind a shortened value clears what is left of
// the old one.
void blank_from_cursor(Field& field) {
  if (field.cursor_offset > 0 && field.cursor_offset < field.width) {
    const auto at = static_cast<std::size_t>(field.cursor_offset);
    field.text.replace(at, field.text.size() - at, field.text.size() - at, ' ');
  }
}

}  // namespace

int edit_masked_field(travi::Console& con, int field_type, const std::vector<int>& end_keys, int row,
                      int column, int width, const std::string& ditto_text, std::string& field_text) {
  guard_width(con, width, field_text);
  Field field{row, column, width, field_text};
  int end_result = 0;
  write_whole_field(con, field);

  while (end_result == 0) {
    const std::optional<int> f = read_key_code(con, wait_key_blinking(con, field));
    if (!f) {
      travi::error_chime(con);
      continue;
    }
    end_result = end_key_index(end_keys, *f);
    if (end_result != 0) {
      blank_from_cursor(field);
    } else {
      end_result = edit_with_key(con, field, field_type, *f, ditto_text);
    }
  }

  write_whole_field(con, field);
  travi::set_colours(con, NORMAL_FOREGROUND, NORMAL_BACKGROUND);
  return end_result;
}

}  // namespace lorvante
