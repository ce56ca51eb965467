// The engine against an independent model of the same beams: a fine mesh
// of Hermite cubic elements with the Winkler springs in the consistent
// element stiffness, many elements per span, solved in banded form. Random
// beams of every kind: supports, springs, settlements, each load type and
// foundations under some spans only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------
// The reference: symmetric banded system (half bandwidth 3) over the mesh
// nodes, two freedoms each (w, theta = dw/dx).

struct Banded {
  int n;
  std::vector<double> band;  // band[4 i + j] = K(i, i + j)
  std::vector<double> rhs;
  explicit Banded(int size) : n(size), band(4 * size, 0.0), rhs(size, 0.0) {}
  void add(int i, int j, double v) {
    if (j < i) std::swap(i, j);
    if (j - i <= 3) band[4 * i + j - i] += v;
  }
  double& at(int i, int j) { return band[4 * std::min(i, j) + std::abs(j - i)]; }
  void prescribe(int i, double v) {
    for (int j = std::max(0, i - 3); j <= std::min(n - 1, i + 3); ++j) {
      if (j == i) continue;
      rhs[j] -= at(i, j) * v;
      at(i, j) = 0;
    }
    at(i, i) = 1;
    rhs[i] = v;
  }
  // LDL^T without pivoting (the matrix is positive definite).
  std::vector<double> solve() {
    std::vector<double> L(band), x(rhs);
    for (int i = 0; i < n; ++i) {
      for (int j = 1; j <= 3 && i + j < n; ++j) {
        const double f = L[4 * i + j] / L[4 * i];
        for (int k = j; k <= 3 && i + k < n; ++k) L[4 * (i + j) + k - j] -= f * L[4 * i + k];
        x[i + j] -= f * x[i];
      }
    }
    for (int i = n - 1; i >= 0; --i) {
      double s = x[i];
      for (int j = 1; j <= 3 && i + j < n; ++j) s -= L[4 * i + j] * x[i + j];
      x[i] = s / L[4 * i];
    }
    return x;
  }
};

// Element stiffness with the consistent foundation, on (w1, t1, w2, t2).
void element_matrix(double l, double EI, double k, double K[4][4]) {
  const double e = EI / (l * l * l);
  const double s[4][4] = {{12, 6 * l, -12, 6 * l},
                          {6 * l, 4 * l * l, -6 * l, 2 * l * l},
                          {-12, -6 * l, 12, -6 * l},
                          {6 * l, 2 * l * l, -6 * l, 4 * l * l}};
  const double f = k * l / 420;
  const double m[4][4] = {{156, 22 * l, 54, -13 * l},
                          {22 * l, 4 * l * l, 13 * l, -3 * l * l},
                          {54, 13 * l, 156, -22 * l},
                          {-13 * l, -3 * l * l, -22 * l, 4 * l * l}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) K[i][j] = e * s[i][j] + f * m[i][j];
}

struct MeshElement {
  int span;
  double x0, l, q;  // local abscissa of its left end, length, load intensity over it
  int node;         // its left mesh node
};

struct Reference {
  std::vector<double> x;          // mesh nodes: local abscissa
  std::vector<int> span_of;       // and span (a model node belongs to the span on its right)
  std::vector<int> model_node;    // mesh node of each model node
  std::vector<MeshElement> elements;
  std::vector<double> d;          // solution
  std::vector<double> reaction_force, reaction_moment;  // per model node
};

double intensity(const Model& m, int span, double a, double b) {
  double q = 0;
  for (const Load& l : m.loads) {
    if (l.index != span) continue;
    if (l.type == LoadType::udl) q += l.value;
    if (l.type == LoadType::patch && l.from <= a && b <= l.to) q += l.value;
  }
  return q;
}

Reference solve_reference(const Model& m, const std::vector<std::vector<double>>& samples, double beta_h) {
  Reference r;
  const int spans = static_cast<int>(m.spans.size());
  for (int e = 0; e < spans; ++e) {
    const double L = m.spans[e].length;
    std::vector<double> breaks = samples[e];
    breaks.push_back(0);
    breaks.push_back(L);
    for (const Load& l : m.loads) {
      if (l.index != e) continue;
      if (l.type == LoadType::point || l.type == LoadType::couple) breaks.push_back(l.at);
      if (l.type == LoadType::patch) breaks.push_back(l.from), breaks.push_back(l.to);
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    r.model_node.push_back(static_cast<int>(r.x.size()));
    for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
      const double a = breaks[b], len = breaks[b + 1] - a;
      // Hermite cubics are exact at the nodes without foundation; with one
      // the mesh is fine on the scale of 1 / beta.
      const double k = m.spans[e].foundation, beta = std::pow(k / (4 * m.spans[e].EI), 0.25);
      const int pieces = k > 0 ? std::max(2, static_cast<int>(std::ceil(beta * len / beta_h))) : 1;
      for (int i = 0; i < pieces; ++i) {
        const double x0 = a + len * i / pieces, x1 = i + 1 == pieces ? breaks[b + 1] : a + len * (i + 1) / pieces;
        r.elements.push_back({e, x0, x1 - x0, intensity(m, e, x0, x1), static_cast<int>(r.x.size())});
        r.x.push_back(x0);
        r.span_of.push_back(e);
      }
    }
  }
  r.model_node.push_back(static_cast<int>(r.x.size()));
  r.x.push_back(m.spans.back().length);
  r.span_of.push_back(spans - 1);

  const int nodes = static_cast<int>(r.x.size());
  Banded sys(2 * nodes);
  for (const MeshElement& el : r.elements) {
    double K[4][4];
    element_matrix(el.l, m.spans[el.span].EI, m.spans[el.span].foundation, K);
    for (int i = 0; i < 4; ++i)
      for (int j = i; j < 4; ++j) sys.add(2 * el.node + i, 2 * el.node + j, K[i][j]);
    const double f[4] = {el.q * el.l / 2, el.q * el.l * el.l / 12, el.q * el.l / 2, -el.q * el.l * el.l / 12};
    for (int i = 0; i < 4; ++i) sys.rhs[2 * el.node + i] += f[i];
  }
  auto mesh_node = [&](int span, double x) {
    if (x == m.spans[span].length) return r.model_node[span + 1];  // kept as x = 0 of the next span
    int i = r.model_node[span];
    while (!(r.x[i] == x && r.span_of[i] == span)) ++i;
    return i;
  };
  std::vector<double> settle(spans + 1, 0.0), node_force(spans + 1, 0.0), node_couple(spans + 1, 0.0);
  for (const Load& l : m.loads) {
    switch (l.type) {
      case LoadType::point: sys.rhs[2 * mesh_node(l.index, l.at)] += l.value; break;
      case LoadType::couple: sys.rhs[2 * mesh_node(l.index, l.at) + 1] += l.value; break;
      case LoadType::node_point: node_force[l.index] += l.value; break;
      case LoadType::node_couple: node_couple[l.index] += l.value; break;
      case LoadType::settlement: settle[l.index] += l.value; break;
      default: break;
    }
  }
  for (int k = 0; k <= spans; ++k) {
    const int i = r.model_node[k];
    const Support& s = m.supports[k];
    sys.rhs[2 * i] += node_force[k];
    sys.rhs[2 * i + 1] += node_couple[k];
    if (!s.fix_deflection) sys.add(2 * i, 2 * i, s.spring), sys.rhs[2 * i] += s.spring * settle[k];
    if (!s.fix_rotation) sys.add(2 * i + 1, 2 * i + 1, s.rotational_spring);
  }
  Banded original = sys;
  for (int k = 0; k <= spans; ++k) {
    const int i = r.model_node[k];
    if (m.supports[k].fix_deflection) sys.prescribe(2 * i, settle[k]);
    if (m.supports[k].fix_rotation) sys.prescribe(2 * i + 1, 0);
  }
  r.d = sys.solve();
  // A support takes what the assembled equations leave at its freedom.
  r.reaction_force.assign(spans + 1, 0.0);
  r.reaction_moment.assign(spans + 1, 0.0);
  for (int k = 0; k <= spans; ++k) {
    const int i = r.model_node[k];
    for (int dof = 0; dof < 2; ++dof) {
      const int row = 2 * i + dof;
      double Kd = 0;
      for (int j = std::max(0, row - 3); j <= std::min(2 * nodes - 1, row + 3); ++j) Kd += original.at(row, j) * r.d[j];
      // K d = f + s, s what the support applies: upward force -s, clockwise couple s.
      if (dof == 0) r.reaction_force[k] = original.rhs[row] - Kd;
      else r.reaction_moment[k] = Kd - original.rhs[row];
    }
    const Support& s = m.supports[k];
    if (!s.fix_deflection && s.spring > 0) r.reaction_force[k] = s.spring * (r.d[2 * i] - settle[k]);
    if (!s.fix_rotation && s.rotational_spring > 0) r.reaction_moment[k] = -s.rotational_spring * r.d[2 * i + 1];
  }
  return r;
}

// M and V at mesh node i from the element on its right (or on its left).
void end_forces(const Model& m, const Reference& r, int i, bool from_right, double& M, double& V) {
  int e = 0;
  while (r.elements[e].node != (from_right ? i : i - 1)) ++e;
  const MeshElement& el = r.elements[e];
  double K[4][4];
  element_matrix(el.l, m.spans[el.span].EI, m.spans[el.span].foundation, K);
  const double f[4] = {el.q * el.l / 2, el.q * el.l * el.l / 12, el.q * el.l / 2, -el.q * el.l * el.l / 12};
  double F[4];
  for (int a = 0; a < 4; ++a) {
    F[a] = -f[a];
    for (int b = 0; b < 4; ++b) F[a] += K[a][b] * r.d[2 * el.node + b];
  }
  if (from_right) M = F[1], V = -F[0];
  else M = -F[3], V = F[2];
}

// ---------------------------------------------------------------------------
// Random beams.

Model random_model(std::mt19937& rng) {
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  for (;;) {
    Model m;
    const int spans = 1 + pick(5);
    for (int e = 0; e < spans; ++e) {
      Span s{uniform(1, 6), uniform(1e3, 1e5), 0};
      if (pick(2)) {
        const double beta_L = std::exp(uniform(std::log(0.05), std::log(8.0)));
        const double beta = beta_L / s.length;
        s.foundation = 4 * s.EI * beta * beta * beta * beta;
      }
      m.spans.push_back(s);
    }
    for (int k = 0; k <= spans; ++k) {
      Support s;
      switch (pick(7)) {
        case 0: break;
        case 1: s.fix_deflection = true; break;
        case 2: s.fix_deflection = s.fix_rotation = true; break;
        case 3: s.fix_rotation = true; break;
        case 4: s.spring = uniform(1e2, 1e5); break;
        case 5: s.rotational_spring = uniform(1e2, 1e5); break;
        case 6: s.spring = uniform(1e2, 1e5), s.rotational_spring = uniform(1e2, 1e5); break;
      }
      m.supports.push_back(s);
    }
    const int loads = 1 + pick(8);
    for (int i = 0; i < loads; ++i) {
      const int e = pick(spans);
      const double L = m.spans[e].length;
      Load l;
      l.type = static_cast<LoadType>(pick(7));
      l.index = l.type >= LoadType::node_point ? pick(spans + 1) : e;
      l.value = uniform(-20, 50);
      // Load points at the sections (L i / 16, computed as the engine does) or
      // halfway between, so that the mesh, which has a node at each, needs no
      // element much shorter than the others: the reference's conditioning
      // stays far from the tolerance.
      auto grid = [&] {
        const int i = pick(17);
        return pick(2) ? (i < 16 ? L * i / 16 : L) : L * (2 * pick(16) + 1) / 32;
      };
      if (l.type == LoadType::patch) {
        l.from = grid(), l.to = grid();
        if (l.to < l.from) std::swap(l.from, l.to);
      }
      if (l.type == LoadType::point || l.type == LoadType::couple) l.at = grid();
      if (l.type == LoadType::settlement) {
        const Support& s = m.supports[l.index];
        if (!s.fix_deflection && s.spring == 0) continue;
        l.value = uniform(-0.01, 0.02);
      }
      m.loads.push_back(l);
    }
    m.points_per_span = 16;
    // A beam that only a weak foundation holds (against sinking or turning)
    // is so badly conditioned that the mesh's rounding passes the tolerance.
    int vertical = 0, rotational = 0;
    for (const Support& s : m.supports) {
      vertical += s.fix_deflection || s.spring > 0;
      rotational += s.fix_rotation || s.rotational_spring > 0;
    }
    double beta_L = 0;
    for (const Span& s : m.spans) beta_L = std::max(beta_L, std::pow(s.foundation / (4 * s.EI), 0.25) * s.length);
    if ((vertical == 0 || (vertical == 1 && rotational == 0)) && beta_L < 0.5) continue;
    try {
      check_model(m);
      return m;
    } catch (const ModelError&) {
    }
  }
}

double peak(double current, double v) { return std::max(current, std::fabs(v)); }

// The extremes bound the closed form sampled densely, and the closed form
// takes them where they are said to be (on one side or the other).
void expect_true_extremes(const Model& m, const Results& res, double pM, double pV, double pw) {
  const Solution sol = solve_for(m, m.loads);
  const double slack = 1e-10;
  for (std::size_t e = 0; e < m.spans.size(); ++e) {
    const SpanResult& r = res.spans[e];
    const double L = m.spans[e].length;
    double p_theta = 0;
    for (int i = 0; i <= 400; ++i) {
      const Section s = i < 400 ? evaluate(m, sol, static_cast<int>(e), L * i / 400, Side::right)
                                : evaluate(m, sol, static_cast<int>(e), L, Side::left);
      EXPECT_LE(s.M, r.M_max.value + slack * pM);
      EXPECT_GE(s.M, r.M_min.value - slack * pM);
      EXPECT_LE(s.V, r.V_max.value + slack * pV);
      EXPECT_GE(s.V, r.V_min.value - slack * pV);
      EXPECT_LE(std::fabs(s.w), std::fabs(r.w_max.value) + slack * pw);
      p_theta = peak(p_theta, s.theta);
    }
    const double start = r.points.front().x;
    // Inside the span the largest deflection is where theta vanishes, to
    // rounding: a zero search that stops a step short is off by far more.
    const double w_at = r.w_max.x - start;
    if (w_at > 1e-9 * L && w_at < L - 1e-9 * L) {
      const double theta = evaluate(m, sol, static_cast<int>(e), w_at, Side::right).theta;
      EXPECT_LE(std::fabs(theta), 1e-12 * p_theta) << "theta at w_max, " << r.w_max.x;
    }
    auto taken = [&](const Extreme& x, double Section::*field, double p, const char* what) {
      // Abscissae come back from the beam's left end; a hair either side
      // covers the rounding of taking the span's start off again.
      const double at = x.x - start, hair = 1e-12 * L;
      const double left = evaluate(m, sol, static_cast<int>(e), std::clamp(at - hair, 0.0, L), Side::left).*field;
      const double right = evaluate(m, sol, static_cast<int>(e), std::clamp(at + hair, 0.0, L), Side::right).*field;
      EXPECT_LE(std::min(std::fabs(left - x.value), std::fabs(right - x.value)), 1e-9 * p) << what << " at " << x.x;
    };
    taken(r.M_max, &Section::M, pM, "M_max");
    taken(r.M_min, &Section::M, pM, "M_min");
    taken(r.V_max, &Section::V, pV, "V_max");
    taken(r.V_min, &Section::V, pV, "V_min");
    taken(r.w_max, &Section::w, pw, "w_max");
  }
}

// Every section, reaction and extreme of the engine against the mesh, and
// the engine's own check of equilibrium.
void expect_agreement(const Model& m, double beta_h = 0.05) {
    const Results res = solve(m);
    const int spans = static_cast<int>(m.spans.size());
    // The sections the engine reports, at L i / n in each span.
    std::vector<std::vector<double>> samples(spans);
    for (int e = 0; e < spans; ++e)
      for (int i = 0; i <= m.points_per_span; ++i)
        samples[e].push_back(i < m.points_per_span ? m.spans[e].length * i / m.points_per_span : m.spans[e].length);
    const Reference ref = solve_reference(m, samples, beta_h);

    struct Pair {
      double engine, reference;
    };
    std::vector<Pair> M, V, w, theta, R, C;
    double pM = 0, pV = 0, pw = 0, pt = 0, pR = 0, pC = 0;
    for (int e = 0; e < spans; ++e) {
      for (std::size_t i = 0; i < samples[e].size(); ++i) {
        const Section& s = res.spans[e].points[i];
        const bool last = i + 1 == samples[e].size();
        // The last section is the next model node, which the mesh keeps as x = 0 of the next span.
        int node = last ? ref.model_node[e + 1] : ref.model_node[e];
        while (!last && ref.x[node] != samples[e][i]) ++node;
        double fm, fv;
        end_forces(m, ref, node, !last, fm, fv);
        M.push_back({s.M, fm}), V.push_back({s.V, fv});
        w.push_back({s.w, ref.d[2 * node]}), theta.push_back({s.theta, ref.d[2 * node + 1]});
        pM = peak(pM, fm), pV = peak(pV, fv), pw = peak(pw, ref.d[2 * node]), pt = peak(pt, ref.d[2 * node + 1]);
      }
    }
    for (const Reaction& r : res.reactions) {
      R.push_back({r.force, ref.reaction_force[r.node]});
      C.push_back({r.moment, ref.reaction_moment[r.node]});
      pR = peak(pR, r.force), pC = peak(pC, r.moment);
    }
    // A quantity that stays near 0 over the whole beam is measured against
    // the scale the others give it.
    double length = 0;
    for (const Span& s : m.spans) length += s.length;
    pV = std::max({pV, pM / length, pR});
    pM = std::max({pM, pC});
    pt = std::max(pt, pw / length);
    pw = std::max(pw, pt * length);
    auto agree = [](const std::vector<Pair>& pairs, double p, const char* what) {
      for (std::size_t i = 0; i < pairs.size(); ++i)
        ASSERT_NEAR(pairs[i].engine, pairs[i].reference, 1e-6 * p + 1e-300) << what << " at " << i;
    };
    agree(M, pM, "M");
    agree(V, pV, "V");
    agree(w, pw, "w");
    agree(theta, pt, "theta");
    agree(R, std::max(pR, pV), "reaction force");
    agree(C, std::max(pC, pM), "reaction moment");

    expect_true_extremes(m, res, pM, pV, pw);

    const Equilibrium& q = res.equilibrium;
    double applied = 0;
    for (const Load& l : m.loads) applied += std::fabs(l.type == LoadType::udl ? l.value * m.spans[l.index].length
                                                        : l.type == LoadType::patch ? l.value * (l.to - l.from)
                                                        : l.type == LoadType::point || l.type == LoadType::node_point ? l.value
                                                        : 0);
    const double scale = std::max({applied, pR, pV});
    EXPECT_LE(std::fabs(q.residual), 1e-9 * scale) << "vertical equilibrium";
    EXPECT_LE(std::fabs(q.moment_residual), 1e-9 * std::max(scale * length, pM)) << "moment balance";
}

TEST(FiniteElementReference, RandomBeamsAgreeToAMillionthOfEachPeak) {
  std::mt19937 rng(17);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE("beam " + std::to_string(trial));
    expect_agreement(random_model(rng));
  }
}

// beta L from 1e-3 to 1e3 on each basis and across the change between
// them: every load type on a span between a fixed end and a spring, and a
// second span on the same foundation past a pin.
TEST(FiniteElementReference, EveryBetaLFromAThousandthToAThousand) {
  for (double beta_L : {1e-3, 1e-2, 0.1, 1.0, 1.49, 1.51, 3.0, 10.0, 100.0, 1e3}) {
    SCOPED_TRACE("beta L " + std::to_string(beta_L));
    const double L = 4, EI = 2e4, beta = beta_L / L;
    const double k = 4 * EI * beta * beta * beta * beta;
    Model m;
    m.spans = {{L, EI, k}, {L / 2, EI, k}};
    m.supports = {{true, true}, {true, false}, {false, false, 5e3, 0}};
    m.loads = {{LoadType::udl, 0, 3},
               {LoadType::patch, 0, 10, L / 8, L / 2},
               {LoadType::point, 0, 40, 0, 0, 3 * L / 4},
               {LoadType::couple, 0, 15, 0, 0, L / 4},
               {LoadType::point, 1, 25, 0, 0, L / 4},
               {LoadType::node_point, 2, 5},
               {LoadType::settlement, 1, 0.002}};
    m.points_per_span = 16;
    const Results r = solve(m);
    for (const SpanResult& s : r.spans)
      for (const Section& p : s.points) ASSERT_TRUE(std::isfinite(p.M + p.V + p.w + p.theta + p.soil));
    expect_agreement(m);
  }
}

}  // namespace
}  // namespace engine
