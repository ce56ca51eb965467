#include "engine/block_tridiagonal.h"

namespace engine {

template <class T>
void BlockSystemOf<T>::resize(int nodes) {
  diagonal.resize(nodes);
  upper.resize(nodes > 0 ? nodes - 1 : 0);
  rhs.resize(nodes);
}

namespace {

// The inverse of a symmetric 2 x 2 block, or false when it is not positive
// definite: both pivots, b[0] and the Schur complement, must stand above
// `margin` times the diagonal as it was assembled (`as_assembled`).
template <class T>
bool invert(BlockOf<T>& b, const BlockOf<T>& as_assembled, T margin) {
  const T det = b[0] * b[3] - b[1] * b[1];
  if (!(b[0] > margin * as_assembled[0] && det > margin * as_assembled[3] * b[0])) return false;
  const T r = 1 / det;
  b = {b[3] * r, -b[1] * r, -b[1] * r, b[0] * r};
  return true;
}

template <class T>
PairOf<T> times(const BlockOf<T>& b, const PairOf<T>& v) {
  return {b[0] * v[0] + b[1] * v[1], b[2] * v[0] + b[3] * v[1]};
}

}  // namespace

// Forward: D_k = A_k - U_(k-1)^T D_(k-1)^-1 U_(k-1), kept inverted, with
// W_k = D_k^-1 U_k in place of U_k; then back: x_k = D_k^-1 y_k - W_k x_(k+1).
template <class T>
int solve_in_place(BlockSystemOf<T>& s, T margin) {
  const int n = static_cast<int>(s.diagonal.size());
  BlockOf<T> assembled = n > 0 ? s.diagonal[0] : BlockOf<T>{};
  for (int k = 0; k < n; ++k) {
    BlockOf<T>& d = s.diagonal[k];
    if (!invert(d, assembled, margin)) return k;
    if (k + 1 == n) break;
    BlockOf<T>& u = s.upper[k];
    const BlockOf<T> w = {d[0] * u[0] + d[1] * u[2], d[0] * u[1] + d[1] * u[3],
                          d[2] * u[0] + d[3] * u[2], d[2] * u[1] + d[3] * u[3]};
    BlockOf<T>& next = s.diagonal[k + 1];
    assembled = next;
    next[0] -= u[0] * w[0] + u[2] * w[2];
    next[1] -= u[0] * w[1] + u[2] * w[3];
    next[3] -= u[1] * w[1] + u[3] * w[3];
    next[2] = next[1];
    const PairOf<T>& y = s.rhs[k];
    s.rhs[k + 1][0] -= w[0] * y[0] + w[2] * y[1];
    s.rhs[k + 1][1] -= w[1] * y[0] + w[3] * y[1];
    u = w;
  }
  for (int k = n - 1; k >= 0; --k) {
    PairOf<T> x = times(s.diagonal[k], s.rhs[k]);
    if (k + 1 < n) {
      const PairOf<T> after = times(s.upper[k], s.rhs[k + 1]);
      x[0] -= after[0], x[1] -= after[1];
    }
    s.rhs[k] = x;
  }
  return -1;
}

template struct BlockSystemOf<double>;
template struct BlockSystemOf<Wide>;
template int solve_in_place<double>(BlockSystemOf<double>&, double);
template int solve_in_place<Wide>(BlockSystemOf<Wide>&, Wide);

}  // namespace engine
