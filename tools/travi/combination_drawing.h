// The drawings of a model's combinations: for each, the envelopes of M, V
// and w, and when asked the single arrangements that give their extremes.
#pragma once

#include <string>

#include "engine/model.h"
#include "tools/travi/drawing.h"

namespace travi {

// PREFIX-1, PREFIX-2, ... in the combinations' order, in the formats asked.
void draw_combinations(const engine::Model& model, const std::string& prefix, drawing::Formats formats,
                       bool arrangements);

}  // namespace travi
