#pragma once
// The initial-value functions of the beam on a Winkler foundation, in the
// span's own scale: with xi = x / L and mu = 4 (beta L)^4,
//   psi_j(xi) = sum over n of (-mu)^n xi^(4n+j) / (4n+j)!,
// so that psi_j' = psi_(j-1), psi_0' = -mu psi_3 and psi_j^(i)(0) = [i == j].
// Without foundation (mu = 0) they are xi^j / j!. The series converge fast
// for the short arguments they are used with (beta L up to about 1.5).

#include "engine/wide.h"

namespace engine {

constexpr int krylov_count = 7;  // psi_0 to psi_6: deflection, its derivatives and two integrals

// In double, and in the wide type for the beams that need it (wide.h),
// each to the last bit of its own precision.
template <class T>
void krylov(T mu, T xi, T psi[krylov_count]);

// psi_i for i from -3 to 6: below 0 by the derivative rule psi_(i) = -mu psi_(i+4).
template <class T>
T krylov_at(T mu, const T psi[krylov_count], int i) {
  return i >= 0 ? psi[i] : -mu * psi[i + 4];
}

}  // namespace engine
