#pragma once
// The largest and smallest moment and shear of a span and its largest
// deflection, where they are: at the span's ends and load points (both
// sides), where V = 0 (moment), where dV/dx = 0 (shear, on a foundation) and
// where theta = 0 (deflection). Without foundation the solution between
// load points is a polynomial (M of degree 2), taken from the closed form
// at the piece's middle; on a foundation it is the Taylor polynomial about
// the middle of a short stretch, cut at rounding. Each zero is found in
// closed form or by safeguarded Newton steps on those polynomials, so the
// abscissae and values are exact to rounding, not sampled.

#include "engine/engine.h"

namespace engine {

// Abscissae from the span's left end.
struct SpanExtremes {
  Extreme M_max, M_min, V_max, V_min, w_max;
};

SpanExtremes span_extremes(const SpanSolution& s, const SpanTerm* terms);

}  // namespace engine
