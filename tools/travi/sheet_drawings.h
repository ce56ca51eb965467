// The drawings a sheet holds: that of the top-level loads when the model
// has them or has no combinations, then each combination's envelope.
#pragma once

#include <vector>

#include "engine/model.h"
#include "engine/results.h"
#include "tools/travi/drawing_output.h"

namespace travi::sheet {

std::vector<drawing::Picture> sheet_pictures(const engine::Model& model, const engine::Results& results,
                                             double width);

}  // namespace travi::sheet
