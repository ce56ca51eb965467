#include "engine/element.h"

#include "engine/krylov.h"

namespace engine {

// psi_j^(m)(0) = [j == m], and at the far end the series of krylov.h in
// the wide type. A weakly held span is a short one (a long span on a
// foundation is held by it), so the decaying waves, which keep every digit
// they need in double, come from span_element.
void wide_basis_ends(const SpanSolution& s, WideEnds left[4], WideEnds right[4]) {
  if (s.decaying) {
    SpanValues l[4], r[4];
    basis_ends(s, l, r);
    for (int j = 0; j < 4; ++j)
      left[j] = element_parts::ends_of<Wide>(l[j]), right[j] = element_parts::ends_of<Wide>(r[j]);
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

}  // namespace engine
