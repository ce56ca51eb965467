// One solve per place of the unit force: the beam is small and the solve
// linear in its spans, and every ordinate is then the exact solution, with
// no need to read it off a deflected shape.

#include "engine/influence.h"

#include <algorithm>
#include <cmath>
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

// A section within rounding of a sample point is that point, so that the
// line neither shows it twice a hair apart nor reads V there on the wrong
// side of the force.
Place snapped(const Model& m, Place p) {
  const int n = static_cast<int>(m.spans.size());
  const int parts = std::max(m.points_per_span, 1);
  const double L = m.spans[p.span].length;
  const int i = static_cast<int>(std::lround(p.x / L * parts));
  if (std::abs(p.x - L * i / parts) > 1e-12 * beam_length(m)) return p;
  if (i == parts && p.span + 1 < n) return {p.span + 1, 0, Side::right};
  if (i == parts) return {p.span, L, Side::left};
  return {p.span, L * i / parts, Side::right};
}

// A place of the unit force: the abscissa the line gives it, the force,
// and whether the line's section stands there too.
struct Station {
  double x = 0;
  Load unit;
  bool at_section = false;
};

// Every span's evenly spaced points, each node once, and the section
// itself where it falls between them. At a node the force is the node's
// own load, so that it acts on the node and not on one span beside it.
std::vector<Station> stations(const Model& m, const InfluenceTarget& t, const Place& section) {
  const int n = static_cast<int>(m.spans.size());
  const int parts = std::max(m.points_per_span, 1);
  const bool has_section = t.quantity != Quantity::reaction;
  std::vector<Station> out;
  out.reserve(static_cast<std::size_t>(n) * parts + 2);
  double start = 0;
  for (int e = 0; e < n; ++e) {
    const double L = m.spans[e].length;
    for (int i = 0; i <= parts; ++i) {
      if (i == 0 && e > 0) continue;  // the node, already the end of the span before
      const double x = L * i / parts;
      if (has_section && e == section.span && i > 0 && L * (i - 1) / parts < section.x && section.x < x)
        out.push_back({t.x, {LoadType::point, e, 1, 0, 0, section.x}, true});
      Station s{i == parts ? start + L : start + x, {LoadType::point, e, 1, 0, 0, x}, false};
      if (i == 0 || i == parts) s.unit = {LoadType::node_point, i == 0 ? e : e + 1, 1, 0, 0, 0};
      s.at_section = has_section && ((e == section.span && x == section.x) ||
                                     (i == parts && e + 1 == section.span && section.x == 0));
      out.push_back(s);
    }
    start += L;
  }
  return out;
}

}  // namespace

std::vector<InfluencePoint> influence_line(const Model& model, const InfluenceTarget& target) {
  const int n = static_cast<int>(model.spans.size());
  if (target.quantity == Quantity::reaction && (target.node < 0 || target.node > n))
    throw ModelError("", "there is no node " + std::to_string(target.node + 1) + " (the beam has " +
                             std::to_string(n + 1) + ")");
  const Place place = target.quantity == Quantity::reaction ? Place{} : snapped(model, place_of(model, target.x));
  const int reaction = target.quantity == Quantity::reaction ? reaction_index(solve_for(model, {}), target.node) : 0;
  std::vector<InfluencePoint> line;
  for (const Station& s : stations(model, target, place)) {
    const double value = read(model, solve_for(model, {&s.unit, 1}), target, place, reaction);
    if (!s.at_section || target.quantity != Quantity::V) {
      line.push_back({s.x, value});
      continue;
    }
    // V jumps by the unit force as the force crosses the section: the line
    // gives the force just left of it, then just right (V = dM/dx, loads
    // down positive, so the step is +1). Read with the force standing at
    // the section, V just right of it counts the force (the left side of
    // the step), at the beam's right end V from inside does not (the right
    // side). The other side is that value and the unit force exactly: on
    // a support the force goes straight into it, so no solve has it.
    const bool counted = place.side == Side::right;
    line.push_back({s.x, counted ? value : value - 1});
    line.push_back({s.x, counted ? value + 1 : value});
  }
  return line;
}

}  // namespace engine
