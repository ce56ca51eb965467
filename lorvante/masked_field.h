// MASKT: the masked field editor with which LORVANTE takes every typed value.
#pragma once

#include <string>
#include <vector>

namespace travi {
struct Console;
}

namespace lorvante {

// A field is shown black on light grey, the text around it light grey on
// black.
inline constexpr int FIELD_FOREGROUND = 0;
inline constexpr int FIELD_BACKGROUND = 7;
inline constexpr int NORMAL_FOREGROUND = 7;
inline constexpr int NORMAL_BACKGROUND = 0;

// A function key assigned an extended key delivers this character and then
// the scan code; the editor reads the pair back as that key.
inline constexpr int FUNCTION_KEY_PREFIX = 127;

// Field types: a numeric field takes only the minus sign, the point and
// digits.
inline constexpr int TEXT_FIELD = 0;
inline constexpr int NUMERIC_FIELD = 1;

// edit_masked_field's result when the ditto key ended the editing.
inline constexpr int ENDED_BY_DITTO = -1;

// Edits `field_text` (exactly `width` characters) at (row, column) until one
// of `end_keys` (key_codes) ends it. Returns i (1-based) for the i-th end
// key, ENDED_BY_DITTO for the ditto key. field_type 1 is numeric, anything
// else text.
// A text of another length is a fault of the caller: the message goes to
// row 1 and the run ends with a travi::RunError.
int edit_masked_field(travi::Console& con, int field_type, const std::vector<int>& end_keys, int row,
                      int column, int width, const std::string& ditto_text, std::string& field_text);

}  // namespace lorvante
