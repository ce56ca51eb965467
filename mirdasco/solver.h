// The continuous beam on hinged supports, solved by the displacement method
// on the support rotations.
#pragma once

#include <string>

#include "mirdasco/beam_data.h"

namespace mirdasco {

// The number of spans as a whole number (the count is kept as a real, and
// the page loops take its whole part).
int span_count_of(const BeamData& beam);

// Why the beam cannot be solved, in Italian for the user, or "" when it can:
// a count outside 1 to 16, a length, web, height or modulus not above 0, a
// negative flange, a value that is not a number, or data so extreme that a
// section or the solution leaves the range of a float.
std::string beam_data_problem(const BeamData& beam);

// Fills every entry 1..n (spans) and 1..n+1 (supports) of `results`.
// Throws std::invalid_argument, with the message of beam_data_problem, for
// a beam that breaks the input rules, instead of dividing by zero.
void solve_beam(const BeamData& beam, BeamResults& results);

struct SpanForces {
  float moment;
  float shear;
};

// Bending moment and shear at abscissa x (m) of span i, x from its left
// support.
SpanForces span_forces_at(const BeamData& beam, const BeamResults& results, int span, float x);

}  // namespace mirdasco
