#pragma once
// A beam as the engine sees it: spans in a row, one support per node, loads.
// Plain data in any consistent set of units; the engine converts nothing.
//
// Signs: loads and deflections downward positive, couples and rotations
// clockwise positive, bending moment sagging positive, shear V = dM/dx.

#include <string>
#include <vector>

namespace engine {

struct Span {
  double length = 0;
  double EI = 0;
  // Winkler modulus per unit length of beam (subgrade constant times width,
  // force per length squared); 0 for a span without foundation.
  double foundation = 0;
};

// One per node; node k (from 0 here) is the left end of span k. A free node
// fixes nothing and has no springs. A spring acts on a freedom that is not fixed.
struct Support {
  bool fix_deflection = false;  // "pin", "fixed"
  bool fix_rotation = false;    // "fixed", "guided"
  double spring = 0;            // kv, force per length
  double rotational_spring = 0; // kr, moment per radian
};

enum class LoadType {
  udl,         // w over the whole span
  patch,       // w from `from` to `to`, measured from the span's left end
  point,       // P at `at` in the span
  couple,      // M at `at` in the span
  node_point,  // P at the node
  node_couple, // M at the node
  settlement,  // the support of the node moves down by d
};

struct Load {
  LoadType type = LoadType::udl;
  int index = 0;     // span for the four span loads, node for the others; from 0
  double value = 0;  // w, P, M or d
  double from = 0, to = 0;
  double at = 0;
};

// A load case: loads that act together. A patterned case acts in shares
// that are each on or off: the loads of each span, and those of each node.
struct LoadCase {
  std::string name;
  std::vector<Load> loads;
  bool patterned = false;
};

// The factor of one case in a combination: a plain number is a pair of
// equal factors; of a pair [favourable, unfavourable] the envelope takes,
// at each section and for each quantity, whichever is worse.
struct CaseFactor {
  int load_case = 0;  // in Model::cases
  double favourable = 1, unfavourable = 1;
};

struct Combination {
  std::string name;
  std::vector<CaseFactor> factors;  // cases not named here do not act
};

struct Model {
  std::string title;
  std::vector<Span> spans;
  std::vector<Support> supports;  // spans.size() + 1 of them
  // The loads of a single-case model; beside cases, a fixed part with
  // factor 1 in every combination.
  std::vector<Load> loads;
  std::vector<LoadCase> cases;
  std::vector<Combination> combinations;
  std::vector<double> at;         // abscissae from the left end of the beam
  int points_per_span = 10;
};

}  // namespace engine
