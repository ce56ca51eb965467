#pragma once
// One span as the displacement method sees it: its stiffness, the forces
// at its ends with the ends held, and the map from its end displacements to
// the coefficients of its homogeneous part; in double, or in the wide type
// for a beam that double cannot hold (wide.h).

#include "engine/engine.h"
#include "engine/wide.h"

namespace engine {

template <class T>
struct ElementOf {
  T to_coefficients[4][4];  // end displacements -> homogeneous coefficients
  T K[4][4];                // end displacements -> end forces
  T load_ends[4];           // end displacements of the loads' part
  T fixed[4];               // end forces with the ends held
};

// End displacements are (w, theta at 0; w, theta at L); end forces are the
// forces the nodes apply to the span, downward and clockwise positive.
template <class T>
void build_element(const SpanSolution& s, const SpanTerm* terms, ElementOf<T>& e);

}  // namespace engine
