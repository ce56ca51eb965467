// mirdasco_solve: a MIRDASCO beam data file solved without the input pages,
// with the program's own report, or all its results as CSV or JSON, and
// the diagrams as PNG or SVG files.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "mirdasco/beam_data.h"
#include "tools/batch_options.h"
#include "tools/diagram.h"
#include "tools/equilibrium.h"

namespace travi {
struct Console;
}

namespace mirdasco {

struct SolvedBeam {
  std::string data_file;
  BeamData beam;
  BeamResults results;
};

// Reads the data file as page 1 does and solves it. A file fault and a
// beam that breaks the input rules of the pages are RunErrors naming the
// file.
SolvedBeam read_and_solve(travi::Console& con, const std::string& data_file, int unit_system);

// The report as the calculation cycle writes it, to `destination` (see
// travi::write_to): the printer set-up only for "PRN" and "LPT1".
void write_batch_report(travi::Console& con, const SolvedBeam& solved, const std::string& destination);

// The support reactions, from the jumps of the shear: [1..n+1], upward.
std::array<float, MAX_SPANS + 2> support_reactions(const SolvedBeam& solved);

// Support reactions against the span loads, and their moments about the
// left end against those of the loads and the support moments.
std::vector<travi::EquilibriumCheck> support_equilibrium(const SolvedBeam& solved);

// Abscissa, moment and shear at the six points of span i that the report
// lists (0, L/5, ... L).
struct SpanPoint {
  float x, moment, shear;
};
std::array<SpanPoint, 6> report_points(const SolvedBeam& solved, int span);

// Every result, and the equilibrium `checks` of the beam.
std::string results_csv(const SolvedBeam& solved, const std::vector<travi::EquilibriumCheck>& checks);
std::string results_json(const SolvedBeam& solved, const std::vector<travi::EquilibriumCheck>& checks);

// Moment and shear, valued at every support.
std::vector<travi::Diagram> beam_diagrams(const SolvedBeam& solved);

// The whole run of mirdasco_solve.
void solve_batch(travi::Console& con, const travi::BatchOptions& options);

}  // namespace mirdasco
