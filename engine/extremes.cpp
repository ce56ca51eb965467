#include "engine/extremes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/krylov.h"
#include "engine/span_element.h"

namespace engine {
namespace {

// Longest stretch on a foundation, in units of 1 / beta: over it the
// solution is close to a polynomial of low degree, with few zeros.
constexpr double stretch_length = 0.5;

// The solution over [x0, x0 + h] inside one piece (no load point within),
// expanded from its closed-form state at x0:
//   w(x0 + tau h) = sum over j of e_j psi_j(tau), psi of mu = 4 (beta h)^4,
// so d[m] = h^m w^(m) is the same sum with psi_(j - m).
struct Stretch {
  double x0, h, mu, EI;
  double e[5];

  void derivatives(double tau, double d[6]) const {
    double psi[krylov_count];
    krylov(mu, tau, psi);
    for (int m = 0; m < 6; ++m) {
      double sum = 0;
      for (int j = 0; j < 5; ++j) {
        int i = j - m;
        double f = 1;
        for (; i < 0; i += 4) f *= -mu;
        sum += e[j] * f * psi[i];
      }
      d[m] = sum;
    }
  }
};

Stretch stretch(const SpanSolution& s, const SpanTerm* terms, double x0, double h) {
  const SpanValues v = span_values(s, terms, x0, Side::right);
  const double q = load_intensity(s, terms, x0, Side::right);
  const double bh = s.beta * h;
  return {x0, h, 4 * bh * bh * bh * bh, s.EI,
          {v.w, v.theta * h, -v.M * h * h / s.EI, -v.V * h * h * h / s.EI, q * h * h * h * h / s.EI}};
}

// Points in (0, 1) of one stretch, ascending; a cubic-like function has few.
struct Points {
  double v[12];
  int n = 0;
  void add(double x) {
    if (n < 12) v[n++] = x;
  }
};

// g_i = d[i + 1]: g_0 ~ theta, g_1 ~ M, g_2 ~ V, g_3 ~ dV/dx; g_i' = g_(i+1).
double g(const Stretch& st, int i, double tau, double* slope = nullptr) {
  double d[6];
  st.derivatives(tau, d);
  if (slope) *slope = d[i + 2];
  return d[i + 1];
}

// Newton's steps kept inside a shrinking bracket [lo, hi] where g_i changes sign.
double refine(const Stretch& st, int i, double lo, double hi, double g_lo) {
  double x = (lo + hi) / 2;
  for (int iteration = 0; iteration < 200; ++iteration) {
    double slope;
    const double gx = g(st, i, x, &slope);
    if (gx == 0) return x;
    ((gx < 0) == (g_lo < 0) ? lo : hi) = x;
    double next = x - gx / slope;
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    if (std::fabs(next - x) <= 1e-16 || hi - lo <= 1e-16) return next;
    x = next;
  }
  return x;
}

// The zeros of g_i in (0, 1), given the zeros of its derivative there: between
// two of those g_i is monotone, so a change of sign brackets one zero.
Points zeros(const Stretch& st, int i, const Points& turns) {
  Points out;
  double a = 0, ga = g(st, i, 0);
  for (int k = 0; k <= turns.n; ++k) {
    const double b = k < turns.n ? turns.v[k] : 1;
    const double gb = g(st, i, b);
    if (gb == 0 && b < 1) out.add(b);
    else if (ga != 0 && gb != 0 && (ga < 0) != (gb < 0)) out.add(refine(st, i, a, b, ga));
    a = b, ga = gb;
  }
  return out;
}

void consider(SpanExtremes& x, const Stretch& st, double tau) {
  double d[6];
  st.derivatives(tau, d);
  const double at = st.x0 + tau * st.h;
  const double M = -st.EI * d[2] / (st.h * st.h), V = -st.EI * d[3] / (st.h * st.h * st.h), w = d[0];
  if (M > x.M_max.value) x.M_max = {at, M};
  if (M < x.M_min.value) x.M_min = {at, M};
  if (V > x.V_max.value) x.V_max = {at, V};
  if (V < x.V_min.value) x.V_min = {at, V};
  if (std::fabs(w) > std::fabs(x.w_max.value)) x.w_max = {at, w};
}

// On a foundation the derivatives go round in a ring (g_3' = -mu g_0), so
// the zeros of each level are found from those of the next one as known so
// far, and the round is repeated until it finds no more: without foundation
// g_3 is the constant q h^4 / EI and one round is exact.
void search(SpanExtremes& x, const Stretch& st, bool foundation) {
  Points z0, z1, z2, z3;
  for (int round = 0; round < 6; ++round) {
    const int found = z0.n + z1.n + z2.n + z3.n;
    z3 = zeros(st, 3, z0);
    z2 = zeros(st, 2, z3);
    z1 = zeros(st, 1, z2);
    z0 = zeros(st, 0, z1);
    if (!foundation || z0.n + z1.n + z2.n + z3.n == found) break;
  }
  consider(x, st, 0);
  consider(x, st, 1);
  for (int k = 0; k < z2.n; ++k) consider(x, st, z2.v[k]);
  for (int k = 0; k < z3.n; ++k) consider(x, st, z3.v[k]);
  for (int k = 0; k < z0.n; ++k) consider(x, st, z0.v[k]);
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
    const int stretches = foundation ? std::max(1, static_cast<int>(std::ceil(s.beta * length / stretch_length))) : 1;
    for (int k = 0; k < stretches; ++k) {
      const double x0 = a + length * k / stretches;
      const double x1 = k + 1 == stretches ? b[p + 1] : a + length * (k + 1) / stretches;
      search(x, stretch(s, terms, x0, x1 - x0), foundation);
    }
  }
  return x;
}

}  // namespace engine
