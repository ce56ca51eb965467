#pragma once
// What the results need of a span beyond its sections, in one walk from
// its left end to its right: the values at its ends, the largest and
// smallest moment and shear and the largest deflection with where they
// are, and on a foundation the integrals of w and x w.
//
// The extremes are at the span's ends and load points (both sides), where
// V = 0 (moment), where dV/dx = 0 (shear, on a foundation) and where
// theta = 0 (deflection). Between load points the state (w, theta, M, V)
// is carried from piece to piece, each load's jump added where it acts.
// Without foundation the solution of a piece is a polynomial (M of degree
// 2); on a foundation each piece is cut into stretches of at most 2 / beta
// and the state carried across them by the closed-form initial-value
// functions, taken again from the span's own closed form every few
// stretches so that rounding does not grow with the waves. Each zero is
// found in closed form or by safeguarded Newton steps on the closed form,
// so the abscissae and values are exact to rounding, not sampled.

#include "engine/engine.h"
#include "engine/span_element.h"

namespace engine {

// Abscissae from the span's left end.
struct SpanExtremes {
  Extreme M_max, M_min, V_max, V_min, w_max;
};

// Sets r's end moments and shears (at 0 a load there counted, at L not)
// and its extremes, their abscissae from the beam's left end, and the
// integrals of w and x w over the span (0 without foundation); r's points
// are left as they are.
void span_summary(const SpanSolution& s, const SpanTerm* terms, SpanResult& r, SpanIntegral& integral);

}  // namespace engine
