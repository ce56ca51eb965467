// The 25 x 80 text screen model and the screen operations of both programs.
// Rows and columns are 1-based. In a graphics mode the same operations work
// on the mode's text grid over the drawing (see graphics.h).
#pragma once

#include <optional>
#include <string>

#include "console/model/text_screen.h"

namespace travi {

struct Console;

void clear_screen(Console& con);
// Moves the cursor; an omitted setting keeps its value.
void locate(Console& con, int row, int column, std::optional<bool> visible = std::nullopt,
            std::optional<int> first_line = std::nullopt, std::optional<int> last_line = std::nullopt);
void set_colours(Console& con, int foreground, int background);
// Writes the characters (CP437 codes, every byte a glyph) at the cursor.
void write_text(Console& con, const std::string& text, bool line_end);
// free_number_text with the sign position, then one blank.
void write_number(Console& con, float value, bool line_end);
// A plain stream of bytes at the cursor, as "CON" receives it: CR goes to
// column 1, LF to the next row, every other byte is a glyph; the screen
// scrolls up when the stream passes the bottom row.
void write_stream(Console& con, const std::string& bytes);
// The character code shown at (row, column).
int read_cell(Console& con, int row, int column);
// After a report written to the screen ("CON"): row 25, below its last
// line, shows "premere un tasto per continuare" until a key is pressed,
// so that the next screen does not wipe the report before it is read.
void hold_screen_report(Console& con);

}  // namespace travi
