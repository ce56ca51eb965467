// The element from the span's closed form: with H the end displacements
// and G the end forces of its four homogeneous basis functions, K = G H^-1.

#include "engine/element.h"

#include <algorithm>
#include <type_traits>

#include "engine/krylov.h"
#include "engine/span_element.h"

namespace engine {
namespace {

template <class T>
using Matrix4 = T[4][4];

// A function's values at one end: in double span_element.h's own, which
// build_element then reads in place.
struct WideEnds {
  Wide w = 0, theta = 0, M = 0, V = 0;
};
template <class T>
using Ends = std::conditional_t<std::is_same_v<T, double>, SpanValues, WideEnds>;

template <class T>
Ends<T> ends_of(const SpanValues& v) {
  if constexpr (std::is_same_v<T, double>) return v;
  else return {v.w, v.theta, v.M, v.V};
}

// End displacements and end forces of one function, from its values at the two ends.
template <class E, class T>
void ends(const E& left, const E& right, T d[4], T f[4]) {
  d[0] = left.w, d[1] = left.theta, d[2] = right.w, d[3] = right.theta;
  f[0] = -left.V, f[1] = left.M, f[2] = right.V, f[3] = -right.M;
}

// row -= f * pivot, element by element (rows of 4 that do not overlap,
// which lets the compiler take two elements at a time).
template <class T>
void subtract_row(T* __restrict row, const T* __restrict pivot, T f) {
  for (int j = 0; j < 4; ++j) row[j] -= f * pivot[j];
}

// Gauss-Jordan elimination with partial pivoting; the matrix is well
// conditioned in either basis once its rotation rows are scaled.
template <class T>
void invert(Matrix4<T> a, Matrix4<T> inverse) {
  std::fill(&inverse[0][0], &inverse[0][0] + 16, T(0));
  for (int i = 0; i < 4; ++i) inverse[i][i] = 1;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (magnitude(a[r][col]) > magnitude(a[pivot][col])) pivot = r;
    if (pivot != col) {
      std::swap(a[col], a[pivot]);
      std::swap(inverse[col], inverse[pivot]);
    }
    const T p = 1 / a[col][col];
    for (int j = 0; j < 4; ++j) a[col][j] *= p, inverse[col][j] *= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const T f = a[r][col];
      if (f == 0) continue;
      subtract_row(a[r], a[col], f);
      subtract_row(inverse[r], inverse[col], f);
    }
  }
}

// The basis functions' values at the span's ends, as span_element.h has them.
template <class T>
void basis_ends_in(const SpanSolution& s, Ends<T> left[4], Ends<T> right[4]) {
  basis_ends(s, left, right);
}

// The same in the wide type: psi_j^(m)(0) = [j == m], and at the far end
// the series of krylov.h in that type. A weakly held span is a short one
// (a long span on a foundation is held by it), so the decaying waves,
// which hold every digit they need in double, come from span_element.
template <>
void basis_ends_in<Wide>(const SpanSolution& s, Ends<Wide> left[4], Ends<Wide> right[4]) {
  if (s.decaying) {
    SpanValues l[4], r[4];
    basis_ends(s, l, r);
    for (int j = 0; j < 4; ++j) left[j] = ends_of<Wide>(l[j]), right[j] = ends_of<Wide>(r[j]);
    return;
  }
  const Wide bl = s.beta * s.length;  // as the double series takes it
  const Wide mu = 4 * bl * bl * bl * bl;
  Wide psi[krylov_count];
  krylov<Wide>(mu, 1, psi);
  const Wide L = s.length, EI = s.EI;
  auto values = [&](const Wide d[4]) {
    return WideEnds{d[0], d[1] / L, -EI * d[2] / (L * L), -EI * d[3] / (L * L * L)};
  };
  for (int j = 0; j < 4; ++j) {
    Wide at0[4] = {0, 0, 0, 0}, at1[4];
    at0[j] = 1;
    for (int i = 0; i < 4; ++i) at1[i] = krylov_at(mu, psi, j - i);
    left[j] = values(at0), right[j] = values(at1);
  }
}

}  // namespace

template <class T>
void build_element(const SpanSolution& s, const SpanTerm* terms, ElementOf<T>& e) {
  Matrix4<T> H, G;
  Ends<T> left[4], right[4];
  basis_ends_in<T>(s, left, right);
  for (int j = 0; j < 4; ++j) {
    T d[4], f[4];
    ends(left[j], right[j], d, f);
    for (int r = 0; r < 4; ++r) H[r][j] = d[r], G[r][j] = f[r];
  }
  // Rotations times the basis's length make every entry of H a pure number.
  const T l = s.decaying ? 1 / s.beta : s.length;
  for (int j = 0; j < 4; ++j) H[1][j] *= l, H[3][j] *= l;
  Matrix4<T> inverse;
  invert(H, inverse);
  for (int r = 0; r < 4; ++r) {
    inverse[r][1] *= l, inverse[r][3] *= l;
    for (int j = 0; j < 4; ++j) e.to_coefficients[r][j] = inverse[r][j];
  }
  // K = G H^-1, each entry summed over i in order, a row at a time.
  for (int r = 0; r < 4; ++r) {
    T row[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) row[j] += G[r][i] * inverse[i][j];
    for (int j = 0; j < 4; ++j) e.K[r][j] = row[j];
  }
  for (int r = 0; r < 4; ++r)
    for (int j = r + 1; j < 4; ++j) e.K[r][j] = e.K[j][r] = (e.K[r][j] + e.K[j][r]) / 2;
  // The loads' part in double in either type: its end values are of the
  // size of the bending they cause, and double holds all of them.
  T load_forces[4];
  ends(ends_of<T>(load_values(s, terms, 0, Side::left)), ends_of<T>(load_values(s, terms, s.length, Side::right)),
       e.load_ends, load_forces);
  for (int r = 0; r < 4; ++r) {
    T sum = load_forces[r];
    for (int j = 0; j < 4; ++j) sum -= e.K[r][j] * e.load_ends[j];
    e.fixed[r] = sum;
  }
}

template void build_element<double>(const SpanSolution&, const SpanTerm*, ElementOf<double>&);
template void build_element<Wide>(const SpanSolution&, const SpanTerm*, ElementOf<Wide>&);

}  // namespace engine
