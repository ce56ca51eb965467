// The beam data file: the heading in quotes with the span count and the
// modulus, one line per span, one line per support; CR LF line ends.
#pragma once

#include <string>

#include "mirdasco/beam_data.h"

namespace travi {
struct Console;
}

namespace mirdasco {

// Writes `beam` to the file `name` (trailing blanks dropped) on channel 1.
// The file is replaced only once it is complete.
void write_beam_file(travi::Console& con, const std::string& name, const BeamData& beam);

// Reads the file `name` on channel 1 into `beam`, keeping its unit system.
// A missing file, a file that ends early, or a span count above 16 ends the
// run (travi::RunError); any other count is taken as it stands, for page 2
// to check.
void read_beam_file(travi::Console& con, const std::string& name, BeamData& beam);

}  // namespace mirdasco
