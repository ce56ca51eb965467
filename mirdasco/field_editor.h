// The field editor of the input pages: it edits one field directly in the
// screen cells, keeping no copy of the text, and says which key ended it.
#pragma once

#include <array>
#include <string>

namespace travi {
struct Console;
}

namespace mirdasco {

// The keys that end the editing; a key's place in the table (from 1) is
// the exit code edit_field returns.
using ExitKeys = std::array<int, 5>;

// Exit codes with the table the program sets at start.
inline constexpr int EXIT_ENTER = 1;  // also the ditto key
inline constexpr int EXIT_UP = 2;
inline constexpr int EXIT_HOME = 3;
inline constexpr int EXIT_PGDN = 4;
inline constexpr int EXIT_PGUP = 5;

ExitKeys standard_exit_keys();

// Edits the `width` cells from (row, column). The double quote copies
// `ditto_text` over the whole field when it is exactly as long, and ends
// the editing like Enter. Returns the exit code (1 to 5); the colours are
// 7 on 0 afterwards.
int edit_field(travi::Console& con, const ExitKeys& exit_keys, int row, int column, int width,
               const std::string& ditto_text);

}  // namespace mirdasco
