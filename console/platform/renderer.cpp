#include "console/platform/renderer.h"

#include "console/model/cp437.h"

namespace travi {
namespace {

// PC colour number -> ANSI colour number (the PC has blue where ANSI has red).
constexpr int ansi_of[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string Renderer::colour_parameters(int foreground, int background) {
  foreground &= 15;
  background &= 15;
  const int fg = (foreground < 8 ? 30 : 90) + ansi_of[foreground & 7];
  const int bg = (background < 8 ? 40 : 100) + ansi_of[background & 7];
  return "0;" + std::to_string(fg) + ";" + std::to_string(bg);
}

int Renderer::cursor_style(int first_line, int last_line) {
  // A thin bar at the bottom of the cell is an underline; anything taller
  // is shown as a block, since terminals have no half block.
  const bool thin = last_line - first_line <= 1 && last_line >= 6;
  // Steady shapes: the program blinks the cursor itself, and a terminal
  // blinking it as well would hide it at irregular times.
  return thin ? 4 : 2;
}

void Renderer::invalidate() {
  shown_.reset();
  terminal_cursor_.reset();
  colours_.reset();
  cursor_visible_.reset();
  cursor_style_.reset();
}

std::string Renderer::render(const Screen& screen) {
  std::string out;
  bool hidden_for_drawing = false;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      if (shown_ && shown_->at(row, column) == screen.at(row, column)) continue;
      if (!hidden_for_drawing && cursor_visible_.value_or(true)) {
        // The cursor would flicker across the screen while cells are drawn.
        out += "\x1b[?25l";
        cursor_visible_ = false;
      }
      hidden_for_drawing = true;
      draw_cell(out, screen, row, column);
    }
  }
  place_cursor(out, screen.cursor);
  shown_ = screen;
  return out;
}

void Renderer::draw_cell(std::string& out, const Screen& screen, int row, int column) {
  const Cell& cell = screen.at(row, column);
  move_to(out, row, column);
  const std::pair<int, int> colours{cell.foreground, cell.background};
  if (colours_ != colours) {
    out += "\x1b[" + colour_parameters(cell.foreground, cell.background) + "m";
    colours_ = colours;
  }
  // Only the glyph is written: no byte of the cell can act as a control.
  append_utf8(out, cp437_glyph(cell.code));
  // After the last column the terminal waits to wrap: position unknown.
  if (column < SCREEN_COLUMNS) terminal_cursor_ = Position{row, column + 1};
  else terminal_cursor_.reset();
}

void Renderer::move_to(std::string& out, int row, int column) {
  if (terminal_cursor_ && terminal_cursor_->row == row && terminal_cursor_->column == column) return;
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  terminal_cursor_ = Position{row, column};
}

void Renderer::place_cursor(std::string& out, const Cursor& cursor) {
  const int row = cursor.row < 1 ? 1 : cursor.row > SCREEN_ROWS ? SCREEN_ROWS : cursor.row;
  const int column = cursor.column < 1 ? 1 : cursor.column > SCREEN_COLUMNS ? SCREEN_COLUMNS : cursor.column;
  move_to(out, row, column);
  if (cursor.visible) {
    const int style = cursor_style(cursor.first_line, cursor.last_line);
    if (cursor_style_ != style) {
      out += "\x1b[" + std::to_string(style) + " q";
      cursor_style_ = style;
    }
  }
  if (cursor_visible_ != cursor.visible) {
    out += cursor.visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_visible_ = cursor.visible;
  }
}

}  // namespace travi
