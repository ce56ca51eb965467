#pragma once
// The element of a span without foundation in closed form: the cubic's
// stiffness, the fixed-end forces of each load written out, and the
// homogeneous coefficients from the state at the left end. Exact to
// rounding, with no end matrix to invert (element.h's general path), in
// double or in the wide type. Inlined into the solve with the element.

#include <algorithm>

#include "engine/engine.h"

namespace engine {

namespace cubic_parts {

// The loads' work-equivalent end forces (downward, clockwise) in factored
// forms free of cancellation: with b = L - a, a step q from a to L, a
// force P and a clockwise couple C at a.
template <class T>
void add_equivalent_forces(const SpanTerm& t, T L, T F[4]) {
  const T a = t.at, b = L - a, L2 = L * L, L3 = L2 * L, v = t.value;
  switch (t.kind) {
    case SpanTerm::step: {
      const T left = v * b * b * b * (L + a) / (2 * L3);
      F[0] += left;
      F[1] += v * b * b * b * (L + 3 * a) / (12 * L2);
      F[2] += v * b - left;
      F[3] -= v * b * b * (L2 + 2 * L * a + 3 * a * a) / (12 * L2);
      break;
    }
    case SpanTerm::force:
      F[0] += v * b * b * (L + 2 * a) / L3;
      F[1] += v * a * b * b / L2;
      F[2] += v * a * a * (L + 2 * b) / L3;
      F[3] -= v * a * a * b / L2;
      break;
    case SpanTerm::couple: {
      const T shear = 6 * v * a * b / L3;
      F[0] -= shear;
      F[1] += v * b * (L - 3 * a) / L2;
      F[2] += shear;
      F[3] += v * a * (3 * a - 2 * L) / L2;
      break;
    }
  }
}

}  // namespace cubic_parts

template <class T>
inline void build_cubic_element(const SpanSolution& s, const SpanTerm* terms, T K[4][4], T to_coefficients[4][4],
                                T fixed[4], T load_coefficients[4]) {
  // w = c0 + c1 xi + c2 xi^2 / 2 + c3 xi^3 / 6 with xi = x / L.
  const T L = s.length, EI = s.EI, a = EI / (L * L * L), b = a * L, c = b * L;
  const T k[4][4] = {{12 * a, 6 * b, -12 * a, 6 * b},
                     {6 * b, 4 * c, -6 * b, 2 * c},
                     {-12 * a, -6 * b, 12 * a, -6 * b},
                     {6 * b, 2 * c, -6 * b, 4 * c}};
  const T h[4][4] = {{1, 0, 0, 0}, {0, L, 0, 0}, {-6, -4 * L, 6, -2 * L}, {12, 6 * L, -12, 6 * L}};
  std::copy(&k[0][0], &k[0][0] + 16, &K[0][0]);
  std::copy(&h[0][0], &h[0][0] + 16, &to_coefficients[0][0]);
  T F[4] = {0, 0, 0, 0};
  for (int i = 0; i < s.terms; ++i) {
    // A step at the right end (a uniform load's end) adds exact zeros.
    if (terms[i].kind == SpanTerm::step && terms[i].at == s.length) continue;
    cubic_parts::add_equivalent_forces(terms[i], L, F);
  }
  for (int r = 0; r < 4; ++r) fixed[r] = -F[r];
  // c2 = -L^2 M(0) / EI and c3 = -L^3 V(0) / EI, with M(0) and -V(0) the
  // end forces at the left, whose loads' parts are the fixed-end forces.
  load_coefficients[0] = load_coefficients[1] = 0;
  load_coefficients[2] = -fixed[1] * L * L / EI;
  load_coefficients[3] = fixed[0] * L * L * L / EI;
}

}  // namespace engine
