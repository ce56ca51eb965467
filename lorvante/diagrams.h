// The moment, shear and settlement diagrams of a solved beam, one screen
// each, shown in a graphics mode until a key is pressed.
#pragma once

#include "lorvante/soil_beam_data.h"
#include "lorvante/winkler_solver.h"

namespace travi {
struct Console;
}

namespace lorvante {

struct ValueRange {
  float smallest;  // never above 0
  float largest;   // never below 0
};

// Over segments 0..n and points 0..5 of `table`, both bounds starting at 0.
ValueRange value_range(int n, const ResultTable& table);

// The display is already in `graphics_mode` and cleared; on return the
// screen is cleared and still in that mode.
void show_diagrams(travi::Console& con, int graphics_mode, const SoilBeamData& data,
                   const SoilBeamSolution& solution);

}  // namespace lorvante
