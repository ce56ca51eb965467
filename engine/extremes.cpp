#include "engine/extremes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/span_element.h"

namespace engine {
namespace {

// Longest stretch on a foundation, in units of 1 / beta: over it the
// solution is close to a polynomial of low degree, with few zeros.
constexpr double stretch_length = 2.0;

// On a stretch of at most 2 / beta, beta h is at most 1 and the series
// below is cut at degree 24 (its terms of degree 28 fall below 1e-18), so
// the cap is never reached. The coefficients are kept in rows of a fixed
// width, zero past the degree, so that the derivatives are taken in loops of
// a fixed length the compiler turns into vector instructions.
constexpr int max_degree = 27;
constexpr int width = 32;

// 1, 2, 3 ...: the factors of the derivatives' coefficients.
struct Counting {
  double v[width];
  constexpr Counting() : v() {
    for (int k = 0; k < width; ++k) v[k] = k + 1;
  }
};
constexpr Counting counting;

// 1 / n!, each the one before divided by n, as the series took them one
// division at a time (a chain of divisions was most of its time).
struct InverseFactorials {
  double v[width];
  constexpr InverseFactorials() : v() {
    v[0] = 1;
    for (int n = 1; n < width; ++n) v[n] = v[n - 1] / n;
  }
};
constexpr InverseFactorials inverse_factorials;

// The solution over [xc - h, xc + h] inside one piece (no load point
// within), as the Taylor polynomial of its closed-form state at the middle
// xc (fewer powers than about an end for the same precision): with
// mu = 4 (beta h)^4 and tau = (x - xc) / h from -1 to 1,
//   w = sum over j < 5 of e_j psi_j(tau),  psi_j = sum over i of (-mu)^i tau^(4i+j) / (4i+j)!,
// cut where the terms fall below rounding.
// d[m] holds the coefficients of h^m w^(m) for m = 0 to 5; levels 0 to 4
// are evaluated, level 5 only as the slope of level 4.
// The loops over the coefficients are unrolled: they are most of the work
// of the search, and each keeps its order of operations.
struct Stretch {
  double xc, h, EI;
  int degree;
  double d[6][width];

  // True when h^m w^(m) cannot vanish on the stretch: its value at the
  // middle outweighs everything the higher powers can add up to.
  bool zero_free(int m) const {
    double rest = 0;
#pragma GCC unroll 4
    for (int n = degree - m; n >= 1; --n) rest += std::fabs(d[m][n]);
    return std::fabs(d[m][0]) > rest;
  }

  double ends[2][5];  // d[m] at tau = -1 and 1, wanted at every level and round

  // Sets ends[.][m], the polynomial's sums at 1 and -1 (in Horner's order).
  void take_ends(int m) {
    double plus = 0, minus = 0;
#pragma GCC unroll 4
    for (int k = degree - m; k >= 0; --k) plus += d[m][k], minus = d[m][k] - minus;
    ends[0][m] = minus, ends[1][m] = plus;
  }

  double at(int m, double tau) const {
    if (tau == -1 || tau == 1) return ends[tau > 0][m];
    double v = 0;
#pragma GCC unroll 4
    for (int n = degree - m; n >= 0; --n) v = v * tau + d[m][n];
    return v;
  }

  // Levels 0, 2 and 3 (w, M and V) at once, as at() gives each: the rows
  // are zero past their degree, and Horner's steps over leading zeros leave
  // the value +0 that at() starts from.
  void at_wmv(double tau, double& w, double& m, double& v) const {
    if (tau == -1 || tau == 1) {
      w = ends[tau > 0][0], m = ends[tau > 0][2], v = ends[tau > 0][3];
      return;
    }
    double a = 0, b = 0, c = 0;
#pragma GCC unroll 2
    for (int n = degree; n >= 0; --n) {
      a = a * tau + d[0][n];
      b = b * tau + d[2][n];
      c = c * tau + d[3][n];
    }
    w = a, m = b, v = c;
  }

  // Levels m and m + 1 at once: two independent chains run side by side.
  void at2(int m, double tau, double& v, double& slope) const {
    double a = d[m][degree - m], b = 0;
#pragma GCC unroll 4
    for (int n = degree - m - 1; n >= 0; --n) {
      b = b * tau + d[m + 1][n];
      a = a * tau + d[m][n];
    }
    v = a, slope = b;
  }
};

Stretch stretch(const SpanSolution& s, const SpanTerm* terms, double xc, double h) {
  const SpanValues v = span_values(s, terms, xc, Side::right);
  const double q = load_intensity(s, terms, xc, Side::right);
  const double bh = s.beta * h, mu = 4 * bh * bh * bh * bh;
  const double e[5] = {v.w, v.theta * h, -v.M * h * h / s.EI, -v.V * h * h * h / s.EI, q * h * h * h * h / s.EI};
  Stretch st;
  st.xc = xc, st.h = h, st.EI = s.EI, st.degree = 4;
  std::fill(st.d[0], st.d[0] + width, 0.0);
  // Rounds of four powers while (-mu)^i / (4i)! still counts. The first
  // round, the foundation's reaction k w at leading order, is always taken:
  // on a beam that only a soft foundation holds, w is some 1 / mu times
  // the bending terms e_2 to e_4, and mu e_0 is of their size however
  // small mu is.
  double factor = 1, inverse_factorial = 1;
  int n = 0;
  for (int i = 0; 4 * i + 4 <= max_degree; ++i) {
    if (i > 1 && std::fabs(factor) * inverse_factorial < 1e-18) break;
    for (int j = 0; j < 4; ++j, ++n) {
      inverse_factorial = inverse_factorials.v[n];
      st.d[0][n] += e[j] * factor * inverse_factorial;
    }
    st.d[0][n] += e[4] * factor * inverse_factorial / n;  // e_4 psi_4 starts at tau^(4i+4)
    st.degree = n;
    factor *= -mu;
    if (mu == 0) break;
  }
  for (int m = 1; m < 6; ++m) {
    for (int k = 0; k < width - 2; ++k) st.d[m][k] = st.d[m - 1][k + 1] * counting.v[k];
    st.d[m][width - 2] = st.d[m][width - 1] = 0;
  }
  return st;
}

// Points in (-1, 1) of one stretch, ascending; a cubic-like function has few.
struct Points {
  double v[12];
  int n = 0;
  void add(double x) {
    if (n < 12) v[n++] = x;
  }
};

// g_i = d[i + 1]: g_0 ~ theta, g_1 ~ M, g_2 ~ V, g_3 ~ dV/dx; g_i' = g_(i+1).
double g(const Stretch& st, int i, double tau) { return st.at(i + 1, tau); }

// Newton's steps kept inside a shrinking bracket [lo, hi] where g_i changes sign.
double refine(const Stretch& st, int i, double lo, double hi, double g_lo, double g_hi) {
  double x = lo + (hi - lo) * g_lo / (g_lo - g_hi);  // where the chord crosses
  if (!(x > lo && x < hi)) x = (lo + hi) / 2;
  for (int iteration = 0; iteration < 200; ++iteration) {
    double gx, slope;
    st.at2(i + 1, x, gx, slope);
    if (gx == 0) return x;
    ((gx < 0) == (g_lo < 0) ? lo : hi) = x;
    double next = x - gx / slope;
    if (next == x) return x;  // a step below rounding: x, at a bracket's end now, is the zero
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    // Newton's error squares at each step: after a step of 1e-9 the next
    // point is as close as rounding allows.
    if (std::fabs(next - x) <= 1e-9 || hi - lo <= 1e-15) return next;
    x = next;
  }
  return x;
}

// The zeros of g_i in (-1, 1), given the zeros of its derivative there: between
// two of those g_i is monotone, so a change of sign brackets one zero.
Points zeros(const Stretch& st, int i, const Points& turns) {
  Points out;
  double a = -1, ga = g(st, i, -1);
  for (int k = 0; k <= turns.n; ++k) {
    const double b = k < turns.n ? turns.v[k] : 1;
    const double gb = g(st, i, b);
    if (gb == 0 && b < 1) out.add(b);
    else if (ga != 0 && gb != 0 && (ga < 0) != (gb < 0)) out.add(refine(st, i, a, b, ga, gb));
    a = b, ga = gb;
  }
  return out;
}

// A candidate point: its values replace those they exceed.
void consider(SpanExtremes& x, double at, double M, double V, double w) {
  if (M > x.M_max.value) x.M_max = {at, M};
  if (M < x.M_min.value) x.M_min = {at, M};
  if (V > x.V_max.value) x.V_max = {at, V};
  if (V < x.V_min.value) x.V_min = {at, V};
  if (std::fabs(w) > std::fabs(x.w_max.value)) x.w_max = {at, w};
}

void consider(SpanExtremes& x, const Stretch& st, double tau) {
  double w, m, v;
  st.at_wmv(tau, w, m, v);
  const double M = -st.EI * m / (st.h * st.h), V = -st.EI * v / (st.h * st.h * st.h);
  consider(x, st.xc + tau * st.h, M, V, w);
}

// On a foundation the derivatives go round in a ring (g_3' = -mu g_0), so
// the zeros of each level are found from those of the next one as known so
// far, and the round is repeated until it finds no more.
// A level whose function cannot vanish on the stretch needs no search, nor
// the zeros of its derivative.
void search(SpanExtremes& x, Stretch& st) {
  const bool free0 = st.zero_free(1), free1 = st.zero_free(2), free2 = st.zero_free(3);
  const bool free3 = st.zero_free(4);
  // The ends of the levels evaluated: w, M and V always, theta and dV/dx
  // where their zeros are searched.
  for (int m : {0, 2, 3}) st.take_ends(m);
  if (!free0) st.take_ends(1);
  if (!free3) st.take_ends(4);
  const Points none{};
  Points z0, z1, z2, z3;
  for (int round = 0; round < 6; ++round) {
    const int before = z3.n;
    z3 = free3 ? none : zeros(st, 3, z0);
    if (round > 0 && z3.n == before) break;  // the rest of the ring stands as it was
    z2 = free2 ? none : zeros(st, 2, z3);
    z1 = free0 || free1 ? none : zeros(st, 1, z2);  // wanted only to split theta's search
    const int turns = z0.n;
    z0 = free0 ? none : zeros(st, 0, z1);
    if (free3 || z0.n == turns) break;
  }
  consider(x, st, -1);
  consider(x, st, 1);
  for (int k = 0; k < z2.n; ++k) consider(x, st, z2.v[k]);
  for (int k = 0; k < z3.n; ++k) consider(x, st, z3.v[k]);
  for (int k = 0; k < z0.n; ++k) consider(x, st, z0.v[k]);
}

// ---- a piece without foundation, in closed form
//
// Between load points the load q is constant, so with t = x - xc from the
// state at the middle xc:
//   V = V0 - q t,  M = M0 + V0 t - q t^2 / 2,
//   EI theta = EI theta0 - M0 t - V0 t^2 / 2 + q t^3 / 6,
// (w one power higher): the moment is extreme where V = 0, t = V0 / q, the
// shear at the ends, and the deflection where the cubic theta vanishes,
// between the zeros of its derivative -M / EI (a quadratic), found by
// safeguarded Newton steps. No series and no stretches.
struct Cubic {
  double xc, h, EI;
  double w, theta, M, V, q;

  double M_at(double t) const { return M + t * (V - q * t / 2); }
  double V_at(double t) const { return V - q * t; }
  // EI theta, whose derivative is -M.
  double EI_theta_at(double t) const { return EI * theta - t * (M + t * (V / 2 - q * t / 6)); }
  double w_at(double t) const { return w + t * (theta - t * (M / 2 + t * (V / 6 - q * t / 24)) / EI); }
};

void consider(SpanExtremes& x, const Cubic& c, double t) { consider(x, c.xc + t, c.M_at(t), c.V_at(t), c.w_at(t)); }

// The zeros of M in (-h, h), ascending: at most two.
Points moment_zeros(const Cubic& c) {
  Points out;
  const double a = -c.q / 2, b = c.V, k = c.M;
  double r[2];
  int n = 0;
  if (a == 0) {
    if (b != 0) r[n++] = -k / b;
  } else {
    const double disc = b * b - 4 * a * k;
    if (disc >= 0) {
      // The root of the larger size first, free of cancellation, then the other from the product.
      const double big = -(b + std::copysign(std::sqrt(disc), b)) / 2;
      if (big != 0) r[n++] = big / a, r[n++] = k / big;
      else r[n++] = 0;
    }
  }
  if (n == 2 && r[1] < r[0]) std::swap(r[0], r[1]);
  for (int i = 0; i < n; ++i)
    if (r[i] > -c.h && r[i] < c.h) out.add(r[i]);
  return out;
}

// Newton's steps on EI theta inside the bracket [lo, hi] where it changes sign.
double theta_zero(const Cubic& c, double lo, double hi, double f_lo, double f_hi) {
  double t = lo + (hi - lo) * f_lo / (f_lo - f_hi);
  if (!(t > lo && t < hi)) t = (lo + hi) / 2;
  const double small = 1e-9 * c.h, tiny = 1e-15 * c.h;
  for (int iteration = 0; iteration < 200; ++iteration) {
    const double f = c.EI_theta_at(t);
    if (f == 0) return t;
    ((f < 0) == (f_lo < 0) ? lo : hi) = t;
    double next = t + f / c.M_at(t);  // the slope is -M
    if (next == t) return t;  // a step below rounding: t, at a bracket's end now, is the zero
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    if (std::fabs(next - t) <= small || hi - lo <= tiny) return next;
    t = next;
  }
  return t;
}

void search_without_foundation(SpanExtremes& x, const SpanSolution& s, const SpanTerm* terms, double xc, double h) {
  const SpanValues v = span_values(s, terms, xc, Side::right);
  const Cubic c{xc, h, s.EI, v.w, v.theta, v.M, v.V, load_intensity(s, terms, xc, Side::right)};
  consider(x, c, -h);
  consider(x, c, h);
  if (c.q != 0) {
    const double t = c.V / c.q;
    if (t > -h && t < h) consider(x, c, t);
  }
  const Points turns = moment_zeros(c);
  double a = -h, fa = c.EI_theta_at(-h);
  for (int k = 0; k <= turns.n; ++k) {
    const double b = k < turns.n ? turns.v[k] : h;
    const double fb = c.EI_theta_at(b);
    if (fb == 0 && b < h) consider(x, c, b);
    else if (fa != 0 && fb != 0 && (fa < 0) != (fb < 0)) consider(x, c, theta_zero(c, a, b, fa, fb));
    a = b, fa = fb;
  }
}

}  // namespace

SpanExtremes span_extremes(const SpanSolution& s, const SpanTerm* terms) {
  SpanExtremes x;
  const double inf = HUGE_VAL;
  x.M_max.value = x.V_max.value = -inf;
  x.M_min.value = x.V_min.value = inf;
  x.w_max.value = 0;
  x.w_max.x = 0;

  // The pieces between load points, ascending; the scratch list is kept
  // from call to call so that a solution allocates nothing here.
  thread_local std::vector<double> breaks;
  breaks.assign({0, s.length});
  for (int i = 0; i < s.terms; ++i) breaks.push_back(terms[i].at);
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  const double* b = breaks.data();
  const int count = static_cast<int>(breaks.size());

  const bool foundation = s.foundation > 0;
  for (int p = 0; p + 1 < count; ++p) {
    const double a = b[p], length = b[p + 1] - a;
    if (!(length > 0)) continue;
    if (!foundation) {
      search_without_foundation(x, s, terms, (a + b[p + 1]) / 2, length / 2);
      continue;
    }
    const int stretches = std::max(1, static_cast<int>(std::ceil(s.beta * length / stretch_length)));
    for (int k = 0; k < stretches; ++k) {
      const double x0 = a + length * k / stretches;
      const double x1 = k + 1 == stretches ? b[p + 1] : a + length * (k + 1) / stretches;
      Stretch st = stretch(s, terms, (x0 + x1) / 2, (x1 - x0) / 2);
      search(x, st);
    }
  }
  return x;
}

}  // namespace engine
