#pragma once
// The beam engine: check a model, solve it exactly, read the results.
//
// Each span is one exact element (Euler-Bernoulli, or the beam on a Winkler
// foundation), so every value inside a span comes from closed formulas: no
// mesh, no numerical integration. The solution takes time linear in the
// number of spans.

#include <span>
#include <string>
#include <vector>

#include "engine/model.h"
#include "engine/model_error.h"
#include "engine/results.h"

namespace engine {

// Throws ModelError naming the first fault found: a length or EI that is not
// a finite number greater than 0, a negative foundation or spring, a wrong
// number of supports, a load with a bad span or node or outside its span
// (the model's own or a case's), a number that is not finite (a factor of
// a combination too), a settlement at a node that nothing holds, a
// top-level "at" outside the beam, or a beam that is a mechanism.
void check_model(const Model& model);

// check_model, then the solution with every part of Results filled.
Results solve(const Model& model);

// ---------------------------------------------------------------------------
// The lower level, for load cases, envelopes and influence lines: solve one
// model under any list of loads, then evaluate the solution where needed.

// The loads' part of check_model alone, for loads that are not the model's
// own; `list` is the pointer of their array ("/loads/i/..." by default).
void check_loads(const Model& model, std::span<const Load> loads, const std::string& list = "/loads");

// The beam's length: its spans' lengths added in order.
double beam_length(const Model& model);

// Whether X, from the left end, lies on the beam: from 0 to its length,
// the end reached within the rounding of that sum, so that an end given as
// the lengths' sum in decimals (0.7 + 0.2 + 0.1 = 1) is the end.
bool on_the_beam(const Model& model, double X);

// A name as one token of a JSON pointer ("~" as "~0", "/" as "~1").
std::string pointer_token(const std::string& name);

// Which side of an abscissa: a point load or couple exactly there, or the
// node at a span's end, counts on the right side only.
enum class Side { left, right };

// One span's exact solution: its element and the loads on it, with the
// coefficients of its homogeneous part. Read it through evaluate().
struct SpanSolution {
  double length = 0, EI = 0, foundation = 0;
  double start = 0;             // abscissa of its left end from the beam's left end
  double beta = 0;              // (foundation / 4 EI)^(1/4)
  bool decaying = false;        // basis of decaying waves (beta L large)
  int first_term = 0, terms = 0;  // its loads in Solution::terms
  double c[4] = {0, 0, 0, 0};   // coefficients of the homogeneous part
  // w, theta, M and V at the left end, a load there not yet counted: the
  // node's displacements and the element's end forces there.
  double left[4] = {0, 0, 0, 0};
};

// A load inside one span, as the element sees it: a step of the load
// intensity (a patch is a step up and a step down), a point force or a couple.
struct SpanTerm {
  enum Kind { step, force, couple } kind = step;
  double at = 0;     // from the span's left end
  double value = 0;  // q, P or M in the model's signs
  // The value as the span's basis takes it, and a step's own settlement
  // q / k on a foundation: set once by solve_for, used at every abscissa.
  double scaled = 0, settlement = 0;
};

struct Solution {
  std::vector<double> node_w, node_theta;  // one per node
  std::vector<Reaction> reactions;         // as in Results
  std::vector<SpanSolution> spans;
  std::vector<SpanTerm> terms;
};

// The model must have passed check_model and the loads check_loads. The
// solution is linear in the loads: the solutions of two lists add up to the
// solution of both (settlements included), which is what superposition of
// load cases and influence lines by unit loads rest on. Time and memory are
// linear in the number of spans; the working arrays are kept per thread
// from call to call, so only the returned vectors are allocated.
Solution solve_for(const Model& model, std::span<const Load> loads);

// The same into `out`, whose lists keep their room: a stream of solutions
// into one Solution allocates nothing once warm.
void solve_for(const Model& model, std::span<const Load> loads, Solution& out);

// M, V, w, theta and soil at x (0 <= x <= length) from the left end of span
// `span` (from 0), from the closed forms; Section::x is returned measured
// from the left end of the beam. At a load point or a node the side says
// whether the load there is already counted.
Section evaluate(const Model& model, const Solution& solution, int span, double x, Side side);

// Everything solve() returns, for one solution of the model under `loads`.
Results results_of(const Model& model, std::span<const Load> loads, const Solution& solution);

}  // namespace engine
