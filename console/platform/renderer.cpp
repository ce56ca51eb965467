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
  if (shown_ && !screen.scrolled_off.empty()) scroll(out, screen);
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      if (shown_ && shown_->at(row, column) == screen.at(row, column)) continue;
      hide_cursor_for_drawing(out);
      draw_cell(out, screen.at(row, column), row, column);
    }
  }
  leave_alternate(out);
  place_cursor(out, screen.cursor);
  shown_ = screen;
  shown_->scrolled_off.clear();
  return out;
}

// The terminal passes through what the screen passed through: the rows
// that scrolled off and then the screen, each row entering at the bottom
// after a line feed there has moved the others up.
void Renderer::scroll(std::string& out, const Screen& screen) {
  const auto& gone = screen.scrolled_off;
  const auto row_of = [&](std::size_t k) -> const Cell* {
    return k < gone.size() ? gone[k].data() : &screen.at(static_cast<int>(k - gone.size()) + 1, 1);
  };
  // The first screenful over what the terminal shows, changes only.
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    const Cell* cells = row_of(static_cast<std::size_t>(row - 1));
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      if (shown_->at(row, column) == cells[column - 1]) continue;
      hide_cursor_for_drawing(out);
      draw_cell(out, cells[column - 1], row, column);
    }
  }
  // Then one line feed and one whole bottom row for each row scrolled
  // off: the new row's blanks are in whatever colours the terminal chose.
  for (std::size_t k = SCREEN_ROWS; k < gone.size() + SCREEN_ROWS; ++k) {
    hide_cursor_for_drawing(out);
    move_to(out, SCREEN_ROWS, 1);
    out += '\n';
    const Cell* cells = row_of(k);
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) draw_cell(out, cells[column - 1], SCREEN_ROWS, column);
  }
  shown_->cells = screen.cells;  // the last screenful is the screen itself
}

void Renderer::hide_cursor_for_drawing(std::string& out) {
  // The cursor would flicker across the screen while cells are drawn.
  if (cursor_visible_.value_or(true)) {
    out += "\x1b[?25l";
    cursor_visible_ = false;
  }
}

void Renderer::draw_cell(std::string& out, const Cell& cell, int row, int column) {
  move_to(out, row, column);
  const std::pair<int, int> colours{cell.foreground, cell.background};
  if (colours_ != colours) {
    out += "\x1b[" + colour_parameters(cell.foreground, cell.background) + "m";
    colours_ = colours;
  }
  // Only the glyph is written: no byte of the cell can act as a control.
  put_glyph(out, cell.code);
  // After the last column the terminal waits to wrap: position unknown.
  if (column < SCREEN_COLUMNS) terminal_cursor_ = Position{row, column + 1};
  else terminal_cursor_.reset();
}

void Renderer::put_glyph(std::string& out, std::uint8_t code) {
  std::string plain;
  append_glyph(plain, code, charset_);
  const char name = alternate_name(code);
  // Latin-1 has a few of these glyphs itself (degree, plus or minus).
  const bool plain_is_exact = charset_ == Charset::utf8 || static_cast<unsigned char>(plain[0]) >= 0xA0;
  if (alternate_ && name != 0 && alternate_->byte[static_cast<unsigned char>(name)] != 0 && !plain_is_exact) {
    if (!in_alternate_) out += alternate_->on;
    in_alternate_ = true;
    out += alternate_->byte[static_cast<unsigned char>(name)];
    return;
  }
  leave_alternate(out);
  out += plain;
}

void Renderer::leave_alternate(std::string& out) {
  if (!in_alternate_) return;
  out += alternate_->off;
  in_alternate_ = false;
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
