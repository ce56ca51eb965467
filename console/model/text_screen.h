// The 25 x 80 text screen model: cells of code page 437 characters and
// their colours, and the cursor. Plain data, shown by the platform.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace travi {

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

using ScreenRow = std::array<Cell, SCREEN_COLUMNS>;

// At most this many rows that left the top are kept until the screen is
// shown; a terminal's own history rarely holds more.
inline constexpr std::size_t MAX_SCROLLED_ROWS = 10000;

struct Screen {
  std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> cells{};
  // Rows that scrolled off the top since the screen was last shown, the
  // oldest first: a terminal shows them by scrolling, so that they go
  // into its history instead of being lost.
  std::deque<ScreenRow> scrolled_off;
  Cursor cursor;
  std::uint8_t foreground = 7;  // colours of the next write
  std::uint8_t background = 0;
  // The last glyph filled column 80: the cursor stays there and the next
  // glyph starts the next row, so a full bottom row does not scroll.
  bool wrap_pending = false;

  Cell& at(int row, int column) { return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
};

}  // namespace travi
