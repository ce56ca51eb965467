#include "tools/travi/drawing_smooth.h"

#include "engine/engine.h"

namespace travi::drawing {

engine::Results smooth_results(const engine::Model& model, const engine::Results& results) {
  if (model.points_per_span >= DRAWING_POINTS_PER_SPAN) return results;
  engine::Model finer = model;
  finer.points_per_span = DRAWING_POINTS_PER_SPAN;
  return engine::solve(finer);
}

}  // namespace travi::drawing
