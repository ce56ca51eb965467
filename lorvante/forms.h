// MASKT form drivers: a column of fields (edit_form) and a grid of cells
// (edit_grid), with the key legend on rows 23 to 25.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace travi {
struct Console;
}

namespace lorvante {

struct PageKey {
  int key_code;
  std::string label;  // 7 characters
};

struct FormResult {
  int end_result = 0;  // position of the page key pressed, 1 for the first placed
  bool changed = false;
};

// Shows the legend of Fk (1..10) and assigns `key_code` to it (0 = none).
void set_key_slot(travi::Console& con, int k, int key_code, const std::string& label);
// Brings `text` to exactly `width` characters: -1 cut, 0 unchanged, 1 padded.
int fit_field(std::string& text, int width);

// The check of a field as it is left: the message that refuses its text,
// or "" when it passes. A refused field is edited again, whichever key
// left it, and the form does not end.
using FieldCheck = std::function<std::string(const std::string& text)>;

struct FormField {
  int row;
  int column;
  int width;
};

// slot_map[0..6] is the page-key index (1-based, 0 = none) for F4..F10.
// Editing starts at field `first_field` (1-based). `check`, when given,
// applies to every field.
FormResult edit_form(travi::Console& con, const std::vector<PageKey>& page_keys,
                     const std::array<int, 7>& slot_map, const std::vector<FormField>& fields,
                     std::vector<std::string>& texts, int first_field = 1, const FieldCheck& check = {});

// slot_map[0..3] is for F7..F10. texts[t][u], 0-based, R rows by C columns.
FormResult edit_grid(travi::Console& con, int mode_number, const std::vector<PageKey>& page_keys,
                     const std::array<int, 4>& slot_map, const std::vector<int>& screen_rows,
                     const std::vector<int>& screen_columns, const std::vector<int>& widths,
                     std::vector<std::vector<std::string>>& texts, const FieldCheck& check = {});

}  // namespace lorvante
