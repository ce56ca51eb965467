// The calculation cycle: the input pages, the saving of the data, the
// analysis, and the question whether to repeat; then the end of the run.
#pragma once

#include "mirdasco/beam_data.h"
#include "mirdasco/start_up.h"

namespace travi {
struct Console;
}

namespace mirdasco {

// Runs cycles until the repeat answer is not SI, then writes "FINE
// ELABORAZIONE" and closes the output channels.
void calculation_cycle(travi::Console& con, Settings& settings);

}  // namespace mirdasco
