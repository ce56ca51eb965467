/*
 * Builds the title frame row by row, shows it and turns a key into the number of the chosen
 * program. title_frame_row takes a row either from the border rules or from the text table, and
 * show_menu writes all 25 of them in text mode before it waits for a key. The choice of unit
 * system from the command tail is independent of the menu and touches no console.
 */
#include "lorvante/menu.h"

#include <array>

#include "console/console.h"
#include "console/plain_text.h"
#include "console/tones.h"
#include "lorvante/opening_picture.h"

namespace lorvante {

namespace {

// Code page 437 box characters of the frame.
constexpr char TOP_LEFT = static_cast<char>(218);
constexpr char HORIZONTAL = static_cast<char>(196);
constexpr char TOP_RIGHT = static_cast<char>(191);
constexpr char VERTICAL = static_cast<char>(179);
constexpr char LEFT_TEE = static_cast<char>(195);
constexpr char RIGHT_TEE = static_cast<char>(180);
constexpr char BOTTOM_LEFT = static_cast<char>(192);
constexpr char BOTTOM_RIGHT = static_cast<char>(217);

// No real column can be 0, since columns count from 1.
constexpr int CENTRED = 0;

struct FrameText {
  int row;
  const char* text;
  int column;  // CENTRED: equal margins inside the bars, the odd blank right
};

// A text has to end by column 79, or it overwrites the right bar or makes the row longer than 80,
// which would shift the rows written after it. An entry for a border row would not be shown,
// because those rows are decided first.
constexpr std::array<FrameText, 11> FRAME_TEXTS{{
    {2, "CATTEDRA DI ORDELMI", CENTRED},
    {6, "TRAVE ELASTICA SU SUOLO ELASTICO", 25},
    {8, "METODO  DI WINKLER", 32},
    {11, "ELENCO DEI PROGRAMMI", 31},
    {13, "1 - CALCOLO INERZIA DELLA TRAVE", 26},
    {15, "2 - IMMISSIONE INTERATTIVA DEI", 26},
    {16, "DATI DELLA TRAVE", 35},
    {18, "3 - RISOLUZIONE DELLA TRAVE CON", 26},
    {19, "INGRESSO DATI DA FILE", 33},
    {21, "4 - TERMINE ELABORAZIONE", 26},
    {24, "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO", 16},
}};

std::string border_row(char left, char right) { return left + std::string(78, HORIZONTAL) + right; }

std::string text_row(const std::string& text, int column) {
  std::string row = VERTICAL + std::string(78, ' ') + VERTICAL;
  // For the 19 characters of row 2 this gives 2 + 59 / 2 = 31, with 29 blanks on the left and 30
  // on the right.
  if (column == CENTRED) column = 2 + (78 - static_cast<int>(text.size())) / 2;
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

}  // namespace

int unit_system_from_tail(const std::string& command_tail) {
  return travi::upper_case(command_tail).find("/T") != std::string::npos ? 1 : 2;
}

std::string title_frame_row(int row) {
  if (row == 1) return border_row(TOP_LEFT, TOP_RIGHT);
  if (row == 25) return border_row(BOTTOM_LEFT, BOTTOM_RIGHT);
  if (row == 5 || row == 9 || row == 23) return border_row(LEFT_TEE, RIGHT_TEE);
  for (const FrameText& t : FRAME_TEXTS)
    if (t.row == row) return text_row(t.text, t.column);
  return text_row("", 2);
}

int show_menu(travi::Console& con, int graphics_mode, int menu_choice) {
  if (menu_choice == 0 && graphics_mode > 0) show_opening_picture(con, graphics_mode);

  // The opening picture leaves its graphics mode on, so text mode has to be set before the frame
  // is written.
  travi::set_display_mode(con, 0);

  // Rows 1 to 24 as one stream of 80-character rows; the bottom row is
  // written apart, without a line end, so that the screen never scrolls.
  travi::locate(con, 1, 1);
  for (int row = 1; row <= 24; ++row) travi::write_text(con, title_frame_row(row), false);
  travi::locate(con, 25, 1);
  travi::write_text(con, title_frame_row(25), false);

  int key = travi::wait_key(con);
  while (key < '1' || key > '4') {
    travi::error_chime(con);
    key = travi::wait_key(con);
  }
  travi::clear_screen(con);
  // The digits are consecutive codes, so '3' gives 3.
  return key - '0';
}

}  // namespace lorvante
