// The three diagram panels of one solved load case: the curves through the
// results' points, each span's extremes and the top-level sections put in
// at their abscissae, and the values at the supports and at the extremes.
#pragma once

#include <vector>

#include "engine/model.h"
#include "engine/results.h"
#include "tools/travi/drawing_panels.h"

namespace travi::drawing {

std::vector<Panel> result_panels(const engine::Model& model, const engine::Results& results);

// The moment, shear and deflection panels with their titles and legends
// and nothing in them yet.
Panel moment_panel();
Panel shear_panel();
Panel deflection_panel();

// Significant digits of the values written beside the curves.
constexpr int LABEL_DIGITS = 4;

}  // namespace travi::drawing
