/*
 * Borrows the bottom row for a message: it saves the row's cells and the cursor, writes the
 * message, pauses, and puts both back. The colours are not saved; they end as the normal pair.
 */
#include "lorvante/refusal.h"

#include <array>

#include "console/console.h"
#include "console/screen.h"
#include "console/tones.h"
#include "lorvante/masked_field.h"

namespace lorvante {
namespace {

constexpr int MESSAGE_ROW = 25;
constexpr double MESSAGE_SECONDS = 2.5;

}  // namespace

void show_refusal(travi::Console& con, const std::string& message) {
  std::array<travi::Cell, travi::SCREEN_COLUMNS> saved;
  for (int c = 1; c <= travi::SCREEN_COLUMNS; ++c) saved[c - 1] = con.screen.at(MESSAGE_ROW, c);
  const travi::Cursor cursor = con.screen.cursor;

  travi::error_chime(con);
  travi::set_colours(con, NORMAL_FOREGROUND, NORMAL_BACKGROUND);
  travi::locate(con, MESSAGE_ROW, 1);
  std::string row = message;
  // Padding wipes the old row, and a message longer than the row is cut.
  row.resize(travi::SCREEN_COLUMNS, ' ');
  travi::write_text(con, row, false);
  travi::timed_pause(con, MESSAGE_SECONDS);

  // Each cell has its own colours, so the row is restored one character at a time.
  for (int c = 1; c <= travi::SCREEN_COLUMNS; ++c) {
    const travi::Cell& cell = saved[c - 1];
    travi::set_colours(con, cell.foreground, cell.background);
    travi::locate(con, MESSAGE_ROW, c);
    travi::write_text(con, std::string(1, static_cast<char>(cell.code)), false);
  }
  travi::set_colours(con, NORMAL_FOREGROUND, NORMAL_BACKGROUND);
  travi::locate(con, cursor.row, cursor.column, cursor.visible, cursor.first_line, cursor.last_line);
}

}  // namespace lorvante
