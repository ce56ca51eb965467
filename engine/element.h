#pragma once
// One span as the displacement method sees it: its stiffness, the forces
// at its ends with the ends held, and the map from its end displacements to
// the coefficients of its homogeneous part; in double, or in the wide type
// for a beam that double cannot hold (wide.h). With H the end displacements
// and G the end forces of the span's four homogeneous basis functions,
// K = G H^-1, written out for each basis.
//
// Defined here and inlined into the solve: as a call of its own the
// element cost the stream some 40 instructions a span more.

#include <algorithm>
#include <type_traits>

#include "engine/cubic_element.h"
#include "engine/engine.h"
#include "engine/krylov.h"
#include "engine/span_element.h"
#include "engine/wide.h"

namespace engine {

template <class T>
struct ElementOf {
  // The homogeneous coefficients are to_coefficients (d - load_ends) +
  // load_coefficients for end displacements d.
  T to_coefficients[4][4];
  T load_ends[4];           // end displacements of the loads' part
  T load_coefficients[4];   // 0 but in the cubic element
  T K[4][4];                // end displacements -> end forces
  T fixed[4];               // end forces with the ends held
};

namespace element_parts {

// End displacements (w, theta at 0; w, theta at L) and end forces (the
// forces the nodes apply to the span, downward and clockwise positive) of
// one function, from its values at the two ends.
template <class E, class T>
void ends(const E& left, const E& right, T d[4], T f[4]) {
  d[0] = left.w, d[1] = left.theta, d[2] = right.w, d[3] = right.theta;
  f[0] = -left.V, f[1] = left.M, f[2] = right.V, f[3] = -right.M;
}

// The decaying basis (span_element.h): D and B of beta x from the left end,
// then of beta (L - x) from the right. Its end matrix H depends on D and B
// of beta L alone, and with the mirror x -> L - x its inverse and the
// stiffness G H^-1 are closed forms in them and e2 = e^(-2 beta L), over
// Delta = (1 - e2)^2 - 4 B^2, which is above 0.7 for beta L from 1.5 on.
// Each entry is a sum of terms of its own size, so the small ones (of
// order e^(-beta L)) keep every digit, and nothing overflows at any beta L.
template <class T>
void decaying_element(const SpanSolution& s, ElementOf<T>& e) {
  double waves[4];
  far_end_waves(s, waves);
  const T B = waves[1], D = waves[3], e2 = B * B + D * D, g = 1 - e2;
  const T r = 1 / ((g - 2 * B) * (g + 2 * B));
  const T l = 1 / T(s.beta);  // rotations times l are pure numbers
  // Rows 0 and 1 of H^-1 (its rotations' columns times l); rows 2 and 3
  // are their mirror images.
  const T h00 = (g + 2 * B * (D - B)) * r, h01 = 2 * B * B * r * l;
  const T h02 = -((B - D) * e2 + B + D) * r, h03 = B * g * r * l;
  const T h10 = (1 - D * D + B * (B + 2 * D)) * r, h11 = (1 - (B + D) * (B + D)) * r * l;
  const T h12 = ((B + D) * e2 - 3 * B - D) * r, h13 = (D * e2 + 2 * B - D) * r * l;
  const T h[4][4] = {{h00, h01, h02, h03}, {h10, h11, h12, h13}, {h02, -h03, h00, -h01}, {h12, -h13, h10, -h11}};
  std::copy(&h[0][0], &h[0][0] + 16, &e.to_coefficients[0][0]);
  // K = G H^-1, symmetric as it stands: EI beta^3, EI beta^2 and EI beta
  // times pure numbers.
  const T b = s.beta, b1 = T(s.EI) * b, b2 = b1 * b, b3 = b2 * b;
  const T k00 = 4 * (1 + 4 * B * D - e2 * e2) * r * b3, k01 = 2 * ((1 + e2) * (1 + e2) - 4 * D * D) * r * b2;
  const T k02 = -8 * ((B - D) * e2 + B + D) * r * b3, k03 = 8 * B * g * r * b2;
  const T k11 = 2 * (1 - 4 * B * D - e2 * e2) * r * b1, k12 = -k03;
  const T k13 = 4 * ((B + D) * e2 + B - D) * r * b1;
  const T k[4][4] = {{k00, k01, k02, k03}, {k01, k11, k12, k13}, {k02, k12, k00, -k01}, {k03, k13, -k01, k11}};
  std::copy(&k[0][0], &k[0][0] + 16, &e.K[0][0]);
}

// The series basis: psi_j(x / L) with psi_j^(i)(0) = [i == j], so the
// coefficients c are the state at the left end (w, L theta, L^2 w'',
// L^3 w''') and the state at the right end is T c with T[i][j] =
// psi_(j-i)(1). With u the displacements' part, u(L) = T11 u(0) + T12 c'
// for the other two coefficients c', so c' = T12^-1 (u(L) - T11 u(0)): one
// 2 x 2 inverse, whose determinant is near 1 / 12 on every short span; G
// then comes from the rows of T.
template <class T>
void series_element(const SpanSolution& s, ElementOf<T>& e) {
  T p[krylov_count];
  T mu;
  if constexpr (std::is_same_v<T, double>) {
    far_end_psi(s, p);
    const double bl = s.beta * s.length;
    mu = 4 * bl * bl * bl * bl;
  } else {
    const T bl = s.beta * s.length;  // as the double series takes it
    mu = 4 * bl * bl * bl * bl;
    krylov<T>(mu, 1, p);
  }
  const T L = s.length, EI = s.EI, m3 = -mu * p[3];
  const T r = 1 / (p[2] * p[2] - p[1] * p[3]);
  const T i00 = p[2] * r, i01 = -p[3] * r, i10 = -p[1] * r, i11 = p[2] * r;  // T12^-1
  const T tc[4][4] = {{1, 0, 0, 0},
                      {0, L, 0, 0},
                      {-(i00 * p[0] + i01 * m3), -(i00 * p[1] + i01 * p[0]) * L, i00, i01 * L},
                      {-(i10 * p[0] + i11 * m3), -(i10 * p[1] + i11 * p[0]) * L, i10, i11 * L}};
  std::copy(&tc[0][0], &tc[0][0] + 16, &e.to_coefficients[0][0]);
  // f = (-V(0), M(0), V(L), -M(L)) from L^2 w'' and L^3 w''' at the ends.
  const T a = EI / (L * L * L), b = EI / (L * L);
  const T t3[4] = {-mu * p[1], -mu * p[2], m3, p[0]}, t2[4] = {-mu * p[2], m3, p[0], p[1]};
  for (int j = 0; j < 4; ++j) {
    T s3 = 0, s2 = 0;
    for (int i = 0; i < 4; ++i) s3 += t3[i] * tc[i][j], s2 += t2[i] * tc[i][j];
    e.K[0][j] = a * tc[3][j], e.K[1][j] = -b * tc[2][j], e.K[2][j] = -a * s3, e.K[3][j] = b * s2;
  }
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) e.K[i][j] = e.K[j][i] = (e.K[i][j] + e.K[j][i]) / 2;
}

}  // namespace element_parts

template <class T>
[[gnu::always_inline]] inline void build_element(const SpanSolution& s, const SpanTerm* terms, ElementOf<T>& e) {
  using namespace element_parts;
  if (s.foundation == 0) {
    std::fill(e.load_ends, e.load_ends + 4, T(0));
    return build_cubic_element(s, terms, e.K, e.to_coefficients, e.fixed, e.load_coefficients);
  }
  if (s.decaying) decaying_element(s, e);
  else series_element(s, e);
  // The loads' part in double in either type: its end values are of the
  // size of the bending they cause, and double holds all of them.
  T load_forces[4];
  SpanValues left, right;
  load_ends(s, terms, left, right);
  ends(left, right, e.load_ends, load_forces);
  for (int r = 0; r < 4; ++r) {
    T sum = load_forces[r];
    for (int j = 0; j < 4; ++j) sum -= e.K[r][j] * e.load_ends[j];
    e.fixed[r] = sum, e.load_coefficients[r] = 0;
  }
}

}  // namespace engine
