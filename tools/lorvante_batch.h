// lorvante_solve: a LORVANTE beam data file solved without the menu, with
// the program's own report, or all its results as CSV or JSON, and the
// diagrams as PNG or SVG files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "lorvante/soil_beam_data.h"
#include "lorvante/winkler_solver.h"
#include "tools/batch_options.h"
#include "tools/diagram.h"
#include "tools/equilibrium.h"

namespace travi {
struct Console;
}

namespace lorvante {

struct SolvedSoilBeam {
  std::string data_file;
  int unit_system = 2;
  SoilBeamData data;
  SoilBeamSolution solution;
};

// Reads the data file as menu choice 3 does and solves it. A file fault
// and a beam the solver refuses are RunErrors naming the file.
SolvedSoilBeam read_and_solve(travi::Console& con, const std::string& data_file, int unit_system);

// The report, as menu choice 3 writes it, to `destination` (see
// travi::write_to).
void write_batch_report(travi::Console& con, const SolvedSoilBeam& beam, const std::string& destination);

// Soil reaction integrated over the beam against the uniform load and the
// column forces, and their moments about the left end. A beam whose soil
// reaction cannot be integrated finely enough is a RunError.
std::vector<travi::EquilibriumCheck> soil_equilibrium(const SolvedSoilBeam& beam);

// Every result, and the equilibrium `checks` of the beam.
std::string results_csv(const SolvedSoilBeam& beam, const std::vector<travi::EquilibriumCheck>& checks);
std::string results_json(const SolvedSoilBeam& beam, const std::vector<travi::EquilibriumCheck>& checks);

// Moment, shear and settlement, valued at every column.
std::vector<travi::Diagram> beam_diagrams(const SolvedSoilBeam& beam);

// The whole run of lorvante_solve.
void solve_batch(travi::Console& con, const travi::BatchOptions& options);

}  // namespace lorvante
