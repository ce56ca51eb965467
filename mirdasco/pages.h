// The five input pages: drawn from their layout records, edited field by
// field on the screen, checked as each field is left, and read back from
// the screen cells into the beam when the page ends.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mirdasco/beam_data.h"
#include "mirdasco/field_editor.h"
#include "mirdasco/page_layouts.h"

namespace travi {
struct Console;
}

namespace mirdasco {

// The answers of page 1, kept for the whole run. Names are the 10 cells of
// their fields as read; trailing blanks are dropped when a file is opened.
struct PageAnswers {
  std::string load_answer;  // upper-cased, "SI" or "NO"
  std::string load_file_name;
  std::string save_answer;
  std::string save_file_name;
};

// How far the pages have been filled, so that a page shows known values.
struct PageProgress {
  int pages_filled = 0;        // page 2 shows the general data from 2 on
  int span_rows_filled = 0;    // spans whose geometry page 3 shows
  int load_rows_filled = 0;    // spans whose load page 4 shows
  int moment_rows_filled = 0;  // supports whose moment page 5 shows
};

// What the pages keep from one page to the next for the whole run.
struct InputPages {
  ExitKeys exit_keys = standard_exit_keys();
  PageAnswers answers;
  PageProgress progress;
};

// A stored value shown in a field, with the cells it was shown as.
struct HeldValue {
  std::string text;  // the field's width of cells
  float value;
};

// The fields of the page being shown, numbered from 1 row by row (the
// vector holds field 1 at index 0). While a field shows the text a stored
// value was shown as, its value is the stored one: a value wider than its
// field (a data file can hold 30.12345 for a 5-cell field) is shown in a
// form that fits and stays as it was unless the user edits the field.
struct FieldTable {
  std::vector<FieldPlace> fields;
  int row_stride = 1;  // fields in one table row
  std::map<int, HeldValue> held;  // by field number
  int field_count() const { return static_cast<int>(fields.size()); }
  const FieldPlace& field(int i) const { return fields.at(static_cast<std::size_t>(i - 1)); }
  // The stored value of field i while it shows `text` unedited.
  std::optional<float> held_value(int i, const std::string& text) const;
};

// Draws the labels, row numbers and row units of `records` and returns
// their fields; a table has `rows` rows.
FieldTable draw_layout(travi::Console& con, const std::vector<LayoutRecord>& records, int rows);

// Field operations on field i (from 1) of `table`.
void paint_fields(travi::Console& con, const FieldTable& table);
// A value that fits in no form fills its field with '*'.
void show_field_value(travi::Console& con, FieldTable& table, int i, float value);
void show_field_text(travi::Console& con, const FieldTable& table, int i, const std::string& text);
std::string read_field_text(travi::Console& con, const FieldTable& table, int i);
float read_field_value(travi::Console& con, const FieldTable& table, int i);

// The message refusing `text` in field i of `page`, or "" when it passes;
// a field that holds a stored value unedited is checked by that value.
std::string field_refusal(int page, int i, const std::string& text, std::optional<float> held = std::nullopt);

// Edits the fields of `table` from `first_field` until PgDn (+1) or PgUp
// (-1), which it returns.
int field_loop(travi::Console& con, const ExitKeys& exit_keys, int page, const FieldTable& table,
               int first_field = 1);

// After the data file would not open for saving: page 1 with its answers,
// `message` on row 25, and the save name edited again until it is not the
// file of the results or the diagrams.
void ask_save_name_again(travi::Console& con, InputPages& pages, const std::string& message);

// Runs input page `page` (1 to 5) to its end; `page_step` is the direction
// of the previous page change. Returns the new direction: +1 after PgDn, -1
// after PgUp.
int show_page(travi::Console& con, InputPages& pages, BeamData& beam, int page, int page_step);

}  // namespace mirdasco
