// Curves need more points than a sweep asks for: a model solved with few
// points per span is solved again, for the drawing only, with enough; and
// a jump or a kink between two evenly spaced points would be drawn as a
// slope or rounded off, so the sections at the loads are put in too.
#pragma once

#include <vector>

#include "engine/model.h"
#include "engine/results.h"

namespace travi::drawing {

constexpr int DRAWING_POINTS_PER_SPAN = 48;

// `results` when the model has DRAWING_POINTS_PER_SPAN points or more,
// else the model solved again with that many (the same values elsewhere).
engine::Results smooth_results(const engine::Model& model, const engine::Results& results);

// A load's place inside a span where a curve needs a section of its own:
// a force or a couple, where V or M jumps (both sides are wanted), or a
// patch's end, where the curves bend. A node's load is drawn at the node.
struct LoadPlace {
  int span;
  double x;
  bool jumps;
};
std::vector<LoadPlace> load_places(const engine::Model& model, const std::vector<engine::Load>& loads);

// For each span, the sections just left and just right of each point load
// and couple of the model's loads inside it, and at each end of a patch
// inside it, solved exactly; in the order of the loads.
std::vector<std::vector<engine::Section>> load_sections(const engine::Model& model);

}  // namespace travi::drawing
