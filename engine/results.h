#pragma once
// What the engine gives back for one load case of a model. Every abscissa
// here is measured from the left end of the beam; spans and nodes are
// numbered from 0 as in the model.

#include <vector>

namespace engine {

struct Section {
  double x = 0;
  double M = 0, V = 0, w = 0, theta = 0;
  double soil = 0;  // foundation reaction per unit length (upward positive), 0 without one
};

// At a top-level "at" abscissa. V on both sides, different at a point load
// (or a node with a reaction).
struct AtSection {
  double x = 0;
  double M = 0, V_left = 0, V_right = 0, w = 0, theta = 0;
};

struct Extreme {
  double x = 0;
  double value = 0;
};

struct SpanResult {
  double M_left = 0, M_right = 0;  // at the span's ends
  double V_left = 0, V_right = 0;
  Extreme M_max, M_min, V_max, V_min;
  Extreme w_max;                   // the deflection of largest magnitude, signed
  std::vector<Section> points;     // points_per_span + 1, evenly spaced (none for 0)
};

// Only nodes that are restrained or on springs have one. The force is
// upward positive; the moment is the couple the support applies to the
// beam, clockwise positive.
struct Reaction {
  int node = 0;
  double force = 0;
  double moment = 0;
};

// Vertical forces: applied loads (downward) against reactions and the
// foundation's resultant (upward); the moment balance about the left end.
struct Equilibrium {
  double applied = 0;
  double reactions = 0;
  double foundation = 0;
  double residual = 0;         // applied - reactions - foundation
  double moment_residual = 0;
};

struct Results {
  std::vector<double> node_w, node_theta;  // one per node
  std::vector<Reaction> reactions;
  std::vector<SpanResult> spans;
  std::vector<AtSection> at;
  Equilibrium equilibrium;
};

}  // namespace engine
