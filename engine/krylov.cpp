#include "engine/krylov.h"

#include <cmath>

namespace engine {
namespace {

constexpr int max_terms = 12;

// 1 / k! for k up to 4 max_terms + krylov_count.
struct InverseFactorials {
  double v[4 * max_terms + krylov_count];
  constexpr InverseFactorials() : v() {
    v[0] = 1;
    for (int k = 1; k < 4 * max_terms + krylov_count; ++k) v[k] = v[k - 1] / k;
  }
};
constexpr InverseFactorials inverse_factorial;

}  // namespace

void krylov(double mu, double xi, double psi[krylov_count]) {
  if (mu == 0) {  // no foundation: the powers alone
    double power = 1;
    for (int j = 0; j < krylov_count; ++j) psi[j] = power * inverse_factorial.v[j], power *= xi;
    return;
  }
  const double x4 = xi * xi * xi * xi;
  const double y = -mu * x4;
  // Terms to take: until |y|^n / (4n)! is below the last bit of the leading 1.
  int terms = 1;
  if (y != 0) {
    const double a = std::fabs(y);
    double t = 1;
    while (terms < max_terms) {
      t *= a;
      if (t * inverse_factorial.v[4 * terms] < 1e-17) break;
      ++terms;
    }
  }
  double power = 1;  // xi^j
  for (int j = 0; j < krylov_count; ++j) {
    double s = inverse_factorial.v[4 * (terms - 1) + j];
    for (int n = terms - 2; n >= 0; --n) s = s * y + inverse_factorial.v[4 * n + j];
    psi[j] = power * s;
    power *= xi;
  }
}

}  // namespace engine
