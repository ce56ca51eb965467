// The displacement method over exact elements: each span's stiffness and
// fixed-end forces from its closed-form solution, the nodes' equations in
// one block-tridiagonal system, then each span's homogeneous coefficients
// from the displacements of its ends.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/block_tridiagonal.h"
#include "engine/engine.h"
#include "engine/span_element.h"

namespace engine {
namespace {

using Matrix4 = double[4][4];

// What the solution needs of a span beyond its SpanSolution.
struct Element {
  Matrix4 to_coefficients;  // end displacements -> homogeneous coefficients
  Matrix4 K;                // end displacements -> end forces
  double load_ends[4];      // end displacements of the loads' part
  double fixed[4];          // end forces with the ends held
};

// End displacements (w, theta at 0; w, theta at L) and end forces (the
// forces the nodes apply to the span, downward and clockwise positive).
void ends(const SpanValues& left, const SpanValues& right, double d[4], double f[4]) {
  d[0] = left.w, d[1] = left.theta, d[2] = right.w, d[3] = right.theta;
  f[0] = -left.V, f[1] = left.M, f[2] = right.V, f[3] = -right.M;
}

// row -= f * pivot, element by element (rows of 4 that do not overlap,
// which lets the compiler take two elements at a time).
void subtract_row(double* __restrict row, const double* __restrict pivot, double f) {
  for (int j = 0; j < 4; ++j) row[j] -= f * pivot[j];
}

// Gauss-Jordan elimination with partial pivoting; the matrix is well
// conditioned in either basis once its rotation rows are scaled.
void invert(Matrix4 a, Matrix4 inverse) {
  std::fill(&inverse[0][0], &inverse[0][0] + 16, 0.0);
  for (int i = 0; i < 4; ++i) inverse[i][i] = 1;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (pivot != col) {
      std::swap(a[col], a[pivot]);
      std::swap(inverse[col], inverse[pivot]);
    }
    const double p = 1 / a[col][col];
    for (int j = 0; j < 4; ++j) a[col][j] *= p, inverse[col][j] *= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      if (f == 0) continue;
      subtract_row(a[r], a[col], f);
      subtract_row(inverse[r], inverse[col], f);
    }
  }
}

void build_element(const SpanSolution& s, const SpanTerm* terms, Element& e) {
  Matrix4 H, G;
  SpanValues left[4], right[4];
  basis_ends(s, left, right);
  for (int j = 0; j < 4; ++j) {
    double d[4], f[4];
    ends(left[j], right[j], d, f);
    for (int r = 0; r < 4; ++r) H[r][j] = d[r], G[r][j] = f[r];
  }
  // Rotations times the basis's length make every entry of H a pure number.
  const double l = s.decaying ? 1 / s.beta : s.length;
  for (int j = 0; j < 4; ++j) H[1][j] *= l, H[3][j] *= l;
  Matrix4 inverse;
  invert(H, inverse);
  for (int r = 0; r < 4; ++r) {
    inverse[r][1] *= l, inverse[r][3] *= l;
    for (int j = 0; j < 4; ++j) e.to_coefficients[r][j] = inverse[r][j];
  }
  // K = G H^-1, each entry summed over i in order, a row at a time.
  for (int r = 0; r < 4; ++r) {
    double row[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) row[j] += G[r][i] * inverse[i][j];
    for (int j = 0; j < 4; ++j) e.K[r][j] = row[j];
  }
  for (int r = 0; r < 4; ++r)
    for (int j = r + 1; j < 4; ++j) e.K[r][j] = e.K[j][r] = (e.K[r][j] + e.K[j][r]) / 2;
  double load_forces[4];
  ends(load_values(s, terms, 0, Side::left), load_values(s, terms, s.length, Side::right), e.load_ends,
       load_forces);
  for (int r = 0; r < 4; ++r) {
    double sum = load_forces[r];
    for (int j = 0; j < 4; ++j) sum -= e.K[r][j] * e.load_ends[j];
    e.fixed[r] = sum;
  }
}

// The span loads as the elements see them, grouped by span.
void place_terms(std::span<const Load> loads, Solution& out) {
  const int n = static_cast<int>(out.spans.size());
  thread_local std::vector<int> count;  // kept from call to call: no allocation once warm
  count.assign(n + 1, 0);
  for (const Load& l : loads) {
    switch (l.type) {
      case LoadType::udl:
      case LoadType::patch: count[l.index] += 2; break;
      case LoadType::point:
      case LoadType::couple: count[l.index] += 1; break;
      default: break;
    }
  }
  int first = 0;
  for (int i = 0; i < n; ++i) {
    out.spans[i].first_term = first;
    first += count[i];
    count[i] = out.spans[i].first_term;
  }
  out.terms.resize(first);
  auto put = [&](int span, SpanTerm t) {
    out.terms[count[span]++] = t;
    ++out.spans[span].terms;
  };
  for (const Load& l : loads) {
    const double L = out.spans[l.index < n ? l.index : 0].length;
    switch (l.type) {
      case LoadType::udl:
        put(l.index, {SpanTerm::step, 0, l.value});
        put(l.index, {SpanTerm::step, L, -l.value});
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

// Node loads and settlements, per node.
struct NodeActions {
  std::vector<double> force, couple, settlement;
};

void node_actions(std::span<const Load> loads, int nodes, NodeActions& a) {
  a.force.assign(nodes, 0.0);
  a.couple.assign(nodes, 0.0);
  a.settlement.assign(nodes, 0.0);
  for (const Load& l : loads) {
    if (l.type == LoadType::node_point) a.force[l.index] += l.value;
    if (l.type == LoadType::node_couple) a.couple[l.index] += l.value;
    if (l.type == LoadType::settlement) a.settlement[l.index] += l.value;
  }
}

void assemble(const std::vector<Element>& elements, BlockSystem& sys) {
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const Element& el = elements[e];
    Block& left = sys.diagonal[e];
    Block& right = sys.diagonal[e + 1];
    for (int r = 0; r < 2; ++r)
      for (int j = 0; j < 2; ++j) {
        left[2 * r + j] += el.K[r][j];
        right[2 * r + j] += el.K[r + 2][j + 2];
        sys.upper[e][2 * r + j] = el.K[r][j + 2];
      }
    for (int r = 0; r < 2; ++r) {
      sys.rhs[e][r] -= el.fixed[r];
      sys.rhs[e + 1][r] -= el.fixed[r + 2];
    }
  }
}

// Freedom `dof` of node k takes the value v: its equation becomes x = v
// and the other equations take its part to their right-hand sides.
void prescribe(BlockSystem& sys, int k, int dof, double v) {
  const int n = static_cast<int>(sys.diagonal.size());
  Block& d = sys.diagonal[k];
  const int other = 1 - dof;
  sys.rhs[k][other] -= d[2 * other + dof] * v;
  d[2 * other + dof] = d[2 * dof + other] = 0;
  d[3 * dof] = 1;
  sys.rhs[k][dof] = v;
  if (k > 0) {
    Block& u = sys.upper[k - 1];  // rows: node k - 1, columns: node k
    for (int r = 0; r < 2; ++r) sys.rhs[k - 1][r] -= u[2 * r + dof] * v, u[2 * r + dof] = 0;
  }
  if (k + 1 < n) {
    Block& u = sys.upper[k];  // rows: node k, columns: node k + 1
    for (int j = 0; j < 2; ++j) sys.rhs[k + 1][j] -= u[2 * dof + j] * v, u[2 * dof + j] = 0;
  }
}

void add_supports(const Model& m, const NodeActions& a, BlockSystem& sys) {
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
    if (m.supports[k].fix_deflection) prescribe(sys, k, 0, a.settlement[k]);
    if (m.supports[k].fix_rotation) prescribe(sys, k, 1, 0);
  }
}

// Upward force and clockwise couple of each support, from the end forces
// of the spans beside it (or the springs' own stretch).
void find_reactions(const Model& m, const NodeActions& a, const std::vector<Element>& elements, Solution& out) {
  const int nodes = static_cast<int>(m.supports.size());
  thread_local std::vector<double> force, couple;
  force.assign(nodes, 0.0);
  couple.assign(nodes, 0.0);
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const double d[4] = {out.node_w[e], out.node_theta[e], out.node_w[e + 1], out.node_theta[e + 1]};
    double f[4];
    for (int r = 0; r < 4; ++r) {
      f[r] = elements[e].fixed[r];
      for (int j = 0; j < 4; ++j) f[r] += elements[e].K[r][j] * d[j];
    }
    force[e] += f[0], couple[e] += f[1];
    force[e + 1] += f[2], couple[e + 1] += f[3];
  }
  out.reactions.clear();
  out.reactions.reserve(nodes);
  for (int k = 0; k < nodes; ++k) {
    const Support& s = m.supports[k];
    if (!s.fix_deflection && !s.fix_rotation && s.spring == 0 && s.rotational_spring == 0) continue;
    Reaction r{k, 0, 0};
    if (s.fix_deflection) r.force = a.force[k] - force[k];
    else r.force = s.spring * (out.node_w[k] - a.settlement[k]);
    if (s.fix_rotation) r.moment = couple[k] - a.couple[k];
    else r.moment = -s.rotational_spring * out.node_theta[k];
    out.reactions.push_back(r);
  }
}

}  // namespace

Solution solve_for(const Model& model, std::span<const Load> loads) {
  const int n = static_cast<int>(model.spans.size());
  Solution out;
  out.spans.reserve(n);
  double start = 0;
  for (const Span& s : model.spans) {
    out.spans.push_back(span_solution(s));
    out.spans.back().start = start;
    start += s.length;
  }
  place_terms(loads, out);

  // Working storage kept from call to call, so that a stream of solutions
  // allocates only what it returns.
  thread_local std::vector<Element> elements;
  thread_local NodeActions actions;
  thread_local BlockSystem sys;
  elements.resize(n);
  for (int e = 0; e < n; ++e) {
    SpanTerm* terms = out.terms.data() + out.spans[e].first_term;
    scale_terms(out.spans[e], terms);
    build_element(out.spans[e], terms, elements[e]);
  }

  node_actions(loads, n + 1, actions);
  sys.reset(n + 1);
  assemble(elements, sys);
  add_supports(model, actions, sys);
  const int stuck = solve_in_place(sys);
  if (stuck >= 0)
    throw ModelError("/supports", "the beam is a mechanism: nothing stiff enough holds node " +
                                      std::to_string(stuck + 1));

  out.node_w.resize(n + 1);
  out.node_theta.resize(n + 1);
  for (int k = 0; k <= n; ++k) out.node_w[k] = sys.rhs[k][0], out.node_theta[k] = sys.rhs[k][1];
  for (int e = 0; e < n; ++e) {
    const double d[4] = {out.node_w[e], out.node_theta[e], out.node_w[e + 1], out.node_theta[e + 1]};
    for (int r = 0; r < 4; ++r) {
      double c = 0;
      for (int j = 0; j < 4; ++j) c += elements[e].to_coefficients[r][j] * (d[j] - elements[e].load_ends[j]);
      out.spans[e].c[r] = c;
    }
  }
  find_reactions(model, actions, elements, out);
  return out;
}

}  // namespace engine
