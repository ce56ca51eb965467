#pragma once
// One span as the displacement method sees it: its stiffness, the forces
// at its ends with the ends held, and the map from its end displacements to
// the coefficients of its homogeneous part; in double, or in the wide type
// for a beam that double cannot hold (wide.h). With H the end displacements
// and G the end forces of the span's four homogeneous basis functions,
// K = G H^-1.
//
// Defined here and inlined into the solve: as a call of its own the
// element cost the stream some 40 instructions a span more.

#include <algorithm>
#include <type_traits>

#include "engine/cubic_element.h"
#include "engine/engine.h"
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

// A basis function's values at one end in the wide type.
struct WideEnds {
  Wide w = 0, theta = 0, M = 0, V = 0;
};

// The four basis functions' values at the span's two ends in the wide type
// (element.cpp).
void wide_basis_ends(const SpanSolution& s, WideEnds left[4], WideEnds right[4]);

namespace element_parts {

template <class T>
using Matrix4 = T[4][4];

// In double the values as span_element.h gives them, read in place.
template <class T>
using Ends = std::conditional_t<std::is_same_v<T, double>, SpanValues, WideEnds>;

template <class T>
Ends<T> ends_of(const SpanValues& v) {
  if constexpr (std::is_same_v<T, double>) return v;
  else return {v.w, v.theta, v.M, v.V};
}

template <class T>
void basis_ends_in(const SpanSolution& s, Ends<T> left[4], Ends<T> right[4]) {
  if constexpr (std::is_same_v<T, double>) basis_ends(s, left, right);
  else wide_basis_ends(s, left, right);
}

// End displacements (w, theta at 0; w, theta at L) and end forces (the
// forces the nodes apply to the span, downward and clockwise positive) of
// one function, from its values at the two ends.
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
[[gnu::always_inline]] inline void invert(Matrix4<T> a, Matrix4<T> inverse) {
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

}  // namespace element_parts

template <class T>
[[gnu::always_inline]] inline void build_element(const SpanSolution& s, const SpanTerm* terms, ElementOf<T>& e) {
  using namespace element_parts;
  if (s.foundation == 0) {
    std::fill(e.load_ends, e.load_ends + 4, T(0));
    return build_cubic_element(s, terms, e.K, e.to_coefficients, e.fixed, e.load_coefficients);
  }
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
    e.fixed[r] = sum, e.load_coefficients[r] = 0;
  }
}

}  // namespace engine
