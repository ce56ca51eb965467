// The results report of a solved beam, written to channel 2.
#pragma once

#include <string>

#include "mirdasco/beam_data.h"

namespace travi {
struct Console;
}

namespace mirdasco {

inline constexpr int REPORT_CHANNEL = 2;

// The first half: printer set-up (for "PRN" and "LPT1" only), heading,
// scheme, sign conventions and the data tables. `results_destination` is
// the destination as upper-cased at start-up.
void write_report_data(travi::Console& con, const BeamData& beam, const BeamResults& results,
                       const std::string& results_destination);

// The second half: support rotations and, per span, abscissa, moment and
// shear at six points.
void write_report_results(travi::Console& con, const BeamData& beam, const BeamResults& results);

}  // namespace mirdasco
