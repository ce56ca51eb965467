/*
 * Prepares what smooth curves need from the engine: results on enough points, and extra sections
 * where loads inside a span make a curve jump or bend. load_places finds those places and
 * load_sections solves the model once to evaluate them all; its sections come back apart from the
 * results, not merged into them.
 */
#include "tools/travi/drawing_smooth.h"


#include "engine/engine.h"

namespace travi::drawing {

engine::Results smooth_results(const engine::Model& model, const engine::Results& results) {
  if (model.points_per_span >= DRAWING_POINTS_PER_SPAN) return results;
  engine::Model finer = model;
  finer.points_per_span = DRAWING_POINTS_PER_SPAN;
  return engine::solve(finer);
}

std::vector<LoadPlace> load_places(const engine::Model& model, const std::vector<engine::Load>& loads) {
  std::vector<LoadPlace> places;
  // Strict at both ends: a patch from 0 to 3 on a span of 5 gives one place, at 3.
  const auto inside = [&](int span, double x) {
    return x > 0 && x < model.spans[static_cast<std::size_t>(span)].length;
  };
  for (const engine::Load& load : loads) {
    if (load.type == engine::LoadType::point || load.type == engine::LoadType::couple) {
      if (inside(load.index, load.at)) places.push_back({load.index, load.at, true});
    } else if (load.type == engine::LoadType::patch) {
      if (inside(load.index, load.from)) places.push_back({load.index, load.from, false});
      if (inside(load.index, load.to)) places.push_back({load.index, load.to, false});
    }
  }
  return places;
}

std::vector<std::vector<engine::Section>> load_sections(const engine::Model& model) {
  const std::vector<LoadPlace> places = load_places(model, model.loads);
  std::vector<std::vector<engine::Section>> sections(model.spans.size());
  // Without places the solve is skipped, but there is still one empty list per span.
  if (places.empty()) return sections;
  const engine::Solution solution = engine::solve_for(model, model.loads);
  for (const LoadPlace& p : places) {
    std::vector<engine::Section>& span = sections[static_cast<std::size_t>(p.span)];
    // Left goes before right, so a jump reads in the direction of the beam.
    if (p.jumps) span.push_back(engine::evaluate(model, solution, p.span, p.x, engine::Side::left));
    span.push_back(engine::evaluate(model, solution, p.span, p.x, engine::Side::right));
  }
  return sections;
}

}  // namespace travi::drawing
