#pragma once

namespace travi {
struct Console;
}

namespace lorvante {

// Menu choice 1: area, centroid and inertia of a T section.
void t_section_calculator(travi::Console& con);

}  // namespace lorvante
