// Curves need more points than a sweep asks for: a model solved with few
// points per span is solved again, for the drawing only, with enough.
#pragma once

#include "engine/model.h"
#include "engine/results.h"

namespace travi::drawing {

constexpr int DRAWING_POINTS_PER_SPAN = 48;

// `results` when the model has DRAWING_POINTS_PER_SPAN points or more,
// else the model solved again with that many (the same values elsewhere).
engine::Results smooth_results(const engine::Model& model, const engine::Results& results);

}  // namespace travi::drawing
