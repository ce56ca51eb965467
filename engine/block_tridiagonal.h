#pragma once
// A symmetric positive definite system whose matrix is block tridiagonal
// in 2 x 2 blocks (a beam's nodes, each with its deflection and rotation),
// solved by block LDL^T in time linear in the number of blocks, in double
// or in the wide type of wide.h.

#include <array>
#include <vector>

#include "engine/wide.h"

namespace engine {

template <class T>
using BlockOf = std::array<T, 4>;  // row by row: [0] [1] / [2] [3]
template <class T>
using PairOf = std::array<T, 2>;

template <class T>
struct BlockSystemOf {
  std::vector<BlockOf<T>> diagonal;  // one per node
  std::vector<BlockOf<T>> upper;     // between node k and node k + 1
  std::vector<PairOf<T>> rhs;        // one per node; becomes the solution
  void resize(int nodes);  // sizes the lists, keeping what they hold
};

// Solves in place; returns the first node whose pivot block is not
// positive definite by a margin, or -1 when the system is solved. Both
// pivots of a node, its deflection's and then its rotation's, must stand
// above `margin` times its diagonal as it was assembled: below it the
// stiffness that holds the node is lost in the rounding of the larger
// terms it was summed with.
template <class T>
int solve_in_place(BlockSystemOf<T>& system, T margin);

}  // namespace engine
