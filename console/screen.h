// The 25 x 80 text screen model and the screen operations of both programs.
// Rows and columns are 1-based. In a graphics mode the same operations work
// on the mode's text grid over the drawing (see graphics.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace travi {

struct Console;

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;

// A character cell: a code page 437 character and its colour pair.
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;  // 0..15
  std::uint8_t background = 0;  // 0..15
  bool operator==(const Cell&) const = default;
};

struct Cursor {
  int row = 1;
  int column = 1;
  bool visible = true;
  int first_line = 6;  // scan lines of the 8-line cell, 0 at the top
  int last_line = 7;
};

struct Screen {
  std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> cells{};
  Cursor cursor;
  std::uint8_t foreground = 7;  // colours of the next write
  std::uint8_t background = 0;
  // The last glyph filled column 80: the cursor stays there and the next
  // glyph starts the next row, so a full bottom row does not scroll.
  bool wrap_pending = false;

  Cell& at(int row, int column) { return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
};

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

}  // namespace travi
