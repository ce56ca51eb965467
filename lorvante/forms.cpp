#include "lorvante/forms.h"

#include <cstddef>
#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "lorvante/masked_field.h"
#include "lorvante/refusal.h"

namespace lorvante {

namespace {

constexpr int LEGEND_KEY_ROW = 24;
constexpr int LEGEND_LABEL_ROW = 25;
constexpr int RULE_ROW = 23;
constexpr int SLOT_WIDTH = 8;
constexpr char RULE_CHARACTER = static_cast<char>(196);

constexpr const char* NO_LABEL = "       ";

// Code page 437 arrows.
constexpr char ARROW_UP = static_cast<char>(24);
constexpr char ARROW_DOWN = static_cast<char>(25);
constexpr char ARROW_RIGHT = static_cast<char>(26);
constexpr char ARROW_LEFT = static_cast<char>(27);

struct KeyName {
  int code;
  std::string name;
};

const std::vector<KeyName>& named_keys() {
  static const std::vector<KeyName> table{
      {travi::KEY_HOME, "  Home "},
      {travi::KEY_UP, std::string(5, ' ') + ARROW_UP + ' '},
      {travi::KEY_PGUP, "  PgUp "},
      {travi::KEY_LEFT, std::string(5, ' ') + ARROW_LEFT + ' '},
      {travi::KEY_RIGHT, std::string(5, ' ') + ARROW_RIGHT + ' '},
      {travi::KEY_END, "   End "},
      {travi::KEY_DOWN, std::string(5, ' ') + ARROW_DOWN + ' '},
      {travi::KEY_PGDN, "  PgDn "},
      {travi::KEY_INS, "   Ins "},
      {travi::KEY_DEL, "   Del "},
      {travi::KEY_TAB, std::string("  ") + ARROW_LEFT + " Tab"},
      {travi::KEY_SHIFT_TAB, std::string("  Tab ") + ARROW_RIGHT},
      {travi::KEY_BACKSPACE, "  BkSp "},
      {travi::KEY_CTRL_BACKSPACE, "  ^BkSp"},
      {travi::KEY_ENTER, "  Enter"},
      {travi::KEY_CTRL_ENTER, "  ^Ente"},
      {travi::KEY_ESC, "   ESC "},
  };
  return table;
}

std::string key_name(int code) {
  for (const KeyName& key : named_keys()) {
    if (key.code == code) return key.name;
  }
  if (code >= 1 && code <= 31) return std::string("    ^") + static_cast<char>(code + 64) + ' ';
  if (code >= 32 && code <= 255) return std::string(5, ' ') + static_cast<char>(code) + ' ';
  return NO_LABEL;
}

// What Fk delivers so that it acts as the key: the character itself, or the
// prefix and the scan code of an extended key.
std::string delivery_of(int code) {
  if (code >= 0) return std::string(1, static_cast<char>(code));
  return std::string{static_cast<char>(FUNCTION_KEY_PREFIX), static_cast<char>(-code)};
}

void write_at(travi::Console& con, int row, int column, const std::string& text) {
  travi::locate(con, row, column);
  travi::write_text(con, text, false);
}

void draw_rule(travi::Console& con) {
  travi::set_colours(con, NORMAL_FOREGROUND, NORMAL_BACKGROUND);
  write_at(con, RULE_ROW, 1, std::string(80, RULE_CHARACTER));
}

// Places the page keys of the slot map at F(first_slot) onwards; returns
// their codes in the order of their function keys.
template <std::size_t N>
std::vector<int> place_page_keys(travi::Console& con, const std::vector<PageKey>& page_keys,
                                 const std::array<int, N>& slot_map, int first_slot) {
  std::vector<int> placed;
  for (std::size_t s = 0; s < N; ++s) {
    const int k = first_slot + static_cast<int>(s);
    const int j = slot_map[s];
    if (j != 0) {
      const PageKey& key = page_keys[static_cast<std::size_t>(j - 1)];
      placed.push_back(key.key_code);
      set_key_slot(con, k, key.key_code, key.label);
    } else {
      set_key_slot(con, k, 0, NO_LABEL);
    }
  }
  return placed;
}

// Brings a text to its width and shows it in reverse video; true when it
// had to be cut or padded.
bool draw_fitted(travi::Console& con, std::string& text, int row, int column, int width) {
  const bool fitted = fit_field(text, width) != 0;
  travi::set_colours(con, FIELD_FOREGROUND, FIELD_BACKGROUND);
  travi::locate(con, row, column);
  travi::write_text(con, text, true);
  return fitted;
}

// One edit of a field; sets `changed` when the text came back different.
int edit_text(travi::Console& con, const std::vector<int>& end_keys, int row, int column, int width,
              const std::string& ditto_text, std::string& text, bool& changed) {
  const std::string before = text;
  const int r = edit_masked_field(con, TEXT_FIELD, end_keys, row, column, width, ditto_text, text);
  if (text != before) changed = true;
  return r;
}

// True when `check` refuses the text of the field just left, after saying why.
bool refused(travi::Console& con, const FieldCheck& check, const std::string& text) {
  if (!check) return false;
  const std::string message = check(text);
  if (message.empty()) return false;
  show_refusal(con, message);
  return true;
}

// The fixed end keys of edit_form by their place in its list; the page keys
// follow them.
enum FormKey { FORM_HOME = 1, FORM_UP, FORM_ENTER };

int previous_of(int i, int n) { return i == 1 ? n : i - 1; }
int next_of(int i, int n) { return i == n ? 1 : i + 1; }

}  // namespace

void set_key_slot(travi::Console& con, int k, int key_code, const std::string& label) {
  const int c = 1 + (k - 1) * SLOT_WIDTH;
  if (key_code == 0) {
    travi::set_colours(con, NORMAL_FOREGROUND, NORMAL_BACKGROUND);
    write_at(con, LEGEND_KEY_ROW, c, NO_LABEL);
    write_at(con, LEGEND_LABEL_ROW, c, NO_LABEL);
    travi::assign_function_key(con, k, "");
    return;
  }
  travi::set_colours(con, FIELD_FOREGROUND, FIELD_BACKGROUND);
  write_at(con, LEGEND_KEY_ROW, c, key_name(key_code));
  write_at(con, LEGEND_LABEL_ROW, c, label);
  travi::set_colours(con, NORMAL_FOREGROUND, NORMAL_BACKGROUND);
  write_at(con, LEGEND_KEY_ROW, c, std::to_string(k));
  travi::assign_function_key(con, k, delivery_of(key_code));
}

int fit_field(std::string& text, int width) {
  const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
  if (text.size() > w) {
    text.resize(w);
    return -1;
  }
  if (text.size() == w) return 0;
  text.resize(w, ' ');
  return 1;
}

FormResult edit_form(travi::Console& con, const std::vector<PageKey>& page_keys,
                     const std::array<int, 7>& slot_map, const std::vector<FormField>& fields,
                     std::vector<std::string>& texts, int first_field, const FieldCheck& check) {
  const int n = static_cast<int>(fields.size());
  draw_rule(con);

  // With one field Home, Up and Enter lead nowhere, so they get no legend.
  if (n != 1) {
    set_key_slot(con, 1, travi::KEY_HOME, "Inizio ");
    set_key_slot(con, 2, travi::KEY_UP, "Preced.");
    set_key_slot(con, 3, travi::KEY_ENTER, "Success");
  } else {
    for (int k = 1; k <= 3; ++k) set_key_slot(con, k, 0, NO_LABEL);
  }
  std::vector<int> end_keys{travi::KEY_HOME, travi::KEY_UP, travi::KEY_ENTER};
  const std::vector<int> placed = place_page_keys(con, page_keys, slot_map, 4);
  end_keys.insert(end_keys.end(), placed.begin(), placed.end());

  FormResult result;
  for (int i = 0; i < n; ++i) {
    const FormField& f = fields[static_cast<std::size_t>(i)];
    if (draw_fitted(con, texts[static_cast<std::size_t>(i)], f.row, f.column, f.width)) result.changed = true;
  }
  travi::set_colours(con, NORMAL_FOREGROUND, NORMAL_BACKGROUND);

  int i = first_field;
  for (;;) {
    const FormField& f = fields[static_cast<std::size_t>(i - 1)];
    const std::string ditto = texts[static_cast<std::size_t>(previous_of(i, n) - 1)];
    const int r = edit_text(con, end_keys, f.row, f.column, f.width, ditto,
                            texts[static_cast<std::size_t>(i - 1)], result.changed);
    if (refused(con, check, texts[static_cast<std::size_t>(i - 1)])) continue;
    if (r == FORM_HOME) {
      i = 1;
    } else if (r == FORM_UP) {
      i = previous_of(i, n);
    } else if (r == FORM_ENTER || r == ENDED_BY_DITTO) {
      i = next_of(i, n);
    } else {
      result.end_result = r - FORM_ENTER;
      return result;
    }
  }
}

namespace {

// The fixed end keys of edit_grid by their place in its list; the page
// keys follow them.
enum GridMove { HOME = 1, UP, DOWN, LEFT, RIGHT, ENTER };

// How a move that leaves a row or a column at its end changes the other
// coordinate.
enum Wrap { KEEP = 1, STEP = 2, TO_FIRST = 3 };

// The four digits of a grid's mode number, thousands first.
struct GridMode {
  bool enter_goes_right;  // else down
  int row_wrap;           // the row, when Left or Right leaves a row
  int column_wrap;        // the column, when Up or Down leaves a column
  bool ditto_from_left;   // else from the cell above
};

GridMode mode_of(int m) { return {m / 1000 == 1, (m % 1000) / 100, (m % 100) / 10, m % 10 == 1}; }

struct GridCell {
  int row, column;  // 1-based
};

// The other coordinate of a move along a row or column, by its wrap digit.
int across(int wrap, int value, int count, bool wrapped, bool forward) {
  if (wrap == TO_FIRST) return 1;
  if (wrap != STEP || !wrapped) return value;
  return forward ? next_of(value, count) : previous_of(value, count);
}

GridCell move_in_grid(const GridMode& mode, int r, GridCell cell, int rows, int columns) {
  switch (r) {
    case HOME:
      return {1, 1};
    case UP:
      return {previous_of(cell.row, rows), across(mode.column_wrap, cell.column, columns, cell.row == 1, false)};
    case DOWN:
      return {next_of(cell.row, rows), across(mode.column_wrap, cell.column, columns, cell.row == rows, true)};
    case LEFT:
      return {across(mode.row_wrap, cell.row, rows, cell.column == 1, false), previous_of(cell.column, columns)};
    case RIGHT:
      return {across(mode.row_wrap, cell.row, rows, cell.column == columns, true), next_of(cell.column, columns)};
    default:
      return cell;
  }
}

}  // namespace

FormResult edit_grid(travi::Console& con, int mode_number, const std::vector<PageKey>& page_keys,
                     const std::array<int, 4>& slot_map, const std::vector<int>& screen_rows,
                     const std::vector<int>& screen_columns, const std::vector<int>& widths,
                     std::vector<std::vector<std::string>>& texts, const FieldCheck& check) {
  const int rows = static_cast<int>(screen_rows.size());
  const int columns = static_cast<int>(screen_columns.size());
  draw_rule(con);

  set_key_slot(con, 1, travi::KEY_HOME, "Inizio ");
  set_key_slot(con, 2, travi::KEY_UP, "Sopra  ");
  set_key_slot(con, 3, travi::KEY_DOWN, "Sotto  ");
  set_key_slot(con, 4, travi::KEY_LEFT, "A sinis");
  set_key_slot(con, 5, travi::KEY_RIGHT, "A destr");
  set_key_slot(con, 6, travi::KEY_ENTER, "Success");
  std::vector<int> end_keys{travi::KEY_HOME, travi::KEY_UP,    travi::KEY_DOWN,
                            travi::KEY_LEFT, travi::KEY_RIGHT, travi::KEY_ENTER};
  const std::vector<int> placed = place_page_keys(con, page_keys, slot_map, 7);
  end_keys.insert(end_keys.end(), placed.begin(), placed.end());

  const GridMode mode = mode_of(mode_number);
  const auto text_of = [&](GridCell c) -> std::string& {
    return texts[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.column - 1)];
  };

  FormResult result;
  for (int t = 1; t <= rows; ++t) {
    for (int u = 1; u <= columns; ++u) {
      const auto ui = static_cast<std::size_t>(u - 1);
      if (draw_fitted(con, text_of({t, u}), screen_rows[static_cast<std::size_t>(t - 1)], screen_columns[ui],
                      widths[ui])) {
        result.changed = true;
      }
    }
  }
  travi::set_colours(con, NORMAL_FOREGROUND, NORMAL_BACKGROUND);

  GridCell cell{1, 1};
  for (;;) {
    const GridCell ditto_cell = mode.ditto_from_left ? GridCell{cell.row, previous_of(cell.column, columns)}
                                                     : GridCell{previous_of(cell.row, rows), cell.column};
    const std::string ditto = text_of(ditto_cell);
    const auto ui = static_cast<std::size_t>(cell.column - 1);
    int r = edit_text(con, end_keys, screen_rows[static_cast<std::size_t>(cell.row - 1)], screen_columns[ui],
                      widths[ui], ditto, text_of(cell), result.changed);
    if (refused(con, check, text_of(cell))) continue;
    if (r == ENDED_BY_DITTO || r == ENTER) r = mode.enter_goes_right ? RIGHT : DOWN;
    if (r > ENTER) {
      result.end_result = r - ENTER;
      return result;
    }
    cell = move_in_grid(mode, r, cell, rows, columns);
  }
}

}  // namespace lorvante
