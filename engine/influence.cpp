// One solve per place of the unit force: the beam is small and the solve
// linear in its spans, and every ordinate is then the exact solution, with
// no need to read it off a deflected shape.

#include "engine/influence.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// The section where the quantity is read: its span, the abscissa in it and
// the side (V to the right of x; from inside at the beam's right end).
struct Place {
  int span = 0;
  double x = 0;
  Side side = Side::right;
};

Place place_of(const Model& m, double X) {
  const int n = static_cast<int>(m.spans.size());
  if (!on_the_beam(m, X))
    throw ModelError("", "the section at " + message_number(X) + " is outside the beam (0 to " +
                             message_number(beam_length(m)) + ")");
  Place p;
  double start = 0;
  while (p.span + 1 < n && start + m.spans[p.span].length <= X) start += m.spans[p.span++].length;
  p.x = std::min(X - start, m.spans[p.span].length);
  if (p.x == m.spans[p.span].length) p.side = Side::left;
  return p;
}

int reaction_index(const Solution& s, int node) {
  for (std::size_t r = 0; r < s.reactions.size(); ++r)
    if (s.reactions[r].node == node) return static_cast<int>(r);
  throw ModelError("", "node " + std::to_string(node + 1) + " has no support or spring, so no reaction");
}

double read(const Model& m, const Solution& s, const InfluenceTarget& t, const Place& p, int reaction) {
  // Adding 0 makes a negative zero (a force at a support) a plain 0.
  if (t.quantity == Quantity::reaction) return s.reactions[reaction].force + 0.0;
  const Section q = evaluate(m, s, p.span, p.x, p.side);
  switch (t.quantity) {
    case Quantity::M: return q.M + 0.0;
    case Quantity::V: return q.V + 0.0;
    case Quantity::w: return q.w + 0.0;
    default: return q.theta + 0.0;
  }
}

}  // namespace

std::vector<InfluencePoint> influence_line(const Model& model, const InfluenceTarget& target) {
  const int n = static_cast<int>(model.spans.size());
  if (target.quantity == Quantity::reaction && (target.node < 0 || target.node > n))
    throw ModelError("", "there is no node " + std::to_string(target.node + 1) + " (the beam has " +
                             std::to_string(n + 1) + ")");
  const Place place = target.quantity == Quantity::reaction ? Place{} : place_of(model, target.x);
  const int reaction = target.quantity == Quantity::reaction ? reaction_index(solve_for(model, {}), target.node) : 0;
  const int parts = std::max(model.points_per_span, 1);
  std::vector<InfluencePoint> line;
  line.reserve(static_cast<std::size_t>(n) * parts + 1);
  Load unit;
  double start = 0;
  for (int e = 0; e < n; ++e) {
    const double L = model.spans[e].length;
    for (int i = 0; i <= parts; ++i) {
      if (i == 0 && e > 0) continue;  // the node, already the end of the span before
      // At a node the force is the node's own load, so that it acts on the
      // node and not on one span beside it.
      if (i == 0 || i == parts) unit = {LoadType::node_point, i == 0 ? e : e + 1, 1, 0, 0, 0};
      else unit = {LoadType::point, e, 1, 0, 0, L * i / parts};
      line.push_back({i == parts ? start + L : start + L * i / parts,
                      read(model, solve_for(model, {&unit, 1}), target, place, reaction)});
    }
    start += L;
  }
  return line;
}

}  // namespace engine
