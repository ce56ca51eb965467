#include "mirdasco/cycle.h"

#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/line_input.h"
#include "console/open_fault.h"
#include "console/run_error.h"
#include "console/screen.h"
#include "console/tones.h"
#include "console/graphics.h"
#include "console/plain_text.h"
#include "mirdasco/beam_file.h"
#include "mirdasco/diagrams.h"
#include "mirdasco/pages.h"
#include "mirdasco/report.h"
#include "mirdasco/solver.h"

namespace mirdasco {
namespace {

// PgUp on page 1 shows page 1 again; PgDn on page 5 ends the input.
void walk_pages(travi::Console& con, InputPages& pages, BeamData& beam, int first_page, int& page_step) {
  int page_number = first_page;
  while (page_number <= 5) {
    page_step = show_page(con, pages, beam, page_number, page_step);
    page_number += page_step;
    if (page_number == 0) page_number = 1;
  }
}

// Data that would make the solution divide by zero (a modulus never typed,
// say) is named on the screen instead of solved; repeating the calculation
// leads back to the pages.
constexpr double PROBLEM_PAUSE_SECONDS = 3.0;

void show_problem(travi::Console& con, const std::string& problem) {
  travi::clear_screen(con);
  travi::write_text(con, problem, true);
  travi::timed_pause(con, PROBLEM_PAUSE_SECONDS);
}

// The adapter is asked again in every cycle. A hard copy can only be made
// of the 640 x 200 two-colour screen, so a printer or file destination
// moves the display there unless the adapter has only mode 3. A display
// that was set up without mode 2 keeps the mode it found: the diagrams are
// still shown, and the copy is refused on the screen rather than lost
// without a word.
void show_diagrams(travi::Console& con, Settings& settings, const BeamData& beam, const BeamResults& results) {
  settings.graphics_mode = travi::select_graphics_mode(con);
  if (settings.graphics_mode == 0) {
    travi::write_text(con, "", true);
    travi::write_text(con, "Impossibile visualizzare i diagrammi", true);
    // The repeat question clears the screen at once; the notice reaches
    // the terminal all the same, as it did on the PC.
    travi::present(con);
    return;
  }
  if (settings.diagram_destination != "CON" && settings.graphics_mode != 3 && travi::set_display_mode(con, 2))
    settings.graphics_mode = 2;
  draw_diagrams(con, beam, results, settings.graphics_mode, settings.diagram_destination, settings.diagram_channel);
}

// Solution, report and diagrams of the beam as entered.
void run_analysis(travi::Console& con, Settings& settings, const BeamData& beam, BeamResults& results) {
  const std::string problem = beam_data_problem(beam);
  if (!problem.empty()) {
    show_problem(con, problem);
    return;
  }
  solve_beam(beam, results);
  if (settings.results_destination == "CON") travi::clear_screen(con);
  write_report_data(con, beam, results, settings.results_destination);
  write_report_results(con, beam, results);
  // On the printer before the diagrams and the repeat question wait.
  travi::flush_channel(con, RESULTS_CHANNEL);
  // What follows clears the screen: a report shown there stays until a key.
  if (settings.results_destination == "CON") travi::hold_screen_report(con);
  show_diagrams(con, settings, beam, results);
}

// A name that would not open is asked for again on page 1: the beam typed
// stays.
void save_beam(travi::Console& con, InputPages& pages, const BeamData& beam) {
  for (;;) {
    try {
      write_beam_file(con, pages.answers.save_file_name, beam);
      return;
    } catch (const travi::OpenError& fault) {
      ask_save_name_again(con, pages, travi::open_fault_message(fault));
    }
  }
}

bool repeat_asked(travi::Console& con) {
  travi::clear_screen(con);
  travi::write_text(con, "Vuoi ripetere il calcolo (SI O NO) ", false);
  return travi::upper_case(travi::ask_line_text(con, "")) == "SI";
}

void end_run(travi::Console& con, const Settings& settings) {
  travi::clear_screen(con);
  travi::write_text(con, "FINE ELABORAZIONE", true);
  travi::close_channel(con, RESULTS_CHANNEL);
  if (settings.diagram_channel == DIAGRAM_CHANNEL) travi::close_channel(con, DIAGRAM_CHANNEL);
}

}  // namespace

void calculation_cycle(travi::Console& con, Settings& settings) {
  BeamData beam;
  BeamResults results;
  beam.unit_system = settings.unit_system;
  InputPages pages;
  int page_step = +1;
  int first_page = 1;
  do {
    walk_pages(con, pages, beam, first_page, page_step);
    if (pages.answers.save_answer == "SI") save_beam(con, pages, beam);
    run_analysis(con, settings, beam, results);
    first_page = 2;  // a repeat keeps the file questions of page 1
  } while (repeat_asked(con));
  end_run(con, settings);
}

}  // namespace mirdasco
