#pragma once

#include <string>

namespace travi {
struct Console;
}

namespace lorvante {

// Menu choice 2: the five data-entry pages; writes the beam data file and
// leaves its name in data_file_name.
void enter_beam_data(travi::Console& con, int unit_system, std::string& data_file_name);

}  // namespace lorvante
