#pragma once
// Influence lines: a quantity at one section, or a support's reaction, as a
// unit downward force travels over the beam. Each ordinate is the exact
// solution for the force standing at that place (one solve per place), so
// the line is exact at every sample.

#include <vector>

#include "engine/engine.h"

namespace engine {

enum class Quantity { M, V, w, theta, reaction };

// The section of an influence line: x from the left end of the beam (V
// just to the right of it), or for Quantity::reaction the node (from 0),
// which must be held or on a spring.
struct InfluenceTarget {
  Quantity quantity = Quantity::M;
  double x = 0;
  int node = 0;
};

struct InfluencePoint {
  double x = 0;      // where the unit force stands, from the left end of the beam
  double value = 0;  // the quantity (the reaction's force) for it
};

// The force stands at every span's points_per_span + 1 evenly spaced
// points (at least its ends), each node once, and at the section, in
// order; for V twice at the section, just left of it and then just right,
// a step of +1 (V = dM/dx, loads down positive). A section within
// rounding of a point is that point. The model (its loads are not
// read) must have passed check_model; throws ModelError for a section
// outside the beam or a node without a reaction.
std::vector<InfluencePoint> influence_line(const Model& model, const InfluenceTarget& target);

}  // namespace engine
