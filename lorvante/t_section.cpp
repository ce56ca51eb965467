/*
 * Asks for a destination once, then repeats a cycle of dimensions, calculation and printed results
 * until the user answers N. One TSection carries the four inputs through compute, which fills in
 * the results, to print_results, which writes either the table or the reason there is none.
 * Prompts go to the screen, results to channel OUT, which stays open for the whole visit.
 */
#include "lorvante/t_section.h"

#include <cmath>
#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/open_fault.h"
#include "console/picture.h"
#include "console/plain_text.h"
#include "console/screen.h"
#include "console/tones.h"

namespace lorvante {

namespace {

// solution.cpp reads its data file on channel 1 too; both close it before returning to the menu.
constexpr int OUT = 1;

struct TSection {
  float b = 0, B = 0, s = 0, H = 0;  // web width, flange width, flange thickness, height
  float A = 0, Sx = 0, XG = 0, I = 0;
};

void compute(TSection& t) {
  const float c = (t.B - t.b) / 2;
  t.A = t.b * t.H + 2 * c * t.s;
  t.Sx = t.b * (t.H * t.H) / 2 + c * (t.s * t.s);
  t.XG = t.Sx / t.A;
  // The first two terms are the inertia about the edge; subtracting A * XG² moves it to the
  // centroid: 0.0536 - 0.0309 = 0.0227.
  t.I = t.b * (t.H * t.H * t.H) / 3 + 2 * c * (t.s * t.s * t.s) / 3 - t.A * (t.XG * t.XG);
}

// A section of no area has no centroid; results too large for a float are
// no numbers either. Each is said as what it is.
bool representable(const TSection& t) {
  return std::isfinite(t.A) && std::isfinite(t.Sx) && std::isfinite(t.XG) && std::isfinite(t.I);
}

// A name that would not open is asked for again under the message.
void open_destination(travi::Console& con) {
  travi::clear_screen(con);
  travi::write_text(con, "Unita` di uscita ?", true);
  travi::write_text(con, "CON=schermo, PRN=stampante", true);
  // The opening is tried in the loop's condition, so the function returns only once a name has
  // given no refusal.
  for (std::string refusal;
       !(refusal = travi::open_or_say_why(con, OUT, travi::ask_line_text(con, ""), travi::Direction::output)).empty();)
    travi::write_text(con, refusal, true);
}

TSection ask_dimensions(travi::Console& con) {
  travi::clear_screen(con);
  travi::write_text(con, "CALCOLO DEL MOMENTO D'INERZIA DI UNA SEZIONE A T", true);
  travi::write_text(con, "", true);
  travi::write_text(con, "    INSERIRE LE SEGUENTI DIMENSIONI IN [m]", true);
  travi::write_text(con, "", true);
  TSection t;
  t.b = travi::ask_line_number(con, "    BASE ANIMA = ");
  t.B = travi::ask_line_number(con, "  BASE SEZIONE = ");
  t.s = travi::ask_line_number(con, "   ALTEZZA ALA = ");
  t.H = travi::ask_line_number(con, "ALTEZZA TOTALE = ");
  return t;
}

void print_line(travi::Console& con, const std::string& text) { travi::print_to(con, OUT, {text}, true); }

void print_results(travi::Console& con, const TSection& t) {
  print_line(con, "");
  print_line(con, "");
  print_line(con, "  CALCOLO DEL MOMENTO D'INERZIA DI UNA SEZIONE A T");
  print_line(con, "");
  // Must come before representable: dividing by a zero area leaves XG not finite, and the section
  // would be called too large.
  if (t.A == 0) {
    print_line(con, "  AREA NULLA: RISULTATI NON DEFINITI, CONTROLLARE LE DIMENSIONI");
    print_line(con, "");
    return;
  }
  if (!representable(t)) {
    print_line(con, "  RISULTATI TROPPO GRANDI, CONTROLLARE LE DIMENSIONI");
    print_line(con, "");
    return;
  }
  print_line(con, "        DATI DI INGRESSO         DATI DI USCITA");
  print_line(con, "");
  print_line(con, travi::format_with_picture("        BASE ANIMA =##.## m        A = ##.##     m2", {t.b, t.A}));
  print_line(con, travi::format_with_picture("      BASE SEZIONE =##.## m       Sx =###.##     m3", {t.B, t.Sx}));
  print_line(con, travi::format_with_picture("       ALTEZZA ALA =##.## m       XG = ##.##     m ", {t.s, t.XG}));
  print_line(con, travi::format_with_picture("    ALTEZZA TOTALE =##.## m        I =###.###### m4", {t.H, t.I}));
  print_line(con, "");
}

bool ask_repeat(travi::Console& con) {
  // The empty line written on row 22 moves the question to row 23.
  travi::locate(con, 22, 1);
  travi::write_text(con, "", true);
  travi::write_text(con, "VUOI RIPETERE IL CALCOLO (S/N)", false);
  int key = travi::upper_case(travi::wait_key(con));
  while (key != 'S' && key != 'N') {
    travi::error_chime(con);
    key = travi::upper_case(travi::wait_key(con));
  }
  return key == 'S';
}

}  // namespace

void t_section_calculator(travi::Console& con) {
  open_destination(con);
  do {
    TSection t = ask_dimensions(con);
    compute(t);
    print_results(con, t);
    travi::flush_channel(con, OUT);  // each calculation on the paper as it is made
  } while (ask_repeat(con));
  travi::close_channel(con, OUT);
  travi::clear_screen(con);
}

}  // namespace lorvante
