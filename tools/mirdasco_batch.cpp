/*
 * Runs a beam over several supports from data file to finished outputs without the menu. Input
 * data and results travel together in one SolvedBeam, filled once and then only read by the
 * report, the exports and the diagrams. The data are checked before the solver sees them, and the
 * output names before anything is written.
 */
#include "tools/mirdasco_batch.h"

#include "console/console.h"
#include "console/plain_text.h"
#include "console/run_error.h"
#include "mirdasco/beam_file.h"
#include "mirdasco/report.h"
#include "mirdasco/solver.h"
#include "tools/batch_run.h"

namespace mirdasco {
namespace {

std::vector<travi::EquilibriumCheck> checked(const SolvedBeam& solved) {
  // The checks are returned whether they hold or not: a failure adds a warning on standard error
  // but does not stop the export.
  std::vector<travi::EquilibriumCheck> checks = support_equilibrium(solved);
  if (travi::all_hold(checks)) return checks;
  std::fprintf(stderr, "mirdasco_solve: warning: the support reactions do not balance the loads of %s\n",
               solved.data_file.c_str());
  return checks;
}

}  // namespace

SolvedBeam read_and_solve(travi::Console& con, const std::string& data_file, int unit_system) {
  SolvedBeam solved;
  solved.data_file = data_file;
  solved.beam.unit_system = unit_system;
  read_beam_file(con, data_file, solved.beam);
  // The pages would have refused such a beam field by field; a file can
  // still carry one.
  if (const std::string problem = beam_data_problem(solved.beam); !problem.empty())
    throw travi::RunError(problem, data_file);
  // Reached only with data that passed the check above; solve_beam returns no refusal that is
  // looked at here.
  solve_beam(solved.beam, solved.results);
  return solved;
}

void write_batch_report(travi::Console& con, const SolvedBeam& solved, const std::string& destination) {
  travi::write_to(con, REPORT_CHANNEL, destination, [&] {
    // The report data take the destination's name in upper case, while the output itself is opened
    // under the name as given.
    write_report_data(con, solved.beam, solved.results, travi::upper_case(destination));
    write_report_results(con, solved.beam, solved.results);
  });
}

// Moment and shear at the left end and at each fifth of a span, counted from 1. A span of 4.8 m
// gives x = 0, 0.96, 1.92, 2.88, 3.84 and 4.8.
std::array<SpanPoint, 6> report_points(const SolvedBeam& solved, int span) {
  std::array<SpanPoint, 6> points{};
  // The left end comes straight from the solver's stored end values; the other five points are
  // computed from the span's forces.
  points[0] = {0, solved.results.moment_left[span], solved.results.shear_left[span]};
  for (int j = 1; j <= 5; ++j) {
    const float x = solved.beam.span_length[span] * static_cast<float>(j) / 5;
    const SpanForces forces = span_forces_at(solved.beam, solved.results, span, x);
    points[j] = {x, forces.moment, forces.shear};
  }
  return points;
}

void solve_batch(travi::Console& con, const travi::BatchOptions& options) {
  const SolvedBeam solved = read_and_solve(con, options.data_file, options.unit_system);
  const std::vector<travi::Diagram> diagrams = beam_diagrams(solved);
  std::vector<std::string> diagram_names;
  for (const travi::Diagram& diagram : diagrams) diagram_names.push_back(diagram.name);
  // Must stay ahead of the switch: once a result had been written over the data file, refusing
  // would come too late.
  travi::refuse_outputs_over_the_data_file(con, options, diagram_names);
  switch (options.format) {
    case travi::OutputFormat::report:
      write_batch_report(con, solved, options.destination);
      break;
    case travi::OutputFormat::csv:
      // The equilibrium is checked for CSV and JSON only, so a plain report run prints no such
      // warning.
      travi::deliver(con, REPORT_CHANNEL, options.destination, results_csv(solved, checked(solved)));
      break;
    case travi::OutputFormat::json:
      travi::deliver(con, REPORT_CHANNEL, options.destination, results_json(solved, checked(solved)));
      break;
  }
  // Diagrams follow whichever format was chosen, after the results have been delivered.
  travi::write_diagram_files(con, diagrams, options.png_prefix, options.svg_prefix);
}

}  // namespace mirdasco
