// The results report of a solved beam, written to channel 2: the heading
// with the model's limits, sign conventions and data summary, then the
// table at every sample point. Technical units when unit_system is 1,
// international otherwise.
#pragma once

#include "lorvante/soil_beam_data.h"
#include "lorvante/winkler_solver.h"

namespace travi {
struct Console;
}

namespace lorvante {

inline constexpr int REPORT_CHANNEL = 2;

void write_report_heading(travi::Console& con, const SoilBeamData& data, const SoilBeamSolution& solution,
                          int unit_system);
void write_results_table(travi::Console& con, const SoilBeamData& data, const SoilBeamSolution& solution,
                         int unit_system);

}  // namespace lorvante
