#include "engine/extremes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// A candidate point: its values replace those they exceed.
void consider(SpanExtremes& x, double at, double M, double V, double w) {
  if (M > x.M_max.value) x.M_max = {at, M};
  if (M < x.M_min.value) x.M_min = {at, M};
  if (V > x.V_max.value) x.V_max = {at, V};
  if (V < x.V_min.value) x.V_min = {at, V};
  if (std::fabs(w) > std::fabs(x.w_max.value)) x.w_max = {at, w};
}

// Inside a piece each quantity is extreme only where its derivative
// vanishes: M where V does, V where dV/dx does, w where theta does. Such
// a point is weighed for that quantity alone.
void consider_M(SpanExtremes& x, double at, double M) {
  if (M > x.M_max.value) x.M_max = {at, M};
  if (M < x.M_min.value) x.M_min = {at, M};
}

void consider_V(SpanExtremes& x, double at, double V) {
  if (V > x.V_max.value) x.V_max = {at, V};
  if (V < x.V_min.value) x.V_min = {at, V};
}

void consider_w(SpanExtremes& x, double at, double w) {
  if (std::fabs(w) > std::fabs(x.w_max.value)) x.w_max = {at, w};
}

// ---- a piece without foundation, in closed form
//
// Between load points the load q is constant, so with t = x - a from the
// state at the piece's left end a:
//   V = V0 - q t,  M = M0 + V0 t - q t^2 / 2,
//   EI theta = EI theta0 - M0 t - V0 t^2 / 2 + q t^3 / 6,
// (w one power higher): the moment is extreme where V = 0, t = V0 / q, the
// shear at the ends, and the deflection where the cubic theta vanishes,
// between the zeros of its derivative -M / EI (a quadratic), found by
// safeguarded Newton steps. No series and no stretches.
struct Cubic {
  double a, EI;
  double w, theta, M, V, q;

  double M_at(double t) const { return M + t * (V - q * t / 2); }
  double V_at(double t) const { return V - q * t; }
  // EI theta, whose derivative is -M.
  double EI_theta_at(double t) const { return EI * theta - t * (M + t * (V / 2 - q * t / 6)); }
  double w_at(double t) const { return w + t * (theta - t * (M / 2 + t * (V / 6 - q * t / 24)) / EI); }
};

// The zeros of M in (0, l), ascending: at most two.
struct Roots {
  double v[2];
  int n = 0;
  void add(double x) { v[n++] = x; }
};

Roots moment_zeros(const Cubic& c, double l) {
  Roots out;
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
    if (r[i] > 0 && r[i] < l) out.add(r[i]);
  return out;
}

// Newton's steps on EI theta inside the bracket [lo, hi] where it changes
// sign; `small` and `tiny` are 1e-9 and 1e-15 of the piece's length.
double theta_zero(const Cubic& c, double lo, double hi, double f_lo, double f_hi, double small, double tiny) {
  double t = lo + (hi - lo) * f_lo / (f_lo - f_hi);
  if (!(t > lo && t < hi)) t = (lo + hi) / 2;
  for (int iteration = 0; iteration < 200; ++iteration) {
    const double f = c.EI_theta_at(t);
    if (f == 0) return t;
    ((f < 0) == (f_lo < 0) ? lo : hi) = t;
    double next = t + f / c.M_at(t);  // the slope is -M
    if (next == t) return t;  // a step below rounding: t, at a bracket's end now, is the zero
    const bool newton = next > lo && next < hi;
    if (!newton) next = (lo + hi) / 2;
    // After a Newton step of 1e-9 the next point is as close as rounding
    // allows; halving the bracket goes on until it is at rounding.
    if ((newton && std::fabs(next - t) <= small) || hi - lo <= tiny) return next;
    t = next;
  }
  return t;
}

// The piece from a to b without foundation, from the state at a (its loads
// counted) under the load q; returns the state at b.
SpanValues cubic_piece(SpanExtremes& x, const SpanValues& start, bool moved, double q, double EI, double a, double b) {
  const Cubic c{a, EI, start.w, start.theta, start.M, start.V, q};
  const double l = b - a;
  const double theta_right = c.EI_theta_at(l);
  const SpanValues right{c.w_at(l), theta_right / EI, c.M_at(l), c.V_at(l)};
  if (moved) consider(x, a, start.M, start.V, start.w);
  consider(x, b, right.M, right.V, right.w);
  if (q != 0) {
    const double t = start.V / q;
    if (t > 0 && t < l) consider_M(x, a + t, c.M_at(t));
  }
  // EI theta moves from its value at a by at most what its other terms add
  // up to at l: if it outweighs them, it has no zero on the piece.
  const double theta_left = EI * start.theta;
  if (std::fabs(theta_left) > (std::fabs(start.M) + (std::fabs(start.V) / 2 + std::fabs(q) * l / 6) * l) * l) return right;
  // A cubic is its own Hermite interpolant: EI theta lies within (4/27) l
  // (|M(0)| + |M(l)|) of a weighted mean of its end values (its slope is
  // -M). Of one sign at both ends, the smaller outweighing that, it has
  // no zero either.
  if ((theta_left < 0) == (theta_right < 0) &&
      std::min(std::fabs(theta_left), std::fabs(theta_right)) > 0.15 * l * (std::fabs(start.M) + std::fabs(right.M)))
    return right;
  const Roots turns = moment_zeros(c, l);
  const double small = 1e-9 * l, tiny = 1e-15 * l;
  double lo = 0, f_lo = theta_left;
  for (int k = 0; k <= turns.n; ++k) {
    const double hi = k < turns.n ? turns.v[k] : l;
    const double f_hi = k < turns.n ? c.EI_theta_at(hi) : theta_right;
    if (f_hi == 0 && hi < l) {
      consider_w(x, a + hi, c.w_at(hi));
    } else if (f_lo != 0 && f_hi != 0 && (f_lo < 0) != (f_hi < 0)) {
      const double t = theta_zero(c, lo, hi, f_lo, f_hi, small, tiny);
      consider_w(x, a + t, c.w_at(t));
    }
    lo = hi, f_lo = f_hi;
  }
  return right;
}

// ---- a piece on a foundation, in stretches
//
// With u = beta (x - xc) about a stretch's middle xc, C = q / k (q the
// piece's load) and y = w - C, y'''' = -4 y, so from the levels
// W = (w, w', w'', w''') at the middle (derivatives in u)
//   w(u) = sum over j < 4 of W_j psi_j(u) + 4 C psi_4(u),
//   psi_j(u) = sum over n of (-4)^n u^(4n+j) / (4n+j)!,
// and the derivatives are such sums too, by psi_j' = psi_(j-1) and
// psi_0' = -4 psi_3. C is kept apart from w (4 C psi_4 is the load's own
// part): on a beam that a soft foundation holds, C is many times w, and
// y would lose w's digits. Level 0 is w, level 1 theta / beta, level 2
// -M / (EI beta^2), level 3 -V / (EI beta^3); each level's derivative is
// the next one's, and level 3's is -4 y, whose zeros are those of dV/dx =
// k y. The searches take y for level 0: the ring y, w', w'', w'''. A
// stretch is at most 2 / beta long, so |u| <= 1 and six rounds of the
// series are exact to rounding.

// Longest stretch, in units of 1 / beta.
constexpr double stretch_length = 2.0;
// The state is carried across stretches for at most this length (in units
// of 1 / beta) before it is taken again from the span's closed form: its
// rounding grows as e^(beta x) at worst, here by 55 times.
constexpr double longest_carry = 4.0;

struct InverseFactorials {
  double v[32];
  constexpr InverseFactorials() : v() {
    v[0] = 1;
    for (int n = 1; n < 32; ++n) v[n] = v[n - 1] / n;
  }
};
constexpr InverseFactorials inverse_factorial;

// Rounds of the series to take for |u| <= uh <= 1: until (4 uh^4)^n / (4n)!
// is below 1e-18.
int rounds_for(double uh) {
  // (4 uh^4)^n / (4n)! falls below 1e-18 at n = 4 up to uh = 0.35, at 5 up
  // to 0.72 and at 6 up to 1 (each bound a little inside the exact one).
  return uh <= 0.35 ? 4 : uh <= 0.72 ? 5 : 6;
}

// psi_0 to psi_5 at u, by `rounds` rounds of the series (4 to 6), psi_1 to
// psi_4 two at a time. psi_0 is 1 - 4 psi_4, which loses nothing (psi_4 <=
// u^4 / 24): one series fewer.
template <int rounds>
[[gnu::always_inline]] inline void psi_rounds(double u, double p[6]) {
  const double u2 = u * u, u3 = u2 * u, u4 = u3 * u, u5 = u4 * u, y = -4 * u2 * u2;
  const __m128d yy = _mm_set1_pd(y);
  const double* f = inverse_factorial.v;
  __m128d s12 = _mm_loadu_pd(f + 1 + 4 * (rounds - 1)), s34 = _mm_loadu_pd(f + 3 + 4 * (rounds - 1));
  double s5 = f[5 + 4 * (rounds - 1)];
#pragma GCC unroll 6
  for (int n = rounds - 2; n >= 0; --n) {
    s12 = _mm_add_pd(_mm_mul_pd(s12, yy), _mm_loadu_pd(f + 1 + 4 * n));
    s34 = _mm_add_pd(_mm_mul_pd(s34, yy), _mm_loadu_pd(f + 3 + 4 * n));
    s5 = s5 * y + f[5 + 4 * n];
  }
  _mm_storeu_pd(p + 1, _mm_mul_pd(s12, _mm_set_pd(u2, u)));
  _mm_storeu_pd(p + 3, _mm_mul_pd(s34, _mm_set_pd(u4, u3)));
  p[5] = u5 * s5;
  p[0] = 1 - 4 * p[4];
}

[[gnu::always_inline]] inline void psi(double u, int rounds, double p[6]) {
  switch (rounds) {
    case 4: return psi_rounds<4>(u, p);
    case 5: return psi_rounds<5>(u, p);
    default: return psi_rounds<6>(u, p);
  }
}

// Level I of the ring (y in place of w) from the levels L.
template <int I>
double ring(const double L[4], double C) {
  return I == 0 ? L[0] - C : L[I];
}

// Its n-th derivative in u: level I + n, times -4 at each turn past 3.
template <int I, int n>
double derivative(const double L[4], double C) {
  constexpr double factor = I + n >= 8 ? 16 : I + n >= 4 ? -4 : 1;
  return factor * ring<(I + n) & 3>(L, C);
}

// A piece's values from its levels and back.
struct Scales {
  double beta, EI_b2, EI_b3, settlement;  // EI beta^2, EI beta^3, C = q / k

  SpanValues values(const double L[4]) const { return {L[0], beta * L[1], -EI_b2 * L[2], -EI_b3 * L[3]}; }
  void levels_of(const SpanValues& v, double W[4]) const {
    W[0] = v.w, W[1] = v.theta / beta, W[2] = -v.M / EI_b2, W[3] = -v.V / EI_b3;
  }
};

// One stretch: tau = (x - xc) / h from -1 to 1, u = uh tau.
struct Stretch {
  double xc, h, uh, C;
  int rounds;         // of the series
  double W[4];        // the levels at the middle
  double ends[2][4];  // and at tau = -1 and 1

  // The levels at the middle as the products each level takes with psi_0
  // to psi_4, two levels to a register: (w, w') and (w'', w''').
  __m128d low[5], high[4];

  void set_middle(const double middle[4]) {
    std::copy(middle, middle + 4, W);
    const double y4 = -4 * (W[0] - C);
    low[0] = _mm_set_pd(W[1], W[0]), low[1] = _mm_set_pd(W[2], W[1]), low[2] = _mm_set_pd(W[3], W[2]);
    low[3] = _mm_set_pd(y4, W[3]), low[4] = _mm_set_pd(0, 4 * C);
    high[0] = low[2], high[1] = low[3], high[2] = _mm_set_pd(-4 * W[1], y4), high[3] = _mm_set_pd(-4 * W[2], -4 * W[1]);
  }

  // The levels from psi_0 and the pairs (psi_1, psi_2), (psi_3, psi_4).
  [[gnu::always_inline]] void levels_of(double p0, __m128d p12, __m128d p34, double L[4]) const {
    const __m128d q0 = _mm_set1_pd(p0), q1 = _mm_unpacklo_pd(p12, p12), q2 = _mm_unpackhi_pd(p12, p12);
    const __m128d q3 = _mm_unpacklo_pd(p34, p34), q4 = _mm_unpackhi_pd(p34, p34);
    __m128d a = _mm_mul_pd(low[0], q0);
    a = _mm_add_pd(a, _mm_mul_pd(low[1], q1));
    a = _mm_add_pd(a, _mm_mul_pd(low[2], q2));
    a = _mm_add_pd(a, _mm_mul_pd(low[3], q3));
    a = _mm_add_pd(a, _mm_mul_pd(low[4], q4));
    __m128d b = _mm_mul_pd(high[0], q0);
    b = _mm_add_pd(b, _mm_mul_pd(high[1], q1));
    b = _mm_add_pd(b, _mm_mul_pd(high[2], q2));
    b = _mm_add_pd(b, _mm_mul_pd(high[3], q3));
    _mm_storeu_pd(L, a), _mm_storeu_pd(L + 2, b);
  }

  // The levels at tau: psi_1 to psi_4 two at a time, each by `rounds`
  // rounds of its series, as psi_rounds takes them.
  template <int rounds>
  [[gnu::always_inline]] void levels_at(double tau, double L[4]) const {
    const double u = uh * tau, u2 = u * u, u3 = u2 * u, u4 = u3 * u;
    const __m128d y = _mm_set1_pd(-4 * u2 * u2);
    const double* f = inverse_factorial.v;
    __m128d s12 = _mm_loadu_pd(f + 1 + 4 * (rounds - 1)), s34 = _mm_loadu_pd(f + 3 + 4 * (rounds - 1));
#pragma GCC unroll 6
    for (int n = rounds - 2; n >= 0; --n) {
      s12 = _mm_add_pd(_mm_mul_pd(s12, y), _mm_loadu_pd(f + 1 + 4 * n));
      s34 = _mm_add_pd(_mm_mul_pd(s34, y), _mm_loadu_pd(f + 3 + 4 * n));
    }
    const __m128d p12 = _mm_mul_pd(s12, _mm_set_pd(u2, u)), p34 = _mm_mul_pd(s34, _mm_set_pd(u4, u3));
    levels_of(1 - 4 * _mm_cvtsd_f64(_mm_unpackhi_pd(p34, p34)), p12, p34, L);
  }

  void levels_at(double tau, double L[4]) const {
    switch (rounds) {
      case 4: return levels_at<4>(tau, L);
      case 5: return levels_at<5>(tau, L);
      default: return levels_at<6>(tau, L);
    }
  }

  // Which levels cannot vanish on the stretch: the series alternate, so
  // |psi_m(u)| <= |u|^m / m! and |psi_0(u) - 1| <= 4 u^4 / 4!, and a
  // level's value at the middle outweighs all that its derivatives there
  // (the next levels round the ring) can add.
  void zero_free(bool free[4]) const {
    const double v[4] = {std::fabs(W[0] - C), std::fabs(W[1]), std::fabs(W[2]), std::fabs(W[3])};
    const double u2 = uh * uh, b1 = uh, b2 = u2 / 2, b3 = u2 * uh / 6, b0 = 1 - u2 * u2 / 6;
    free[0] = v[0] * b0 > 1.01 * (v[1] * b1 + v[2] * b2 + v[3] * b3);
    free[1] = v[1] * b0 > 1.01 * (v[2] * b1 + v[3] * b2 + 4 * v[0] * b3);
    free[2] = v[2] * b0 > 1.01 * (v[3] * b1 + 4 * (v[0] * b2 + v[1] * b3));
    free[3] = v[3] * b0 > 1.01 * (4 * (v[0] * b1 + v[1] * b2 + v[2] * b3));
  }
};

// Abscissae (in tau) of one stretch's zeros of a level, ascending, each
// with the levels there, which the search of the next level reads.
struct Points {
  double v[12];
  double levels[12][4];
  int n = 0;
  void add(double x, const double L[4]) {
    if (n == 12) return;
    std::copy(L, L + 4, levels[n]);
    v[n++] = x;
  }
};

// The levels a step d (in u) from those L, by their Taylor series to the
// fourth power, for steps below 1e-4: the derivatives go round the ring.
void step_levels(const double L[4], double C, double d, double out[4]) {
  const double y = L[0] - C;
  const double S[8] = {L[0], L[1], L[2], L[3], -4 * y, -4 * L[1], -4 * L[2], -4 * L[3]};
  const double e2 = d * d / 2, e3 = e2 * d / 3, e4 = e3 * d / 4;
  // Two levels to a register, each lane's sum in the same order.
  const __m128d dd = _mm_set1_pd(d), ee2 = _mm_set1_pd(e2), ee3 = _mm_set1_pd(e3), ee4 = _mm_set1_pd(e4);
  for (int j = 0; j < 4; j += 2) {
    __m128d sum = _mm_loadu_pd(S + j);
    sum = _mm_add_pd(sum, _mm_mul_pd(dd, _mm_loadu_pd(S + j + 1)));
    sum = _mm_add_pd(sum, _mm_mul_pd(ee2, _mm_loadu_pd(S + j + 2)));
    sum = _mm_add_pd(sum, _mm_mul_pd(ee3, _mm_loadu_pd(S + j + 3)));
    sum = _mm_add_pd(sum, _mm_mul_pd(ee4, _mm_loadu_pd(S + j + 4)));
    _mm_storeu_pd(out + j, sum);
  }
}

// Where the cubic of the values g and slopes d (in tau) at the ends of
// [lo, hi] vanishes, by Newton's steps on it from the chord's zero x: a
// first point for the closed form's steps, closer than the chord.
[[gnu::always_inline]] inline double hermite_zero(double lo, double hi, double g_lo, double g_hi, double d_lo, double d_hi,
                                                  double x) {
  const double span = hi - lo, a = span * d_lo, b = span * d_hi;
  // g_lo + a s + c2 s^2 + c3 s^3 for s from 0 to 1
  const double c2 = 3 * (g_hi - g_lo) - 2 * a - b, c3 = 2 * (g_lo - g_hi) + a + b;
  double s = (x - lo) / span;
  for (int k = 0; k < 2; ++k) {
    const double slope = a + s * (2 * c2 + 3 * c3 * s);
    if (slope == 0) break;
    const double next = s - (g_lo + s * (a + s * (c2 + s * c3))) / slope;
    if (!(next > 0 && next < 1)) break;
    s = next;
  }
  return lo + span * s;
}

// Halley's steps in tau on level I inside a shrinking bracket [lo, hi]
// where it changes sign: every evaluation gives all the levels, so the
// level's first and second derivatives come with it. Returns the zero and
// sets the levels there. A bracket on which the level is known to be
// monotone (`ends` holds the levels at its two ends) has one zero, which
// any start inside it leads to, here the zero of the cubic through its
// ends' values and slopes; one that may not be monotone yet (an early
// round of the repeated search down the ring) starts where the chord
// crosses, so that the zero it finds is the one the later rounds are
// built on.
template <int I>
double refine(const Stretch& st, double lo, double hi, double g_lo, double g_hi, double L[4], const double* const* ends) {
  double x = lo + (hi - lo) * g_lo / (g_lo - g_hi);  // where the chord crosses
  const double uh = st.uh;
  if (!(x > lo && x < hi)) x = (lo + hi) / 2;
  else if (ends) {
    const double d_lo = uh * derivative<I, 1>(ends[0], st.C), d_hi = uh * derivative<I, 1>(ends[1], st.C);
    x = hermite_zero(lo, hi, g_lo, g_hi, d_lo, d_hi, x);
  }
  for (int iteration = 0; iteration < 200; ++iteration) {
    st.levels_at(x, L);
    const double g = ring<I>(L, st.C);
    if (g == 0) return x;
    ((g < 0) == (g_lo < 0) ? lo : hi) = x;
    const double g1 = uh * derivative<I, 1>(L, st.C), g2 = uh * uh * derivative<I, 2>(L, st.C);
    double next = x - g * g1 / (g1 * g1 - g * g2 / 2);
    if (next == x) return x;  // a step below rounding: x, at a bracket's end now, is the zero
    const bool halley = next > lo && next < hi;
    if (!halley) next = (lo + hi) / 2;
    // Halley's error is cubed at each step: a step s leaves about
    // |c2^2 - c3| s^3, c2 = g'' / 2 g' and c3 = g''' / 6 g'. Once that is
    // below rounding (or the step below 1e-7) the point reached is the zero.
    // Halving goes on to rounding.
    const double step = std::fabs(next - x);
    bool done = halley && step <= 1e-7;
    if (halley && !done && step <= 1e-4) {
      const double g3 = uh * uh * uh * derivative<I, 3>(L, st.C);
      const double c2 = g2 / (2 * g1), c3 = g3 / (6 * g1);
      done = std::fabs(c2 * c2 - c3) * step * step * step <= 1e-17;
    }
    if (done || hi - lo <= 1e-15) {
      const double at_x[4] = {L[0], L[1], L[2], L[3]};
      step_levels(at_x, st.C, uh * (next - x), L);
      return next;
    }
    x = next;
  }
  return x;
}

// The zeros of level I in (-1, 1), given the zeros of its derivative
// there with the levels at each: between two of those level I is monotone,
// so a change of sign brackets one zero. `z` holds the zeros of an earlier
// round, found with fewer turns: one inside a bracket is its zero.
// `complete` says that `turns` holds every zero of the derivative.
template <int I>
void zeros(const Stretch& st, const Points& turns, bool complete, Points& z) {
  Points before;
  before.n = z.n;
  for (int k = 0; k < z.n; ++k) before.v[k] = z.v[k], std::copy(z.levels[k], z.levels[k] + 4, before.levels[k]);
  int next_before = 0;
  z.n = 0;
  double a = -1, ga = ring<I>(st.ends[0], st.C);
  const double* La = st.ends[0];
  for (int k = 0; k <= turns.n; ++k) {
    const double b = k < turns.n ? turns.v[k] : 1;
    const double* Lb = k < turns.n ? turns.levels[k] : st.ends[1];
    const double gb = ring<I>(Lb, st.C);
    if (gb == 0 && b < 1) {
      z.add(b, Lb);
    } else if (ga != 0 && gb != 0 && (ga < 0) != (gb < 0)) {
      while (next_before < before.n && before.v[next_before] <= a) ++next_before;
      if (next_before < before.n && before.v[next_before] < b) {
        z.add(before.v[next_before], before.levels[next_before]);
      } else {
        double L[4];
        const double* ends[2] = {La, Lb};
        const double t = refine<I>(st, a, b, ga, gb, L, complete ? ends : nullptr);
        z.add(t, L);
      }
    }
    a = b, ga = gb, La = Lb;
  }
}

void consider(SpanExtremes& x, double at, const Scales& f, const double L[4]) {
  const SpanValues v = f.values(L);
  consider(x, at, v.M, v.V, v.w);
}

void zeros_of(int i, const Stretch& st, const Points& turns, bool complete, Points& z) {
  switch (i) {
    case 0: return zeros<0>(st, turns, complete, z);
    case 1: return zeros<1>(st, turns, complete, z);
    case 2: return zeros<2>(st, turns, complete, z);
    default: return zeros<3>(st, turns, complete, z);
  }
}

// The levels go round in a ring: the zeros of each are found between
// those of its derivative, the next level. Levels 0 (dV/dx), 3 (V) and 1
// (theta) give the extremes; level 2 (M) only splits theta's search. A
// level that cannot vanish on the stretch has no zeros, so the one before
// it is monotone there: from it down the ring each level's turns are every
// zero of its derivative, in one pass. Where every level may vanish the
// zeros of each are found from those of its derivative as known so far,
// and the round is repeated until it finds no more. The searches of each
// level are inlined here (flatten), where they were calls that saved and
// restored registers for the few instructions of most.
[[gnu::flatten]] void search(SpanExtremes& x, const Stretch& st, const Scales& f, double x0, double x1, bool moved) {
  bool free[4];
  st.zero_free(free);
  const bool free_dV = free[0], free_theta = free[1], free_M = free[2], free_V = free[3];
  Points z[4];
  Points &z_dV = z[0], &z_theta = z[1], &z_M = z[2], &z_V = z[3];
  const int top = free_V ? 3 : free_M ? 2 : free_theta ? 1 : free_dV ? 0 : -1;
  for (int step = 1; top >= 0 && step <= 3; ++step) {
    const int i = (top - step) & 3;
    if (free[i] || (i == 2 && free_theta)) continue;  // no zeros, or none wanted
    zeros_of(i, st, z[(i + 1) & 3], true, z[i]);
  }
  // Whether each list holds every zero of its level: a level that cannot
  // vanish has none, and a level's zeros found between every zero of its
  // derivative are all of them.
  bool all_dV = free_dV, all_V = free_V, all_M = free_M, all_theta = free_theta;
  for (int round = 0; top < 0 && round < 6; ++round) {
    const int before = z_dV.n;
    if (!free_dV) zeros<0>(st, z_theta, all_theta, z_dV), all_dV = all_theta;
    if (round > 0 && z_dV.n == before) break;  // the rest of the ring stands as it was
    if (!free_V) zeros<3>(st, z_dV, all_dV, z_V), all_V = all_dV;
    if (!free_theta && !free_M) zeros<2>(st, z_V, all_V, z_M), all_M = all_V;
    const int turns = z_theta.n;
    if (!free_theta) zeros<1>(st, z_M, all_M, z_theta), all_theta = all_M;
    if (free_dV || z_theta.n == turns) break;
  }
  if (moved) consider(x, x0, f, st.ends[0]);
  consider(x, x1, f, st.ends[1]);
  for (int k = 0; k < z_V.n; ++k) consider_M(x, st.xc + z_V.v[k] * st.h, -f.EI_b2 * z_V.levels[k][2]);
  for (int k = 0; k < z_dV.n; ++k) consider_V(x, st.xc + z_dV.v[k] * st.h, -f.EI_b3 * z_dV.levels[k][3]);
  for (int k = 0; k < z_theta.n; ++k) consider_w(x, st.xc + z_theta.v[k] * st.h, z_theta.levels[k][0]);
}

// The piece from a to b on a foundation, from the state at a (its loads
// counted) under the load q; returns the state at b and adds the piece's
// integrals. `carried` is the length (times beta) over which the state
// has been carried since it was last taken from the closed form. Its
// steps are inlined into it, the rare one from the closed form too.
[[gnu::flatten]] SpanValues foundation_piece(SpanExtremes& x, SpanIntegral& integral, const SpanSolution& s,
                                             const SpanTerm* terms, const SpanValues& start, bool moved, double q,
                                             double a, double b, double& carried) {
  const double beta = s.beta, length = b - a;
  // ceil without its call (the baseline instruction set has no rounding instruction)
  const double stretches = beta * length / stretch_length;
  int count = static_cast<int>(stretches);
  count += count < stretches;
  count = std::max(1, count);
  const double h = length / (2 * count), uh = beta * h;
  const Scales f{beta, s.EI * beta * beta, s.EI * beta * beta * beta, q / s.foundation};
  double p[6];
  const int rounds = rounds_for(uh);
  psi(uh, rounds, p);
  double W[4];
  f.levels_of(start, W);
  for (int k = 0; k < count; ++k) {
    const double x0 = a + 2 * k * h, x1 = k + 1 == count ? b : a + 2 * (k + 1) * h;
    if (carried > 0 && carried + 2 * uh > longest_carry) {
      f.levels_of(span_values(s, terms, x0, Side::right), W);
      carried = 0;
      moved = true;
    }
    Stretch st;
    st.xc = x0 + h, st.h = h, st.uh = uh, st.C = f.settlement, st.rounds = rounds;
    std::copy(W, W + 4, st.ends[0]);  // the left end's levels are the state carried there
    // The middle from the left end, and the right end from the middle,
    // each by the products of the levels with psi_0 to psi_4 at uh.
    const __m128d p12 = _mm_loadu_pd(p + 1), p34 = _mm_loadu_pd(p + 3);
    {
      double middle[4];
      st.set_middle(W);
      st.levels_of(p[0], p12, p34, middle);
      st.set_middle(middle);
    }
    st.levels_of(p[0], p12, p34, st.ends[1]);
    search(x, st, f, x0, x1, moved);
    moved = false;
    // The integrals of w and of (x - xc) w over the stretch: the odd parts
    // drop out, and uh - psi_1(uh) is 4 psi_5(uh).
    const double Iw = 2 * (st.W[0] * p[1] + st.W[2] * p[3] + 4 * st.C * p[5]) / beta;
    const double Iu = 2 * (st.W[1] * (uh * p[2] - p[3]) + st.W[3] * (uh * p[4] - p[5])) / (beta * beta);
    integral.w += Iw;
    integral.xw += st.xc * Iw + Iu;
    std::copy(st.ends[1], st.ends[1] + 4, W);
    carried += 2 * uh;
  }
  return f.values(W);
}

// A load's jump where it acts: of the load at a step, of V at a force, of
// M at a couple. Returns whether the state moved (a step moves the load
// alone).
bool jump(SpanValues& v, double& q, const SpanTerm& t) {
  switch (t.kind) {
    case SpanTerm::step: q += t.value; return false;
    case SpanTerm::force: v.V -= t.value; return true;
    case SpanTerm::couple: v.M += t.value; return true;
  }
  return true;
}

}  // namespace

void span_summary(const SpanSolution& s, const SpanTerm* terms, SpanResult& r, SpanIntegral& integral) {
  SpanExtremes x;
  integral = SpanIntegral{};
  const double inf = HUGE_VAL;
  x.M_max.value = x.V_max.value = -inf;
  x.M_min.value = x.V_min.value = inf;
  x.w_max.value = 0;
  x.w_max.x = 0;

  // The loads by abscissa, sorted by insertion (a span has a few), ties
  // in their order; a span with many takes a list kept from call to call,
  // so that a solution allocates nothing here.
  constexpr int few = 16;
  const SpanTerm* local[few];
  thread_local std::vector<const SpanTerm*> many;
  if (s.terms > few) many.resize(s.terms);
  const SpanTerm** order = s.terms > few ? many.data() : local;
  const int count = s.terms;
  for (int i = 0; i < count; ++i) {
    order[i] = terms + i;
    for (int j = i; j > 0 && order[j - 1]->at > order[j]->at; --j) std::swap(order[j - 1], order[j]);
  }

  // From the left end, where the closed form gives the state, piece by
  // piece to the right end; a load at the right end is not reached.
  const bool foundation = s.foundation > 0;
  // The state at 0 as the solve left it: the node's displacements and the
  // element's end forces (the closed form there gives the same to rounding).
  SpanValues state{s.left[0], s.left[1], s.left[2], s.left[3]};
  double q = 0, at = 0, carried = 0;
  int i = 0;
  // Whether the state moved since the last piece's right end was weighed:
  // a piece's left end needs weighing only then.
  bool moved = true;
  for (;;) {
    while (i < count && order[i]->at == at) moved |= jump(state, q, *order[i++]);
    if (at == 0) r.M_left = state.M, r.V_left = state.V;
    const double next = i < count && order[i]->at < s.length ? order[i]->at : s.length;
    if (foundation) state = foundation_piece(x, integral, s, terms, state, moved, q, at, next, carried);
    else state = cubic_piece(x, state, moved, q, s.EI, at, next);
    moved = false;
    at = next;
    if (at == s.length) break;
  }
  r.M_right = state.M, r.V_right = state.V;
  auto from_beam_start = [&](const Extreme& e) { return Extreme{e.x + s.start, e.value}; };
  r.M_max = from_beam_start(x.M_max), r.M_min = from_beam_start(x.M_min);
  r.V_max = from_beam_start(x.V_max), r.V_min = from_beam_start(x.V_min);
  r.w_max = from_beam_start(x.w_max);
}

}  // namespace engine
