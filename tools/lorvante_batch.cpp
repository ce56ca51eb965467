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
  const std::string refusal = solve_soil_beam(beam.data, beam.solution);
  if (!refusal.empty()) throw travi::RunError(refusal, data_file);
  return beam;
}

std::string batch_report(travi::Console& con, const SolvedSoilBeam& beam) {
  return travi::captured_output(con, REPORT_CHANNEL, [&] {
    write_report_heading(con, beam.data, beam.solution, beam.unit_system);
    write_results_table(con, beam.data, beam.solution, beam.unit_system);
  });
}

void solve_batch(travi::Console& con, const travi::BatchOptions& options, std::FILE* standard_output) {
  const SolvedSoilBeam beam = read_and_solve(con, options.data_file, options.unit_system);
  std::string output;
  switch (options.format) {
    case travi::OutputFormat::report:
      output = batch_report(con, beam);
      break;
    case travi::OutputFormat::csv:
      output = results_csv(beam, checked(beam));
      break;
    case travi::OutputFormat::json:
      output = results_json(beam, checked(beam));
      break;
  }
  travi::deliver(con, REPORT_CHANNEL, options.destination, output, standard_output,
                 options.format == travi::OutputFormat::report);
  travi::write_diagram_files(con, beam_diagrams(beam), options.png_prefix, options.svg_prefix);
}

}  // namespace lorvante
