// Results of a solution: end forces, extremes, sections and the check of
// equilibrium, all from the spans' closed forms.

#include <cmath>

#include "engine/engine.h"
#include "engine/extremes.h"
#include "engine/span_element.h"

namespace engine {
namespace {

const SpanTerm* terms_of(const Solution& sol, int span) { return sol.terms.data() + sol.spans[span].first_term; }

// Fills r, which is in its place in the results already.
void span_result(const Model& m, const Solution& sol, int e, SpanIntegral& integral, SpanResult& r) {
  const SpanSolution& s = sol.spans[e];
  span_summary(s, terms_of(sol, e), r, integral);
  const int n = m.points_per_span;
  if (n > 0) {
    r.points.reserve(n + 1);
    // The last point is the span's end itself (L n / n may round past it),
    // on its inner side, so that a load at the end is not yet counted.
    for (int i = 0; i < n; ++i) r.points.push_back(evaluate(m, sol, e, s.length * i / n, Side::right));
    r.points.push_back(evaluate(m, sol, e, s.length, Side::left));
  }
}

// At a node between two spans the sides come from the two spans; outside
// the beam the shear is 0.
AtSection at_section(const Model& m, const Solution& sol, double X) {
  const int n = static_cast<int>(sol.spans.size());
  int e = 0;
  while (e + 1 < n && sol.spans[e + 1].start <= X) ++e;
  const double L = sol.spans[e].length;
  const double x = std::fmin(X - sol.spans[e].start, L);
  const bool at_end = x == L;
  const Section here = evaluate(m, sol, e, x, at_end ? Side::left : Side::right);
  AtSection a{X, here.M, 0, here.V, here.w, here.theta};
  if (at_end) a.V_right = e + 1 < n ? evaluate(m, sol, e + 1, 0, Side::right).V : 0;
  if (x > 0) a.V_left = evaluate(m, sol, e, x, Side::left).V;
  else if (e > 0) a.V_left = evaluate(m, sol, e - 1, sol.spans[e - 1].length, Side::left).V;
  return a;
}

// Vertical forces downward and moments clockwise about the beam's left end;
// the integrals of w and x w over each span are span_summary's.
Equilibrium equilibrium(std::span<const Load> loads, const Solution& sol, const std::vector<SpanIntegral>& integrals) {
  const int n = static_cast<int>(sol.spans.size());
  double force = 0, moment = 0;
  auto node_x = [&](int k) { return k < n ? sol.spans[k].start : sol.spans[n - 1].start + sol.spans[n - 1].length; };
  for (const Load& l : loads) {
    const double x0 = l.index < n ? sol.spans[l.index].start : 0;
    switch (l.type) {
      case LoadType::udl: {
        const double L = sol.spans[l.index].length;
        force += l.value * L, moment += l.value * L * (x0 + L / 2);
        break;
      }
      case LoadType::patch:
        force += l.value * (l.to - l.from), moment += l.value * (l.to - l.from) * (x0 + (l.from + l.to) / 2);
        break;
      case LoadType::point: force += l.value, moment += l.value * (x0 + l.at); break;
      case LoadType::couple: moment += l.value; break;
      case LoadType::node_point: force += l.value, moment += l.value * node_x(l.index); break;
      case LoadType::node_couple: moment += l.value; break;
      case LoadType::settlement: break;
    }
  }
  Equilibrium q;
  q.applied = force;
  for (const Reaction& r : sol.reactions) {
    q.reactions += r.force;
    moment += r.moment - r.force * node_x(r.node);
  }
  for (int e = 0; e < n; ++e) {
    const SpanSolution& s = sol.spans[e];
    if (s.foundation == 0) continue;
    const SpanIntegral& i = integrals[e];
    q.foundation += s.foundation * i.w;
    moment -= s.foundation * (i.xw + s.start * i.w);
  }
  q.residual = q.applied - q.reactions - q.foundation;
  q.moment_residual = moment;
  return q;
}

}  // namespace

Section evaluate(const Model&, const Solution& sol, int span, double x, Side side) {
  const SpanSolution& s = sol.spans[span];
  const SpanValues v = span_values(s, terms_of(sol, span), x, side);
  return {s.start + x, v.M, v.V, v.w, v.theta, s.foundation * v.w};
}

Results results_of(const Model& m, std::span<const Load> loads, const Solution& sol) {
  Results r;
  r.node_w = sol.node_w;
  r.node_theta = sol.node_theta;
  r.reactions = sol.reactions;
  const int n = static_cast<int>(sol.spans.size());
  r.spans.resize(n);
  thread_local std::vector<SpanIntegral> integrals;  // kept from call to call: no allocation once warm
  integrals.resize(n);
  for (int e = 0; e < n; ++e) span_result(m, sol, e, integrals[e], r.spans[e]);
  r.at.reserve(m.at.size());
  for (double X : m.at) r.at.push_back(at_section(m, sol, X));
  r.equilibrium = equilibrium(loads, sol, integrals);
  return r;
}

Results solve(const Model& model) {
  check_model(model);
  thread_local Solution solution;  // its room kept from call to call
  solve_for(model, model.loads, solution);
  return results_of(model, model.loads, solution);
}

}  // namespace engine
