#include "engine/span_element.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/krylov.h"

namespace engine {
namespace {

// beta L above which a span takes the decaying basis. Below it the psi
// series lose at most a factor e^(2 beta L) of precision; above it the
// decaying waves from the two ends are far enough from each other.
constexpr double long_span = 1.5;

bool reached(double x, double a, Side side) { return x > a || (x == a && side == Side::right); }

// The derivatives of w in the basis's length scale l: d[m] = l^m w^(m).
struct Sums {
  double d[4] = {0, 0, 0, 0};
};

double scale(const SpanSolution& s) { return s.decaying ? 1 / s.beta : s.length; }

SpanValues to_values(const SpanSolution& s, const Sums& sum) {
  const double l = scale(s);
  return {sum.d[0], sum.d[1] / l, -s.EI * sum.d[2] / (l * l), -s.EI * sum.d[3] / (l * l * l)};
}

// ---- short spans: the psi functions of krylov.h in xi = x / L

double mu(const SpanSolution& s) {
  const double bl = s.beta * s.length;
  return 4 * bl * bl * bl * bl;
}

// The psi functions come back at the same arguments as the waves do (a
// uniform load's step at 0 has the homogeneous part's x / L, and 1 returns
// in the element and its integrals): recent ones are kept in the same way.
struct PsiMemo {
  static constexpr int bits = 5, size = 1 << bits;
  std::uint64_t mu[size], xi[size];
  double psi[size][krylov_count];
  constexpr PsiMemo() : mu(), xi(), psi() {
    for (auto& p : psi) p[0] = 1;  // the psi functions at xi = +0 for mu = +0
  }
};

void psi_at(double m, double xi, double psi[krylov_count]) {
  thread_local PsiMemo memo;
  const std::uint64_t a = std::bit_cast<std::uint64_t>(m), b = std::bit_cast<std::uint64_t>(xi);
  const int slot = static_cast<int>(((a ^ (b * 0x9E3779B97F4A7C15u)) * 0x9E3779B97F4A7C15u) >> (64 - PsiMemo::bits));
  double* kept = memo.psi[slot];
  if (memo.mu[slot] != a || memo.xi[slot] != b) memo.mu[slot] = a, memo.xi[slot] = b, krylov(m, xi, kept);
  std::copy(kept, kept + krylov_count, psi);
}

// A load as coef * psi_j(xi - a / L) from where it is reached, coef
// being its scaled value.
void psi_term(const SpanSolution& s, const SpanTerm& t, double& coef, int& j) {
  const double L = s.length;
  switch (t.kind) {
    case SpanTerm::step: coef = t.value * L * L * L * L / s.EI, j = 4; break;
    case SpanTerm::force: coef = t.value * L * L * L / s.EI, j = 3; break;
    case SpanTerm::couple: coef = -t.value * L * L / s.EI, j = 2; break;
  }
}

void psi_term(const SpanTerm& t, double& coef, int& j) {
  coef = t.scaled;
  j = t.kind == SpanTerm::step ? 4 : t.kind == SpanTerm::force ? 3 : 2;
}

void add_psi(Sums& sum, double m, const double psi[krylov_count], double coef, int j) {
  for (int i = 0; i < 4; ++i) sum.d[i] += coef * krylov_at(m, psi, j - i);
}

// The same without foundation, where psi_j is xi^j / j! and vanishes below 0:
// the common span, kept to a few products.
struct Powers {
  double p[5];  // xi^k / k!
  explicit Powers(double xi) : p{1, xi, xi * xi / 2, 0, 0} { p[3] = p[2] * xi / 3, p[4] = p[3] * xi / 4; }
};

void add_power(Sums& sum, const Powers& x, double coef, int j) {
  const double* p = x.p + j;  // p[-i] = xi^(j - i) / (j - i)!, for i up to j and 3
  sum.d[0] += coef * p[0];
  if (j < 1) return;
  sum.d[1] += coef * p[-1];
  if (j < 2) return;
  sum.d[2] += coef * p[-2];
  if (j < 3) return;
  sum.d[3] += coef * p[-3];
}

// ---- long spans on a foundation: Hetenyi's functions of u >= 0
//   A = e^-u (cos u + sin u), B = e^-u sin u, C = e^-u (cos u - sin u), D = e^-u cos u
// with A' = -2B, B' = C, C' = -2D, D' = -A.

struct Waves {
  double f[4];  // A, B, C, D
  double A() const { return f[0]; }
  double B() const { return f[1]; }
  double C() const { return f[2]; }
  double D() const { return f[3]; }
};

Waves compute_waves(double u) {
  const double e = std::exp(-u);
  const double D = e * std::cos(u), B = e * std::sin(u);
  return {{D + B, B, D - B, D}};
}

// exp and sincos are most of what a wave costs, and the same arguments come
// back: at any abscissa a uniform load's two steps (at 0 and L) have the
// arguments of the span's own homogeneous part, and 0 and beta L return in
// the element, its end values and its integrals. Recent ones are kept per
// thread in a table indexed by a hash of the argument's bits and matched on
// those bits, so a value found there is the one computed anew. Every entry
// starts as the waves of +0.
struct WaveMemo {
  static constexpr int bits = 7, size = 1 << bits;
  std::uint64_t key[size];
  Waves value[size];
  constexpr WaveMemo() : key(), value() {
    for (Waves& f : value) f = {{1, 0, 1, 1}};
  }
};

Waves waves(double u) {
  thread_local WaveMemo memo;
  const std::uint64_t key = std::bit_cast<std::uint64_t>(u);
  const int slot = static_cast<int>((key * 0x9E3779B97F4A7C15u) >> (64 - WaveMemo::bits));
  if (memo.key[slot] != key) memo.key[slot] = key, memo.value[slot] = compute_waves(u);
  return memo.value[slot];
}

// D + i B is e^((-1 + i) u), so the waves of u - v are those of u over
// those of v, a complex quotient: no exp and no sincos. |D + i B|^2 is
// e^(-2v), so v must stay well inside the range of a double. At v = 0 the
// quotient is u's waves exactly, and at v = u it is 1 exactly.
Waves quotient(const Waves& u, const Waves& v) {
  const double n = v.D() * v.D() + v.B() * v.B();
  const double D = (u.D() * v.D() + u.B() * v.B()) / n, B = (u.B() * v.D() - u.D() * v.B()) / n;
  return {{D + B, B, D - B, D}};
}

// A combination of the four functions of u = beta |x - a| on the side s of
// a (+1 right, -1 left), d/dx = s beta d/du, has at most two of them in
// each use, so it is kept as its nonzero parts. The derivative moves a
// function one place round the ring: A to -2B, B to C, C to -2D, D to -A.
struct WavePart {
  int at;  // 0 to 3: A, B, C, D
  double coef;

  double of(const Waves& w) const { return coef * w.f[at]; }
  constexpr void derive() {
    constexpr double factor[4] = {-2, 1, -2, -1};  // exact: only signs and powers of 2
    coef *= factor[at];
    at = (at + 1) & 3;
  }
};

// A function's coefficient in its first three derivatives, by the function
// it starts from: WavePart::derive's products, which are exact, in a table.
struct RingFactors {
  double v[4][4];
  constexpr RingFactors() : v() {
    for (int a = 0; a < 4; ++a) {
      WavePart p{a, 1};
      for (int m = 0; m < 4; ++m) v[a][m] = p.coef, p.derive();
    }
  }
};
constexpr RingFactors ring_factors;

// Derivative m of the part, s^m d^m/du^m, as WavePart::derive and of() give it.
double derived(const WavePart& p, const Waves& f, int m) {
  return (p.coef * ring_factors.v[p.at][m]) * f.f[(p.at + m) & 3];
}

void add_wave(Sums& sum, WavePart p, const Waves& f, double s) {
  sum.d[0] += derived(p, f, 0);
  sum.d[1] += s * derived(p, f, 1);
  sum.d[2] += derived(p, f, 2);  // s * s = 1
  sum.d[3] += s * derived(p, f, 3);
}

void add_wave(Sums& sum, WavePart p, WavePart q, const Waves& f, double s) {
  sum.d[0] += derived(p, f, 0) + derived(q, f, 0);
  sum.d[1] += s * (derived(p, f, 1) + derived(q, f, 1));
  sum.d[2] += derived(p, f, 2) + derived(q, f, 2);
  sum.d[3] += s * (derived(p, f, 3) + derived(q, f, 3));
}

// The endless beam's response to a load on side s of it (+1 or -1), as
// its scaled value for s = 1: one of A, B, C, D and a constant (the step's
// own settlement q / k). A product by s changes only the sign.
void wave_scale(const SpanSolution& sp, SpanTerm& t) {
  const double k = sp.foundation, b = sp.beta;
  switch (t.kind) {
    case SpanTerm::force: t.scaled = t.value * b / (2 * k); break;
    case SpanTerm::couple: t.scaled = t.value * b * b / k; break;
    case SpanTerm::step: t.scaled = t.value / (2 * k), t.settlement = t.value / k; break;
  }
}

WavePart wave_term(const SpanTerm& t, double s, double& constant) {
  constant = 0;
  switch (t.kind) {
    case SpanTerm::force: return {0, t.scaled};
    case SpanTerm::couple: return {1, s * t.scaled};
    case SpanTerm::step:
      if (s > 0) constant = t.settlement;
      return {3, -s * t.scaled};
  }
  return {0, 0};
}

Sums load_sums(const SpanSolution& s, const SpanTerm* terms, double x, Side side) {
  Sums sum;
  if (!s.decaying) {
    const double m = mu(s);
    double psi[krylov_count];
    for (int i = 0; i < s.terms; ++i) {
      const SpanTerm& t = terms[i];
      if (!reached(x, t.at, side)) continue;
      double coef;
      int j;
      psi_term(t, coef, j);
      if (m == 0) {
        add_power(sum, Powers((x - t.at) / s.length), coef, j);
        continue;
      }
      psi_at(m, (x - t.at) / s.length, psi);
      add_psi(sum, m, psi, coef, j);
    }
  } else {
    for (int i = 0; i < s.terms; ++i) {
      const SpanTerm& t = terms[i];
      const double side_sign = reached(x, t.at, side) ? 1 : -1;
      double constant;
      const WavePart part = wave_term(t, side_sign, constant);
      add_wave(sum, part, waves(s.beta * std::fabs(x - t.at)), side_sign);
      sum.d[0] += constant;
    }
  }
  return sum;
}

void add_homogeneous(const SpanSolution& s, double x, Sums& sum) {
  if (!s.decaying) {
    const double m = mu(s);
    if (m == 0) {
      const Powers p(x / s.length);
      for (int j = 0; j < 4; ++j) add_power(sum, p, s.c[j], j);
      return;
    }
    double psi[krylov_count];
    psi_at(m, x / s.length, psi);
    for (int j = 0; j < 4; ++j) add_psi(sum, m, psi, s.c[j], j);
  } else {
    // c0 D(beta x) + c1 B(beta x), then c2 D(beta (L - x)) + c3 B(beta (L - x))
    add_wave(sum, {1, s.c[1]}, {3, s.c[0]}, waves(s.beta * x), 1);
    add_wave(sum, {1, s.c[3]}, {3, s.c[2]}, waves(s.beta * (s.length - x)), -1);
  }
}

}  // namespace

void set_span_solution(const Span& span, SpanSolution& s) {
  s.length = span.length;
  s.EI = span.EI;
  s.foundation = span.foundation;
  s.beta = span.foundation > 0 ? std::sqrt(std::sqrt(span.foundation / (4 * span.EI))) : 0;  // the fourth root
  s.decaying = s.beta * s.length > long_span;
}

void scale_term(const SpanSolution& s, SpanTerm& t) {
  if (s.decaying) {
    wave_scale(s, t);
  } else {
    int j;
    psi_term(s, t, t.scaled, j);
  }
}

void far_end_psi(const SpanSolution& s, double psi[krylov_count]) { psi_at(mu(s), 1, psi); }

void far_end_waves(const SpanSolution& s, double f[4]) {
  const Waves w = waves(s.beta * s.length);
  std::copy(w.f, w.f + 4, f);
}

[[gnu::flatten]] void load_ends(const SpanSolution& s, const SpanTerm* terms, SpanValues& left, SpanValues& right) {
  // As load_values at 0 from the left and at L from the right, term by term
  // in the same order: at 0 no load is reached yet, at L every one is.
  Sums at0, at1;
  if (!s.decaying) {  // the series part is 0 at the left end
    const double m = mu(s);
    double psi[krylov_count];
    for (int i = 0; i < s.terms; ++i) {
      const SpanTerm& t = terms[i];
      double coef;
      int j;
      psi_term(t, coef, j);
      if (m == 0) {
        add_power(at1, Powers((s.length - t.at) / s.length), coef, j);
        continue;
      }
      psi_at(m, (s.length - t.at) / s.length, psi);
      add_psi(at1, m, psi, coef, j);
    }
  } else {
    // A load's waves at the far end are those of beta L over those at the
    // near end (below, where both are far from the smallest double).
    const Waves whole = waves(s.beta * s.length);
    const bool divide = s.beta * s.length <= 300;
    for (int i = 0; i < s.terms; ++i) {
      const SpanTerm& t = terms[i];
      const Waves near = waves(s.beta * std::fabs(0.0 - t.at));
      const Waves far = divide ? quotient(whole, near) : waves(s.beta * std::fabs(s.length - t.at));
      // wave_term's parts on each side, each kind's function known here.
      switch (t.kind) {
        case SpanTerm::force:
          add_wave(at0, {0, t.scaled}, near, -1), at0.d[0] += 0.0;
          add_wave(at1, {0, t.scaled}, far, 1), at1.d[0] += 0.0;
          break;
        case SpanTerm::couple:
          add_wave(at0, {1, -1 * t.scaled}, near, -1), at0.d[0] += 0.0;
          add_wave(at1, {1, 1 * t.scaled}, far, 1), at1.d[0] += 0.0;
          break;
        case SpanTerm::step:
          add_wave(at0, {3, 1 * t.scaled}, near, -1), at0.d[0] += 0.0;
          add_wave(at1, {3, -1 * t.scaled}, far, 1), at1.d[0] += t.settlement;
          break;
      }
    }
  }
  left = to_values(s, at0), right = to_values(s, at1);
}

SpanValues load_values(const SpanSolution& s, const SpanTerm* terms, double x, Side side) {
  return to_values(s, load_sums(s, terms, x, side));
}

SpanValues span_values(const SpanSolution& s, const SpanTerm* terms, double x, Side side) {
  Sums sum = load_sums(s, terms, x, side);
  add_homogeneous(s, x, sum);
  return to_values(s, sum);
}

void basis_ends(const SpanSolution& s, SpanValues left[4], SpanValues right[4]) {
  if (!s.decaying) {
    // psi_j^(m)(0) = [j == m]; at the far end the series once.
    const double m = mu(s);
    double psi[krylov_count];
    psi_at(m, 1, psi);
    for (int j = 0; j < 4; ++j) {
      Sums at0, at1;
      at0.d[j] = 1;
      add_psi(at1, m, psi, 1, j);
      left[j] = to_values(s, at0), right[j] = to_values(s, at1);
    }
    return;
  }
  // D and B of beta x (from the left end) and of beta (L - x) (from the right).
  const Waves near = waves(0), far = waves(s.beta * s.length);
  const WavePart D{3, 1}, B{1, 1};
  for (int j = 0; j < 4; ++j) {
    const WavePart coef = j % 2 ? B : D;
    const bool from_left = j < 2;
    Sums at0, at1;
    add_wave(at0, coef, from_left ? near : far, from_left ? 1 : -1);
    add_wave(at1, coef, from_left ? far : near, from_left ? 1 : -1);
    left[j] = to_values(s, at0), right[j] = to_values(s, at1);
  }
}

void basis_at(const SpanSolution& s, double x, SpanValues basis[4]) {
  Sums sums[4];
  if (!s.decaying) {
    const double m = mu(s);
    double psi[krylov_count];
    psi_at(m, x / s.length, psi);
    for (int j = 0; j < 4; ++j) add_psi(sums[j], m, psi, 1, j);
  } else {
    // As add_homogeneous: D and B of beta x, then of beta (L - x).
    const Waves left = waves(s.beta * x), right = waves(s.beta * (s.length - x));
    const WavePart D{3, 1}, B{1, 1};
    add_wave(sums[0], D, left, 1);
    add_wave(sums[1], B, left, 1);
    add_wave(sums[2], D, right, -1);
    add_wave(sums[3], B, right, -1);
  }
  for (int j = 0; j < 4; ++j) basis[j] = to_values(s, sums[j]);
}

}  // namespace engine
