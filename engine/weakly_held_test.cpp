// Beams that only a weak stiffness holds against moving as a rigid body: a
// short stiff beam free on a soft foundation (beta L from 1e-3 to 1), the
// same beam cut into many spans, a stiff short span beside a soft spring.
// The engine's every result against an independent solution in quadruple
// precision, to 1e-9 of each quantity's peak.
//
// The reference walks the beam from its left end with the state (w, theta,
// M, V) as an affine function of the unknowns (the left end's w and theta,
// each pin's reaction), through each piece by Hetenyi's closed forms in
// cosh, cos, sinh and sin of libquadmath, and solves the few conditions
// (the far end free, w = 0 at each pin) by elimination.

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/influence.h"

namespace engine {
namespace {

using Q = __float128;

// ---------------------------------------------------------------------------
// The reference.

// Where something acts on the beam or the beam changes: the beam's ends,
// its nodes and its loads' points.
struct Station {
  Q x = 0;
  Q force = 0, couple = 0;  // applied, downward and clockwise
  Q spring = 0;
  bool pin = false;
};

// The beam from one station to the next.
struct Piece {
  Q EI = 0, k = 0, q = 0;
};

constexpr int most = 6;  // unknowns: w and theta at the left end, up to four pins
using Affine = std::array<Q, most + 1>;  // coefficients of the unknowns, then the constant
using State = std::array<Affine, 4>;     // w, theta, M, V

// The functions K_j of a piece for j from -3 to 4, K_j^(i)(0) = [i == j] for
// j from 0 to 3, K_j' = K_(j-1), K_(-m) = -4 beta^4 K_(4-m).
struct Functions {
  Q k[8];
  Q operator()(int j) const { return k[j + 3]; }
};

Functions functions(const Piece& p, Q u) {
  Functions f{};
  if (p.k == 0) {
    Q power = 1;
    for (int j = 0; j <= 4; ++j) f.k[j + 3] = power, power = power * u / (j + 1);
    return f;
  }
  const Q beta = sqrtq(sqrtq(p.k / (4 * p.EI))), b4 = 4 * beta * beta * beta * beta;
  const Q t = beta * u, ch = coshq(t), sh = sinhq(t), c = cosq(t), s = sinq(t);
  f.k[3] = ch * c;
  f.k[4] = (ch * s + sh * c) / (2 * beta);
  f.k[5] = sh * s / (2 * beta * beta);
  f.k[6] = (ch * s - sh * c) / (4 * beta * beta * beta);
  // 1 - cosh t cos t as 2 (cosh h sin h - sinh h cos h)(cosh h sin h + sinh h cos h), h = t / 2,
  // which keeps its digits for small t.
  const Q h = t / 2, a = coshq(h) * sinq(h), b = sinhq(h) * cosq(h);
  f.k[7] = 2 * (a - b) * (a + b) / b4;
  for (int m = 1; m <= 3; ++m) f.k[3 - m] = -b4 * f.k[7 - m];
  return f;
}

// The state at u into the piece from the state at its start.
State across(const Piece& p, Q u, const State& s) {
  const Functions f = functions(p, u);
  State out{};
  for (int c = 0; c <= most; ++c) {
    const Q d[4] = {s[0][c], s[1][c], -s[2][c] / p.EI, -s[3][c] / p.EI};
    Q derivative[4];
    for (int i = 0; i < 4; ++i) {
      derivative[i] = c == most ? p.q / p.EI * f(4 - i) : 0;
      for (int j = 0; j < 4; ++j) derivative[i] += d[j] * f(j - i);
    }
    out[0][c] = derivative[0], out[1][c] = derivative[1];
    out[2][c] = -p.EI * derivative[2], out[3][c] = -p.EI * derivative[3];
  }
  return out;
}

struct Values {
  double w, theta, M, V;
};

class Reference {
 public:
  Reference(std::vector<Station> stations, std::vector<Piece> pieces)
      : stations_(std::move(stations)), pieces_(std::move(pieces)) {
    State s{};
    s[0][0] = 1, s[1][1] = 1;
    int unknown = 2;
    std::vector<Affine> conditions;
    for (std::size_t i = 0; i < stations_.size(); ++i) {
      const Station& st = stations_[i];
      for (int c = 0; c <= most; ++c) {
        s[3][c] += st.spring * s[0][c];
        s[2][c] += c == most ? st.couple : 0;
      }
      s[3][most] -= st.force;
      if (st.pin) {
        conditions.push_back(s[0]);
        s[3][unknown++] += 1;  // the pin's reaction, upward
      }
      if (i + 1 == stations_.size()) break;
      starts_.push_back(s);
      s = across(pieces_[i], stations_[i + 1].x - st.x, s);
    }
    conditions.push_back(s[2]), conditions.push_back(s[3]);  // the right end free
    solve(conditions, unknown);
  }

  // At x from the left end, before (left) or after (right) the station there.
  Values at(double X, Side side) const {
    const Q x = X;
    std::size_t p = 0;
    while (p + 1 < pieces_.size() && (side == Side::right ? stations_[p + 1].x <= x : stations_[p + 1].x < x)) ++p;
    const State s = across(pieces_[p], x - stations_[p].x, starts_[p]);
    Q v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = s[i][most];
      for (int c = 0; c < most; ++c) v[i] += s[i][c] * z_[c];
    }
    return {double(v[0]), double(v[1]), double(v[2]), double(v[3])};
  }

  // The pins' reactions in order (upward).
  std::vector<double> pin_reactions() const {
    std::vector<double> r;
    for (int c = 2; c < most; ++c) r.push_back(double(z_[c]));
    return r;
  }

 private:
  // Gaussian elimination with partial pivoting on the conditions, rows of
  // unknowns' coefficients with the constant last: sum a z + constant = 0.
  void solve(std::vector<Affine> rows, int n) {
    for (int col = 0; col < n; ++col) {
      int pivot = col;
      for (int r = col + 1; r < n; ++r)
        if (fabsq(rows[r][col]) > fabsq(rows[pivot][col])) pivot = r;
      std::swap(rows[col], rows[pivot]);
      for (int r = col + 1; r < n; ++r) {
        const Q f = rows[r][col] / rows[col][col];
        for (int c = col; c <= most; ++c) rows[r][c] -= f * rows[col][c];
      }
    }
    z_.fill(0);
    for (int r = n - 1; r >= 0; --r) {
      Q sum = -rows[r][most];
      for (int c = r + 1; c < n; ++c) sum -= rows[r][c] * z_[c];
      z_[r] = sum / rows[r][r];
    }
  }

  std::vector<Station> stations_;
  std::vector<Piece> pieces_;
  std::vector<State> starts_;
  std::array<Q, most> z_{};
};

// ---------------------------------------------------------------------------
// One beam as both the engine's model and the reference's stations.

enum class Hold { free, pin, spring };
struct Node {
  Hold hold = Hold::free;
  double spring = 0;
};
struct BeamLoad {
  LoadType type;  // udl over the whole beam, patch from..to, point or couple at `at`
  double value, from = 0, to = 0, at = 0;
};
struct Beam {
  std::vector<Span> spans;
  std::vector<Node> nodes;
  std::vector<BeamLoad> loads;  // in beam abscissae, never at a node
};

std::vector<double> node_x(const Beam& b) {
  std::vector<double> x{0};
  for (const Span& s : b.spans) x.push_back(x.back() + s.length);
  return x;
}

Model model_of(const Beam& b, int points) {
  Model m;
  m.spans = b.spans;
  for (const Node& n : b.nodes) m.supports.push_back({n.hold == Hold::pin, false, n.spring, 0});
  m.points_per_span = points;
  const std::vector<double> x = node_x(b);
  const int n = static_cast<int>(b.spans.size());
  for (const BeamLoad& l : b.loads) {
    for (int i = 0; i < n; ++i) {
      if (l.type == LoadType::udl) {
        m.loads.push_back({LoadType::udl, i, l.value});
      } else if (l.type == LoadType::patch) {
        const double from = std::max(l.from, x[i]), to = std::min(l.to, x[i + 1]);
        if (from < to) m.loads.push_back({LoadType::patch, i, l.value, from - x[i], to - x[i], 0});
      } else if (x[i] < l.at && l.at < x[i + 1]) {
        m.loads.push_back({l.type, i, l.value, 0, 0, l.at - x[i]});
      }
    }
  }
  return m;
}

Reference reference_of(const Beam& b) {
  const std::vector<double> x = node_x(b);
  std::vector<Station> st;
  for (std::size_t k = 0; k < x.size(); ++k)
    st.push_back({x[k], 0, 0, b.nodes[k].spring, b.nodes[k].hold == Hold::pin});
  for (const BeamLoad& l : b.loads) {
    for (double at : {l.from, l.to, l.at}) {
      if (l.type == LoadType::udl || (l.type != LoadType::patch && at != l.at)) continue;
      Station s{at};
      if (l.type == LoadType::point) s.force = l.value;
      if (l.type == LoadType::couple) s.couple = l.value;
      st.push_back(s);
    }
  }
  std::sort(st.begin(), st.end(), [](const Station& a, const Station& c) { return a.x < c.x; });
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i + 1 < st.size(); ++i) {
    const Q middle = (st[i].x + st[i + 1].x) / 2;
    std::size_t e = 0;
    while (e + 1 < b.spans.size() && x[e + 1] < middle) ++e;
    Piece p{b.spans[e].EI, b.spans[e].foundation, 0};
    for (const BeamLoad& l : b.loads)
      if (l.type == LoadType::udl || (l.type == LoadType::patch && l.from < middle && middle < l.to)) p.q += l.value;
    pieces.push_back(p);
  }
  return Reference(st, pieces);
}

// ---------------------------------------------------------------------------
// The comparison.

constexpr double tolerance = 1e-9;

struct Peaks {
  double w = 0, theta = 0, M = 0, V = 0;
};

Peaks peaks_of(const Reference& ref, const std::vector<double>& x) {
  Peaks p;
  for (std::size_t e = 0; e + 1 < x.size(); ++e)
    for (int i = 0; i <= 16; ++i)
      for (Side side : {Side::left, Side::right}) {
        const Values v = ref.at(x[e] + (x[e + 1] - x[e]) * i / 16, side);
        p.w = std::max(p.w, std::fabs(v.w)), p.theta = std::max(p.theta, std::fabs(v.theta));
        p.M = std::max(p.M, std::fabs(v.M)), p.V = std::max(p.V, std::fabs(v.V));
      }
  return p;
}

// An extreme found by the engine: the reference's value where it was found
// (on either side, for a jump there), and no sample beyond it.
void expect_extreme(const Reference& ref, Extreme e, double a, double b, double Values::*q, int sense, double peak,
                    const char* what) {
  const double d = 1e-12 * (b - a), left = ref.at(e.x - d, Side::left).*q, right = ref.at(e.x + d, Side::right).*q;
  EXPECT_NEAR(e.value, std::fabs(left - e.value) < std::fabs(right - e.value) ? left : right, tolerance * peak)
      << what << " at " << e.x;
  for (int i = 0; i <= 40; ++i) {
    const double v = ref.at(a + (b - a) * i / 40, i == 40 ? Side::left : Side::right).*q;
    const double beyond = sense == 0 ? std::fabs(v) - std::fabs(e.value) : sense * (v - e.value);
    EXPECT_LE(beyond, tolerance * peak) << what << " passed at " << a + (b - a) * i / 40;
  }
}

void expect_agree(const Beam& beam) {
  const Model m = model_of(beam, 8);
  const Results r = solve(m);
  const Reference ref = reference_of(beam);
  const std::vector<double> x = node_x(beam);
  const Peaks peak = peaks_of(ref, x);
  for (std::size_t e = 0; e < beam.spans.size(); ++e) {
    const SpanResult& s = r.spans[e];
    for (const Section& p : s.points) {
      const Values v = ref.at(p.x, p.x == x[e + 1] ? Side::left : Side::right);
      EXPECT_NEAR(p.w, v.w, tolerance * peak.w) << "w at " << p.x;
      EXPECT_NEAR(p.theta, v.theta, tolerance * peak.theta) << "theta at " << p.x;
      EXPECT_NEAR(p.M, v.M, tolerance * peak.M) << "M at " << p.x;
      EXPECT_NEAR(p.V, v.V, tolerance * peak.V) << "V at " << p.x;
    }
    EXPECT_NEAR(s.M_left, ref.at(x[e], Side::right).M, tolerance * peak.M);
    EXPECT_NEAR(s.V_right, ref.at(x[e + 1], Side::left).V, tolerance * peak.V);
    expect_extreme(ref, s.M_max, x[e], x[e + 1], &Values::M, 1, peak.M, "M max");
    expect_extreme(ref, s.M_min, x[e], x[e + 1], &Values::M, -1, peak.M, "M min");
    expect_extreme(ref, s.V_max, x[e], x[e + 1], &Values::V, 1, peak.V, "V max");
    expect_extreme(ref, s.V_min, x[e], x[e + 1], &Values::V, -1, peak.V, "V min");
    expect_extreme(ref, s.w_max, x[e], x[e + 1], &Values::w, 0, peak.w, "w max");
  }
  // Reactions: the pins' from the reference, the springs' from its deflection.
  const std::vector<double> pins = ref.pin_reactions();
  std::vector<double> want;
  std::size_t pin = 0;
  for (std::size_t k = 0; k < beam.nodes.size(); ++k) {
    if (beam.nodes[k].hold == Hold::pin) want.push_back(pins[pin++]);
    if (beam.nodes[k].hold == Hold::spring) want.push_back(beam.nodes[k].spring * ref.at(x[k], Side::right).w);
  }
  ASSERT_EQ(r.reactions.size(), want.size());
  double largest = 0;
  for (double f : want) largest = std::max(largest, std::fabs(f));
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(r.reactions[i].force, want[i], tolerance * largest);
  double load = 0;
  for (const BeamLoad& l : beam.loads)
    load += std::fabs(l.value) * (l.type == LoadType::udl ? x.back() : l.type == LoadType::patch ? l.to - l.from : 1);
  EXPECT_LE(std::fabs(r.equilibrium.residual), tolerance * load);
  EXPECT_LE(std::fabs(r.equilibrium.moment_residual), tolerance * load * x.back());
}

// A free beam of length 2 on a foundation with beta times its length
// `beta_L`, cut into `spans` equal spans.
Beam free_beam(double beta_L, int spans, std::vector<BeamLoad> loads) {
  const double L = 2, EI = 3e4, beta = beta_L / L;
  Beam b;
  b.spans.assign(spans, Span{L / spans, EI, 4 * EI * beta * beta * beta * beta});
  b.nodes.assign(spans + 1, Node{});
  b.loads = std::move(loads);
  return b;
}

const BeamLoad point{LoadType::point, 10, 0, 0, 0.6274}, couple{LoadType::couple, 7, 0, 0, 1.2842},
    udl{LoadType::udl, 3}, patch{LoadType::patch, 5, 0.2468, 1.0864};

TEST(WeaklyHeld, AFreeBeamOnASoftFoundationAgreesWithTheClosedForm) {
  const std::vector<std::vector<BeamLoad>> load_sets = {{point}, {couple}, {udl, patch}, {point, couple, udl, patch}};
  for (double beta_L : {1e-3, 1e-2, 0.1, 1.0})
    for (int spans : {1, 3, 16})
      for (std::size_t set = 0; set < load_sets.size(); ++set) {
        SCOPED_TRACE(testing::Message() << "beta L " << beta_L << ", " << spans << " spans, loads " << set);
        expect_agree(free_beam(beta_L, spans, load_sets[set]));
      }
}

// Sixteen spans each of beta L = 1e-3.
TEST(WeaklyHeld, ManyShortSpansEachOfSmallBetaL) {
  expect_agree(free_beam(16e-3, 16, {point, couple, udl, patch}));
}

// A short span some 1e8 times stiffer than its neighbour turns about its
// pin held by the neighbour and a soft spring at its far end.
TEST(WeaklyHeld, AStiffShortSpanBesideASoftSpring) {
  Beam b;
  b.spans = {{5, 2e4, 0}, {0.5, 2e12, 0}};
  b.nodes = {{Hold::pin}, {Hold::pin}, {Hold::spring, 50}};
  b.loads = {{LoadType::patch, 10, 0.5, 4.5}, {LoadType::point, 20, 0, 0, 5.15}, {LoadType::couple, 5, 0, 0, 5.35}};
  expect_agree(b);
  b.spans[1].foundation = 1e3;
  b.nodes[0] = {Hold::spring, 30};
  expect_agree(b);
}

// A short stiff span free at one end of a long span on a stiff foundation
// (beta L = 14): the beam goes to the wide solve, and the long span's
// element with it, on its basis of decaying waves.
TEST(WeaklyHeld, AShortStiffSpanBesideALongSpanOnAFoundation) {
  Beam b;
  b.spans = {{0.8, 1e10, 1e-3}, {20, 1e3, 1e3}};
  b.nodes.assign(3, Node{});
  b.loads = {{LoadType::udl, 10}, {LoadType::point, 50, 0, 0, 7.45}, {LoadType::couple, 20, 0, 0, 0.3}};
  expect_agree(b);
}

// Far enough below, the foundation's hold is lost in the rounding of even
// the wide arithmetic: the beam is refused, not solved to noise.
TEST(WeaklyHeld, TooWeakAHoldIsAMechanism) {
  try {
    solve(model_of(free_beam(1e-6, 1, {point}), 0));
    FAIL() << "solved";
  } catch (const ModelError& e) {
    EXPECT_STREQ(e.what(), "/supports: the beam is a mechanism: nothing stiff enough holds node 2");
  }
}

// Influence lines are solutions under a unit force: the deflection's at a
// section is, by reciprocity, the deflection under a unit force there.
TEST(WeaklyHeld, InfluenceLineOfTheDeflection) {
  const double X = 0.9137;
  const Beam beam = free_beam(1e-3, 16, {{LoadType::point, 1, 0, 0, X}});
  const Reference ref = reference_of(beam);
  const std::vector<InfluencePoint> line = influence_line(model_of(beam, 4), {Quantity::w, X, 0});
  ASSERT_FALSE(line.empty());
  const double peak = peaks_of(ref, node_x(beam)).w;
  for (const InfluencePoint& p : line) EXPECT_NEAR(p.value, ref.at(p.x, Side::right).w, tolerance * peak) << p.x;
}

}  // namespace
}  // namespace engine
