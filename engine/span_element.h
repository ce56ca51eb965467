#pragma once
// One span as an exact element: the closed-form solution inside it, from
// the coefficients of its homogeneous part and the loads on it.
//
// Two bases keep every term bounded. Without foundation, or with a short
// one (beta L up to 1.5), the initial-value functions psi_j of krylov.h;
// longer spans on a foundation use waves that decay from each end,
// e^-u cos u and e^-u sin u with u = beta x and u = beta (L - x), and the
// loads as on an endless beam, whose responses decay away from the load.

#include "engine/engine.h"
#include "engine/krylov.h"

namespace engine {

struct SpanValues {
  double w = 0, theta = 0, M = 0, V = 0;
};

// Sets the span's element (its length, EI, foundation, beta and basis);
// the rest of s is left as it is.
void set_span_solution(const Span& span, SpanSolution& s);

// Sets the scaled values of a load on the span.
void scale_term(const SpanSolution& s, SpanTerm& t);

// The whole solution at x from the span's left end.
SpanValues span_values(const SpanSolution& s, const SpanTerm* terms, double x, Side side);

// The loads' part alone (the homogeneous coefficients taken as 0).
SpanValues load_values(const SpanSolution& s, const SpanTerm* terms, double x, Side side);

// What the span's element is made of (element.h), through the same tables
// of recent values as every evaluation, where the span's walk finds them
// again: psi_0 to psi_6 at the right end (x = L) on the series basis, and
// A, B, C, D of beta L on the decaying one.
void far_end_psi(const SpanSolution& s, double psi[krylov_count]);
void far_end_waves(const SpanSolution& s, double waves[4]);

// The loads' part at the span's two ends for its element: load_values at
// 0 from the left and at L from the right, in one pass over the loads.
void load_ends(const SpanSolution& s, const SpanTerm* terms, SpanValues& left, SpanValues& right);

// The four homogeneous basis functions alone, at the span's two ends.
void basis_ends(const SpanSolution& s, SpanValues left[4], SpanValues right[4]);

// The four homogeneous basis functions at x: span_values is the sum of
// c[j] basis[j] and load_values. One set serves every solution of a span.
void basis_at(const SpanSolution& s, double x, SpanValues basis[4]);

// Over a span: the integral of w and of x w (x from the left end).
struct SpanIntegral {
  double w = 0, xw = 0;
};

}  // namespace engine
