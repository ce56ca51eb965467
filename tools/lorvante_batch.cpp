/*
 * Runs a foundation beam from data file to finished outputs without the menu. The file is read
 * through a console channel and solved into one SolvedSoilBeam, which the report, the exports and
 * the diagrams then share without changing it. The outputs are compared with the data file before
 * the first one is written.
 */
#include "tools/lorvante_batch.h"

#include "console/channels.h"
#include "console/console.h"
#include "console/run_error.h"
#include "lorvante/beam_file.h"
#include "lorvante/report.h"
#include "tools/batch_run.h"

namespace lorvante {
namespace {

constexpr int DATA_CHANNEL = 1;

// Without a terminal there is nobody to see a warning on a screen: a check
// that fails is said on standard error, the output says it too.
std::vector<travi::EquilibriumCheck> checked(const SolvedSoilBeam& beam) {
  // A failed check does not stop the run: the same list goes back to the caller either way, so the
  // export can show the failure.
  std::vector<travi::EquilibriumCheck> checks = soil_equilibrium(beam);
  if (travi::all_hold(checks)) return checks;
  std::fprintf(stderr, "lorvante_solve: warning: the soil reaction does not balance the loads of %s\n",
               beam.data_file.c_str());
  return checks;
}

}  // namespace

SolvedSoilBeam read_and_solve(travi::Console& con, const std::string& data_file, int unit_system) {
  SolvedSoilBeam beam;
  beam.data_file = data_file;
  beam.unit_system = unit_system;
  travi::open_channel(con, DATA_CHANNEL, data_file, travi::Direction::input);
  beam.data = read_beam_data(con, DATA_CHANNEL, unit_system);
  travi::close_channel(con, DATA_CHANNEL);
  // An empty text means the beam was solved; otherwise it is the reason, and the solution must not
  // be used.
  const std::string refusal = solve_soil_beam(beam.data, beam.solution);
  if (!refusal.empty()) throw travi::RunError(refusal, data_file);
  return beam;
}

void write_batch_report(travi::Console& con, const SolvedSoilBeam& beam, const std::string& destination) {
  travi::write_to(con, REPORT_CHANNEL, destination, [&] {
    write_report_heading(con, beam.data, beam.solution, beam.unit_system);
    write_results_table(con, beam.data, beam.solution, beam.unit_system);
  });
}

void solve_batch(travi::Console& con, const travi::BatchOptions& options) {
  const SolvedSoilBeam beam = read_and_solve(con, options.data_file, options.unit_system);
  // Built ahead of the results because the diagram names are needed to work out which files would
  // be written.
  const std::vector<travi::Diagram> diagrams = beam_diagrams(beam);
  std::vector<std::string> diagram_names;
  for (const travi::Diagram& diagram : diagrams) diagram_names.push_back(diagram.name);
  travi::refuse_outputs_over_the_data_file(con, options, diagram_names);
  switch (options.format) {
    case travi::OutputFormat::report:
      write_batch_report(con, beam, options.destination);
      break;
    case travi::OutputFormat::csv:
      // Only the exports run the equilibrium check. It may throw for a segment too long to
      // integrate, and as an argument it does so before deliver starts; the report of such a beam
      // is still written.
      travi::deliver(con, REPORT_CHANNEL, options.destination, results_csv(beam, checked(beam)));
      break;
    case travi::OutputFormat::json:
      travi::deliver(con, REPORT_CHANNEL, options.destination, results_json(beam, checked(beam)));
      break;
  }
  travi::write_diagram_files(con, diagrams, options.png_prefix, options.svg_prefix);
}

}  // namespace lorvante
