#include "lorvante/solution.h"

#include "console/channels.h"
#include "console/console.h"
#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/open_fault.h"
#include "console/screen.h"
#include "lorvante/beam_file.h"
#include "lorvante/diagrams.h"
#include "lorvante/report.h"
#include "lorvante/winkler_solver.h"

namespace lorvante {
namespace {

constexpr int DATA_CHANNEL = 1;

void show_diagrams_or_notice(travi::Console& con, int graphics_mode, const SoilBeamData& data,
                             const SoilBeamSolution& solution) {
  if (graphics_mode != 0) {
    travi::set_display_mode(con, graphics_mode);
    show_diagrams(con, graphics_mode, data, solution);
    return;
  }
  travi::write_text(con, "", true);
  travi::write_text(con, "Impossibile visualizzare i diagrammi", true);
  // The title frame would replace the notice (and a report on the screen
  // above it) at once: both stay until a key.
  travi::hold_screen_report(con);
}

// A beam that cannot be solved gets no report: the reason stays on the
// screen until a key is pressed, since the title frame follows.
void refuse(travi::Console& con, const std::string& message) {
  travi::clear_screen(con);
  travi::locate(con, 12, 1);
  travi::write_text(con, message, true);
  travi::locate(con, 25, 1);
  travi::write_text(con, "premere un tasto per continuare", false);
  travi::wait_key(con);
}

// The report written over the data file would destroy the beam it reports.
constexpr const char* DESTINATION_IS_DATA = "Il file di uscita \x8A il file dei dati: indicarne un altro";

}  // namespace

void run_solution(travi::Console& con, int unit_system, int graphics_mode, std::string& data_file_name) {
  ask_file_names(
      con, data_file_name, [&](const std::string& name) { return travi::open_or_say_why(con, DATA_CHANNEL, name, travi::Direction::input); },
      [&](const std::string& name) {
        if (travi::is_channel_file(con, DATA_CHANNEL, name)) return std::string(DESTINATION_IS_DATA);
        return travi::open_or_say_why(con, REPORT_CHANNEL, name, travi::Direction::output);
      });
  const SoilBeamData data = read_beam_data(con, DATA_CHANNEL, unit_system);

  SoilBeamSolution solution;
  const std::string refusal = solve_soil_beam(data, solution);
  if (refusal.empty()) {
    write_report_heading(con, data, solution, unit_system);
    write_results_table(con, data, solution, unit_system);
    // The report reaches the printer before the diagrams wait for a key.
    travi::flush_channel(con, REPORT_CHANNEL);
    // The diagrams' mode switch clears the screen: a report shown there
    // stays until a key first.
    if (graphics_mode != 0 && travi::is_screen_channel(con, REPORT_CHANNEL)) travi::hold_screen_report(con);
    show_diagrams_or_notice(con, graphics_mode, data, solution);
  } else {
    refuse(con, refusal);
  }

  travi::close_channel(con, DATA_CHANNEL);
  travi::close_channel(con, REPORT_CHANNEL);
}

}  // namespace lorvante
