#include "tools/travi/drawing_smooth.h"


#include "engine/engine.h"

namespace travi::drawing {

engine::Results smooth_results(const engine::Model& model, const engine::Results& results) {
  if (model.points_per_span >= DRAWING_POINTS_PER_SPAN) return results;
  engine::Model finer = model;
  finer.points_per_span = DRAWING_POINTS_PER_SPAN;
  return engine::solve(finer);
}

std::vector<std::vector<engine::Section>> load_sections(const engine::Model& model) {
  struct Place {
    int span;
    double x;
    bool jumps;  // a force or a couple there; a patch's end only bends the curves
  };
  std::vector<Place> places;
  for (const engine::Load& load : model.loads) {
    if (load.type == engine::LoadType::point || load.type == engine::LoadType::couple) {
      places.push_back({load.index, load.at, true});
    } else if (load.type == engine::LoadType::patch) {
      places.push_back({load.index, load.from, false});
      places.push_back({load.index, load.to, false});
    }
  }
  std::vector<std::vector<engine::Section>> sections(model.spans.size());
  if (places.empty()) return sections;
  const engine::Solution solution = engine::solve_for(model, model.loads);
  for (const Place& p : places) {
    if (p.x <= 0 || p.x >= model.spans[static_cast<std::size_t>(p.span)].length) continue;  // a node's, drawn there
    std::vector<engine::Section>& span = sections[static_cast<std::size_t>(p.span)];
    if (p.jumps) span.push_back(engine::evaluate(model, solution, p.span, p.x, engine::Side::left));
    span.push_back(engine::evaluate(model, solution, p.span, p.x, engine::Side::right));
  }
  return sections;
}

}  // namespace travi::drawing
