/*
 * Edits one fixed-width field directly on the screen: the cells themselves hold the text, and the
 * caller gets back only the code of the key that ended the edit. The loop in edit_field shows the
 * cursor, waits for a key and passes it to handle_key, which changes cells and the shared
 * EditState until an exit code is set. Keys that cannot act sound the chime and leave the field as
 * it was.
 */
#include "mirdasco/field_editor.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/tones.h"

namespace mirdasco {
namespace {

struct Field {
  int row;
  int column;
  int width;
};

struct EditState {
  // Runs from 0 to the field width inclusive; at the width the cursor stands just past the last
  // cell, where typing and Del are refused.
  int cursor_offset = 0;
  bool insert_mode = false;
  int exit_code = 0;
};

int cell_at(travi::Console& con, const Field& f, int j) { return travi::read_cell(con, f.row, f.column + j); }

void put_cell(travi::Console& con, const Field& f, int j, int code) {
  travi::locate(con, f.row, f.column + j);
  travi::write_text(con, std::string(1, static_cast<char>(code)), false);
}

// Cells j..width-2 take the character on their right; the last cell is
// left blank.
void close_gap(travi::Console& con, const Field& f, int j) {
  // Going left to right reads each cell before it is overwritten: ABCDE with j = 1 becomes ACDE
  // and a blank.
  for (int k = j; k <= f.width - 2; ++k) put_cell(con, f, k, cell_at(con, f, k + 1));
  put_cell(con, f, f.width - 1, ' ');
}

void show_cursor(travi::Console& con, const Field& f, const EditState& s) {
  const int first_line = s.insert_mode ? 3 : 6;
  travi::locate(con, f.row, f.column + s.cursor_offset, true, first_line, 7);
}

// Gives the position in the list plus one, because 0 has to mean that the key does not end the
// edit.
int exit_code_of(const ExitKeys& exit_keys, int key) {
  for (std::size_t i = 0; i < exit_keys.size(); ++i) {
    if (exit_keys[i] == key) return static_cast<int>(i) + 1;
  }
  return 0;
}

// The field ends where the user stopped typing.
void cut_at_cursor(travi::Console& con, const Field& f, const EditState& s) {
  // At offset 0 the old content is accepted whole. Otherwise the cursor decides, even after a mere
  // move: leaving 12345678 at offset 2 keeps 12 and blanks six cells.
  if (s.cursor_offset == 0 || s.cursor_offset == f.width) return;
  for (int j = s.cursor_offset; j < f.width; ++j) put_cell(con, f, j, ' ');
}

void ditto(travi::Console& con, const Field& f, EditState& s, const std::string& ditto_text) {
  // Only a text of exactly the field width replaces every old cell. It then ends the edit as Enter
  // would, without passing through cut_at_cursor.
  if (static_cast<int>(ditto_text.size()) != f.width) {
    travi::error_chime(con);
    return;
  }
  travi::locate(con, f.row, f.column);
  travi::write_text(con, ditto_text, false);
  s.cursor_offset = 0;
  s.insert_mode = false;
  s.exit_code = EXIT_ENTER;
}

void type_character(travi::Console& con, const Field& f, EditState& s, int key) {
  if (s.cursor_offset == f.width) {
    travi::error_chime(con);
    return;
  }
  if (s.insert_mode) {
    // Shifting from the right end keeps cells from being overwritten before they are read; the
    // last character drops out. X typed at offset 1 of ABCD gives AXBC.
    for (int j = f.width - 2; j >= s.cursor_offset; --j) put_cell(con, f, j + 1, cell_at(con, f, j));
  }
  put_cell(con, f, s.cursor_offset, key);
  ++s.cursor_offset;
}

void movement_key(travi::Console& con, const Field& f, EditState& s, int key) {
  switch (key) {
    case travi::KEY_RIGHT:
      if (s.cursor_offset < f.width) ++s.cursor_offset; else travi::error_chime(con);
      s.insert_mode = false;
      break;
    case travi::KEY_LEFT:
      if (s.cursor_offset > 0) --s.cursor_offset; else travi::error_chime(con);
      s.insert_mode = false;
      break;
    case travi::KEY_BACKSPACE:
      if (s.cursor_offset > 0) {
        close_gap(con, f, s.cursor_offset - 1);
        --s.cursor_offset;
        s.insert_mode = false;
      } else {
        travi::error_chime(con);
      }
      break;
    case travi::KEY_DEL:
      if (s.cursor_offset < f.width) {
        close_gap(con, f, s.cursor_offset);
        s.insert_mode = false;
      } else {
        travi::error_chime(con);
      }
      break;
    case travi::KEY_INS:
      s.insert_mode = !s.insert_mode;
      break;
    default:
      travi::error_chime(con);
      break;
  }
}

void handle_key(travi::Console& con, const ExitKeys& exit_keys, const Field& f, EditState& s, int key,
                const std::string& ditto_text) {
  // Exit keys are tested first, so a listed key never edits the field, even if it is printable.
  if (const int code = exit_code_of(exit_keys, key)) {
    s.exit_code = code;
    cut_at_cursor(con, f, s);
  } else if (key == travi::KEY_DITTO) {
    ditto(con, f, s, ditto_text);
  } else if (key >= 32 && key <= 127) {
    type_character(con, f, s, key);
  } else {
    movement_key(con, f, s, key);
  }
}

}  // namespace

ExitKeys standard_exit_keys() {
  return {travi::KEY_ENTER, travi::KEY_UP, travi::KEY_HOME, travi::KEY_PGDN, travi::KEY_PGUP};
}

int edit_field(travi::Console& con, const ExitKeys& exit_keys, int row, int column, int width,
               const std::string& ditto_text) {
  const Field f{row, column, width};
  EditState s;
  travi::set_colours(con, 0, 15);
  while (s.exit_code == 0) {
    show_cursor(con, f, s);
    const int key = travi::wait_key(con);
    travi::locate(con, f.row, f.column + s.cursor_offset, false);
    handle_key(con, exit_keys, f, s, key, ditto_text);
  }
  travi::set_colours(con, 7, 0);
  return s.exit_code;
}

}  // namespace mirdasco
