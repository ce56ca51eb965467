#include "engine/krylov.h"

#include <cmath>

namespace engine {
namespace {

constexpr int max_terms = 12;

// 1 / k! for k up to 4 max_terms + krylov_count.
template <class T>
struct InverseFactorials {
  T v[4 * max_terms + krylov_count];
  constexpr InverseFactorials() : v() {
    v[0] = 1;
    for (int k = 1; k < 4 * max_terms + krylov_count; ++k) v[k] = v[k - 1] / k;
  }
};
template <class T>
constexpr InverseFactorials<T> inverse_factorial;

// A term below this part of the leading 1 changes nothing in T.
template <class T>
constexpr T negligible = 1e-17;
template <>
constexpr Wide negligible<Wide> = 1e-36;

}  // namespace

template <class T>
void krylov(T mu, T xi, T psi[krylov_count]) {
  const T* inverse = inverse_factorial<T>.v;
  if (mu == 0) {  // no foundation: the powers alone
    T power = 1;
    for (int j = 0; j < krylov_count; ++j) psi[j] = power * inverse[j], power *= xi;
    return;
  }
  const T x4 = xi * xi * xi * xi;
  const T y = -mu * x4;
  // Terms to take: until |y|^n / (4n)! is below the last bit of the leading 1.
  int terms = 1;
  if (y != 0) {
    const T a = magnitude(y);
    T t = 1;
    while (terms < max_terms) {
      t *= a;
      if (t * inverse[4 * terms] < negligible<T>) break;
      ++terms;
    }
  }
  T power = 1;  // xi^j
  for (int j = 0; j < krylov_count; ++j) {
    T s = inverse[4 * (terms - 1) + j];
    for (int n = terms - 2; n >= 0; --n) s = s * y + inverse[4 * n + j];
    psi[j] = power * s;
    power *= xi;
  }
}

template void krylov<double>(double, double, double[krylov_count]);
template void krylov<Wide>(Wide, Wide, Wide[krylov_count]);

}  // namespace engine
