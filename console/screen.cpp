#include "console/screen.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/number_text.h"

namespace travi {
namespace {

bool in_graphics(const Console& con) { return con.display_mode != 0; }

// Rows of the text grid now on: the text screen, or the mode's grid over
// the drawing.
int grid_rows(const Console& con) {
  if (!in_graphics(con)) return SCREEN_ROWS;
  const auto info = mode_info(con.display_mode);
  return info ? info->text_rows : SCREEN_ROWS;
}

Cell blank_cell(const Screen& screen) { return Cell{' ', screen.foreground, screen.background}; }

void scroll_text_up(Screen& screen) {
  ScreenRow& gone = screen.scrolled_off.emplace_back();
  std::copy(screen.cells.begin(), screen.cells.begin() + SCREEN_COLUMNS, gone.begin());
  if (screen.scrolled_off.size() > MAX_SCROLLED_ROWS) screen.scrolled_off.pop_front();
  std::copy(screen.cells.begin() + SCREEN_COLUMNS, screen.cells.end(), screen.cells.begin());
  std::fill(screen.cells.end() - SCREEN_COLUMNS, screen.cells.end(), blank_cell(screen));
}

// The text written over the drawing moves with it.
void scroll_text_layer_up(TextLayer& layer) {
  auto& cells = layer.cells;
  if (cells.size() <= static_cast<std::size_t>(TextLayer::columns)) {
    std::fill(cells.begin(), cells.end(), std::nullopt);
    return;
  }
  std::copy(cells.begin() + TextLayer::columns, cells.end(), cells.begin());
  std::fill(cells.end() - TextLayer::columns, cells.end(), std::nullopt);
}

// The drawing moves up by one text row; the row freed at the bottom
// becomes background.
void scroll_frame_up(Console& con) {
  Framebuffer& frame = con.surface.frame;
  const auto info = mode_info(con.display_mode);
  if (!info || frame.pixels.empty()) return;
  scroll_text_layer_up(frame.text);
  const std::size_t band = static_cast<std::size_t>(info->cell_height) * frame.width;
  if (band >= frame.pixels.size()) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0);
    return;
  }
  std::memmove(frame.pixels.data(), frame.pixels.data() + band, frame.pixels.size() - band);
  std::fill(frame.pixels.end() - static_cast<std::ptrdiff_t>(band), frame.pixels.end(), 0);
}

// Column 1 of the next row; past the bottom row the grid scrolls up.
void next_row(Console& con) {
  Cursor& cursor = con.screen.cursor;
  con.screen.wrap_pending = false;
  cursor.column = 1;
  if (cursor.row < grid_rows(con)) {
    ++cursor.row;
    return;
  }
  if (in_graphics(con))
    scroll_frame_up(con);
  else
    scroll_text_up(con.screen);
}

// Glyphs that fit on the cursor's row, from the cursor on.
void put_run(Console& con, const std::string& glyphs) {
  Screen& screen = con.screen;
  const int row = screen.cursor.row;
  const int column = screen.cursor.column;
  if (in_graphics(con)) {
    draw_text_cells(con, row, column, glyphs);
  } else {
    for (std::size_t i = 0; i < glyphs.size(); ++i)
      screen.at(row, column + static_cast<int>(i)) =
          Cell{static_cast<std::uint8_t>(glyphs[i]), screen.foreground, screen.background};
  }
  const int last = column + static_cast<int>(glyphs.size()) - 1;
  if (last >= SCREEN_COLUMNS) {
    screen.cursor.column = SCREEN_COLUMNS;
    screen.wrap_pending = true;
  } else {
    screen.cursor.column = last + 1;
  }
}

// A cursor left below the grid by a mode with more text rows, or set by
// hand, must not write outside the cells.
void keep_cursor_on_grid(Console& con) {
  Cursor& cursor = con.screen.cursor;
  cursor.row = std::clamp(cursor.row, 1, grid_rows(con));
  cursor.column = std::clamp(cursor.column, 1, SCREEN_COLUMNS);
}

// Writes every byte as a glyph, wrapping at column 80.
void put_glyphs(Console& con, std::string_view glyphs) {
  keep_cursor_on_grid(con);
  while (!glyphs.empty()) {
    if (con.screen.wrap_pending) next_row(con);
    const std::size_t room = static_cast<std::size_t>(SCREEN_COLUMNS - con.screen.cursor.column + 1);
    const std::size_t count = std::min(room, glyphs.size());
    put_run(con, std::string(glyphs.substr(0, count)));
    glyphs.remove_prefix(count);
  }
}

}  // namespace

void clear_screen(Console& con) {
  Screen& screen = con.screen;
  if (in_graphics(con))
    clear_frame(con);
  else
    screen.cells.fill(blank_cell(screen));
  screen.cursor.row = 1;
  screen.cursor.column = 1;
  screen.wrap_pending = false;
  con.changed = true;
}

void locate(Console& con, int row, int column, std::optional<bool> visible, std::optional<int> first_line,
            std::optional<int> last_line) {
  Cursor& cursor = con.screen.cursor;
  // Out-of-range positions are kept on the grid: a cell outside it does
  // not exist.
  cursor.row = std::clamp(row, 1, grid_rows(con));
  cursor.column = std::clamp(column, 1, SCREEN_COLUMNS);
  if (visible) cursor.visible = *visible;
  if (first_line) cursor.first_line = std::clamp(*first_line, 0, 7);
  if (last_line) cursor.last_line = std::clamp(*last_line, 0, 7);
  con.screen.wrap_pending = false;
  con.changed = true;
}

void set_colours(Console& con, int foreground, int background) {
  con.screen.foreground = static_cast<std::uint8_t>(foreground & 15);
  // Backgrounds 8 to 15 are kept: MIRDASCO's fields are black on bright white.
  con.screen.background = static_cast<std::uint8_t>(background & 15);
}

void write_text(Console& con, const std::string& text, bool line_end) {
  put_glyphs(con, text);
  // A row just filled to column 80 already counts as ended: one line end
  // moves to the next row once, not twice.
  if (line_end) next_row(con);
  con.changed = true;
}

void write_number(Console& con, float value, bool line_end) {
  write_text(con, free_number_text(value, true) + " ", line_end);
}

void write_stream(Console& con, const std::string& bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t control = rest.find_first_of("\r\n");
    put_glyphs(con, rest.substr(0, control));
    if (control == std::string_view::npos) break;
    if (rest[control] == '\r') {
      con.screen.cursor.column = 1;
      con.screen.wrap_pending = false;
    } else {
      const int column = con.screen.wrap_pending ? 1 : con.screen.cursor.column;
      next_row(con);
      con.screen.cursor.column = column;
    }
    rest.remove_prefix(control + 1);
  }
  con.changed = true;
}

int read_cell(Console& con, int row, int column) {
  // The glyphs painted over a drawing are pixels only.
  if (in_graphics(con)) return ' ';
  if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) return ' ';
  return con.screen.at(row, column).code;
}

void hold_screen_report(Console& con) {
  // A last line without its line end is not overwritten.
  if (con.screen.cursor.column != 1 || con.screen.wrap_pending) write_text(con, "", true);
  locate(con, SCREEN_ROWS, 1);
  write_text(con, "premere un tasto per continuare", false);
  wait_key(con);
  if (in_graphics(con)) return;
  // Read now, the report goes into the terminal's history whole instead
  // of being wiped by the next screen: its rows scroll off the top.
  std::fill(&con.screen.at(SCREEN_ROWS, 1), &con.screen.at(SCREEN_ROWS, 1) + SCREEN_COLUMNS, blank_cell(con.screen));
  for (int row = 1; row < SCREEN_ROWS; ++row) scroll_text_up(con.screen);
  con.changed = true;
  present(con);  // at once: what follows may be a wait of its own (a printer)
}

}  // namespace travi
