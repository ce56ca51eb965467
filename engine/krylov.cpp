#include "engine/krylov.h"

#include <emmintrin.h>

#include <cmath>
#include <type_traits>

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
  if constexpr (std::is_same_v<T, double>) {
    // The same steps, psi_0 to psi_5 two to a register.
    const __m128d yy = _mm_set1_pd(y);
    const T* last = inverse + 4 * (terms - 1);
    __m128d s01 = _mm_loadu_pd(last), s23 = _mm_loadu_pd(last + 2), s45 = _mm_loadu_pd(last + 4);
    T s6 = last[6];
    for (int n = terms - 2; n >= 0; --n) {
      const T* f = inverse + 4 * n;
      s01 = _mm_add_pd(_mm_mul_pd(s01, yy), _mm_loadu_pd(f));
      s23 = _mm_add_pd(_mm_mul_pd(s23, yy), _mm_loadu_pd(f + 2));
      s45 = _mm_add_pd(_mm_mul_pd(s45, yy), _mm_loadu_pd(f + 4));
      s6 = s6 * y + f[6];
    }
    const T p1 = 1 * xi, p2 = p1 * xi, p3 = p2 * xi, p4 = p3 * xi, p5 = p4 * xi, p6 = p5 * xi;  // xi^j
    _mm_storeu_pd(psi, _mm_mul_pd(_mm_set_pd(p1, 1), s01));
    _mm_storeu_pd(psi + 2, _mm_mul_pd(_mm_set_pd(p3, p2), s23));
    _mm_storeu_pd(psi + 4, _mm_mul_pd(_mm_set_pd(p5, p4), s45));
    psi[6] = p6 * s6;
  } else {
    T power = 1;  // xi^j
    for (int j = 0; j < krylov_count; ++j) {
      T s = inverse[4 * (terms - 1) + j];
      for (int n = terms - 2; n >= 0; --n) s = s * y + inverse[4 * n + j];
      psi[j] = power * s;
      power *= xi;
    }
  }
}

template void krylov<double>(double, double, double[krylov_count]);
template void krylov<Wide>(Wide, Wide, Wide[krylov_count]);

}  // namespace engine
