// The displacement method over exact elements: each span's stiffness and
// fixed-end forces from its closed-form solution, the nodes' equations in
// one block-tridiagonal system, then each span's homogeneous coefficients
// from the displacements of its ends.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/block_tridiagonal.h"
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/span_element.h"
#include "engine/wide.h"

namespace engine {
namespace {

// Node loads and settlements, per node.
struct NodeActions {
  std::vector<double> force, couple, settlement;
};

// The span loads as the elements see them, grouped by span and scaled to
// their span's basis; the node loads and settlements summed per node in
// the same pass as the span loads are counted.
void place_loads(std::span<const Load> loads, Solution& out, NodeActions& a) {
  const int n = static_cast<int>(out.spans.size());
  thread_local std::vector<int> count;  // kept from call to call: no allocation once warm
  count.assign(n + 1, 0);
  a.force.assign(n + 1, 0.0);
  a.couple.assign(n + 1, 0.0);
  a.settlement.assign(n + 1, 0.0);
  for (const Load& l : loads) {
    switch (l.type) {
      case LoadType::udl:
      case LoadType::patch: count[l.index] += 2; break;
      case LoadType::point:
      case LoadType::couple: count[l.index] += 1; break;
      case LoadType::node_point: a.force[l.index] += l.value; break;
      case LoadType::node_couple: a.couple[l.index] += l.value; break;
      case LoadType::settlement: a.settlement[l.index] += l.value; break;
    }
  }
  int first = 0;
  for (int i = 0; i < n; ++i) {
    out.spans[i].first_term = first;
    first += count[i];
    count[i] = out.spans[i].first_term;
  }
  out.terms.assign(first, SpanTerm{});
  auto put = [&](int span, SpanTerm t) {
    SpanTerm& placed = out.terms[count[span]++];
    placed = t;
    scale_term(out.spans[span], placed);
    ++out.spans[span].terms;
  };
  for (const Load& l : loads) {
    switch (l.type) {
      case LoadType::udl:
        put(l.index, {SpanTerm::step, 0, l.value});
        put(l.index, {SpanTerm::step, out.spans[l.index].length, -l.value});
        break;
      case LoadType::patch:
        put(l.index, {SpanTerm::step, l.from, l.value});
        put(l.index, {SpanTerm::step, l.to, -l.value});
        break;
      case LoadType::point: put(l.index, {SpanTerm::force, l.at, l.value}); break;
      case LoadType::couple: put(l.index, {SpanTerm::couple, l.at, l.value}); break;
      default: break;
    }
  }
}

// Every entry of the system is written here, so its storage is kept from
// one solution to the next without being cleared.
template <class T>
void assemble(const std::vector<ElementOf<T>>& elements, BlockSystemOf<T>& sys) {
  const std::size_t n = elements.size();
  sys.resize(static_cast<int>(n) + 1);
  for (int r = 0; r < 2; ++r) {
    for (int j = 0; j < 2; ++j) sys.diagonal[0][2 * r + j] = elements[0].K[r][j];
    sys.rhs[0][r] = T(0) - elements[0].fixed[r];
  }
  for (std::size_t e = 0; e < n; ++e) {
    const ElementOf<T>& el = elements[e];
    BlockOf<T>& left = sys.diagonal[e];
    BlockOf<T>& right = sys.diagonal[e + 1];
    for (int r = 0; r < 2; ++r)
      for (int j = 0; j < 2; ++j) {
        if (e > 0) left[2 * r + j] += el.K[r][j];
        right[2 * r + j] = el.K[r + 2][j + 2];
        sys.upper[e][2 * r + j] = el.K[r][j + 2];
      }
    for (int r = 0; r < 2; ++r) {
      if (e > 0) sys.rhs[e][r] -= el.fixed[r];
      sys.rhs[e + 1][r] = T(0) - el.fixed[r + 2];
    }
  }
}

// Freedom `dof` of node k takes the value v: its equation becomes x = v
// and the other equations take its part to their right-hand sides.
template <class T>
void prescribe(BlockSystemOf<T>& sys, int k, int dof, T v) {
  const int n = static_cast<int>(sys.diagonal.size());
  BlockOf<T>& d = sys.diagonal[k];
  const int other = 1 - dof;
  sys.rhs[k][other] -= d[2 * other + dof] * v;
  d[2 * other + dof] = d[2 * dof + other] = 0;
  d[3 * dof] = 1;
  sys.rhs[k][dof] = v;
  if (k > 0) {
    BlockOf<T>& u = sys.upper[k - 1];  // rows: node k - 1, columns: node k
    for (int r = 0; r < 2; ++r) sys.rhs[k - 1][r] -= u[2 * r + dof] * v, u[2 * r + dof] = 0;
  }
  if (k + 1 < n) {
    BlockOf<T>& u = sys.upper[k];  // rows: node k, columns: node k + 1
    for (int j = 0; j < 2; ++j) sys.rhs[k + 1][j] -= u[2 * dof + j] * v, u[2 * dof + j] = 0;
  }
}

template <class T>
void add_supports(const Model& m, const NodeActions& a, BlockSystemOf<T>& sys) {
  const int nodes = static_cast<int>(m.supports.size());
  for (int k = 0; k < nodes; ++k) {
    const Support& s = m.supports[k];
    sys.rhs[k][0] += a.force[k];
    sys.rhs[k][1] += a.couple[k];
    if (!s.fix_deflection) {
      sys.diagonal[k][0] += s.spring;
      sys.rhs[k][0] += s.spring * a.settlement[k];  // the spring's base moves down
    }
    if (!s.fix_rotation) sys.diagonal[k][3] += s.rotational_spring;
  }
  for (int k = 0; k < nodes; ++k) {
    if (m.supports[k].fix_deflection) prescribe<T>(sys, k, 0, a.settlement[k]);
    if (m.supports[k].fix_rotation) prescribe<T>(sys, k, 1, 0);
  }
}

// Upward force and clockwise couple of each support, from the end forces
// of the spans beside it (or the springs' own stretch), at the nodes'
// displacements `d`.
template <class T>
void find_reactions(const Model& m, const NodeActions& a, const std::vector<ElementOf<T>>& elements,
                    const std::vector<PairOf<T>>& d, Solution& out) {
  const int nodes = static_cast<int>(m.supports.size());
  thread_local std::vector<T> force, couple;
  force.assign(nodes, T(0));
  couple.assign(nodes, T(0));
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const T ends[4] = {d[e][0], d[e][1], d[e + 1][0], d[e + 1][1]};
    // f = fixed + K ends, each f[r] summed over j in order; K is symmetric
    // to the bit, so its rows serve as its columns.
    const ElementOf<T>& el = elements[e];
    T f[4] = {el.fixed[0], el.fixed[1], el.fixed[2], el.fixed[3]};
    for (int j = 0; j < 4; ++j)
      for (int r = 0; r < 4; ++r) f[r] += el.K[j][r] * ends[j];
    force[e] += f[0], couple[e] += f[1];
    force[e + 1] += f[2], couple[e + 1] += f[3];
    double* left = out.spans[e].left;
    left[0] = static_cast<double>(ends[0]), left[1] = static_cast<double>(ends[1]);
    left[2] = static_cast<double>(f[1]), left[3] = static_cast<double>(-f[0]);
  }
  out.reactions.clear();
  out.reactions.reserve(nodes);
  for (int k = 0; k < nodes; ++k) {
    const Support& s = m.supports[k];
    if (!s.fix_deflection && !s.fix_rotation && s.spring == 0 && s.rotational_spring == 0) continue;
    T force_k, moment_k;
    if (s.fix_deflection) force_k = a.force[k] - force[k];
    else force_k = s.spring * (d[k][0] - a.settlement[k]);
    if (s.fix_rotation) moment_k = couple[k] - a.couple[k];
    else moment_k = -s.rotational_spring * d[k][1];
    out.reactions.push_back({k, static_cast<double>(force_k), static_cast<double>(moment_k)});
  }
}

// The smallest part of its assembled stiffness that may hold a node, in
// each type. In double a node held by less loses more than some 1e-12 of
// what holds it to rounding, and the beam is solved again in the wide
// type. There the results of a node held by 1e-23 keep only some 1e-9
// (measured on free beams on a foundation, against a solution of their
// own): below 1e-22 nothing holds the node that this arithmetic can tell
// from rounding, and the beam is a mechanism.
template <class T>
constexpr T margin = 1e-4;
template <>
constexpr Wide margin<Wide> = 1e-22;

// The nodes' displacements, the spans' coefficients and the reactions in
// type T; the first node that nothing holds by the margin of T, or -1.
template <class T>
int solve_in(const Model& model, const NodeActions& actions, Solution& out) {
  // Working storage kept from call to call, so that a stream of solutions
  // allocates only what it returns.
  thread_local std::vector<ElementOf<T>> elements;
  thread_local BlockSystemOf<T> sys;
  const int n = static_cast<int>(out.spans.size());
  elements.resize(n);
  for (int e = 0; e < n; ++e) build_element<T>(out.spans[e], out.terms.data() + out.spans[e].first_term, elements[e]);
  assemble(elements, sys);
  add_supports(model, actions, sys);
  const int stuck = solve_in_place(sys, margin<T>);
  if (stuck >= 0) return stuck;

  out.node_w.resize(n + 1);
  out.node_theta.resize(n + 1);
  for (int k = 0; k <= n; ++k)
    out.node_w[k] = static_cast<double>(sys.rhs[k][0]), out.node_theta[k] = static_cast<double>(sys.rhs[k][1]);
  for (int e = 0; e < n; ++e) {
    const ElementOf<T>& el = elements[e];
    const T d[4] = {sys.rhs[e][0], sys.rhs[e][1], sys.rhs[e + 1][0], sys.rhs[e + 1][1]};
    // Each c[r] summed over j in order, the four of them at once.
    T c[4] = {el.load_coefficients[0], el.load_coefficients[1], el.load_coefficients[2], el.load_coefficients[3]};
    for (int j = 0; j < 4; ++j) {
      const T x = d[j] - el.load_ends[j];
      for (int r = 0; r < 4; ++r) c[r] += el.to_coefficients[r][j] * x;
    }
    for (int r = 0; r < 4; ++r) out.spans[e].c[r] = static_cast<double>(c[r]);
  }
  find_reactions(model, actions, elements, sys.rhs, out);
  return -1;
}

}  // namespace

void solve_for(const Model& model, std::span<const Load> loads, Solution& out) {
  const int n = static_cast<int>(model.spans.size());
  out.spans.assign(n, SpanSolution{});
  double start = 0;
  for (int e = 0; e < n; ++e) {
    set_span_solution(model.spans[e], out.spans[e]);
    out.spans[e].start = start;
    start += model.spans[e].length;
  }
  thread_local NodeActions actions;
  place_loads(loads, out, actions);
  if (solve_in<double>(model, actions, out) < 0) return;
  const int stuck = solve_in<Wide>(model, actions, out);
  if (stuck >= 0)
    throw ModelError("/supports", "the beam is a mechanism: nothing stiff enough holds node " +
                                      std::to_string(stuck + 1));
}

Solution solve_for(const Model& model, std::span<const Load> loads) {
  Solution out;
  solve_for(model, loads, out);
  return out;
}

}  // namespace engine
