#pragma once

#include <string>

namespace travi {
struct Console;
}

namespace lorvante {

// Menu choice 3: reads a beam data file, writes the report, shows the
// diagrams.
void run_solution(travi::Console& con, int unit_system, int graphics_mode, std::string& data_file_name);

}  // namespace lorvante
