#pragma once
// A symmetric positive definite system whose matrix is block tridiagonal
// in 2 x 2 blocks (a beam's nodes, each with its deflection and rotation),
// solved by block LDL^T in time linear in the number of blocks.

#include <array>
#include <vector>

namespace engine {

using Block = std::array<double, 4>;  // row by row: [0] [1] / [2] [3]
using Pair = std::array<double, 2>;

struct BlockSystem {
  std::vector<Block> diagonal;  // one per node
  std::vector<Block> upper;     // between node k and node k + 1
  std::vector<Pair> rhs;        // one per node; becomes the solution
  void reset(int nodes);
};

// Solves in place; returns the first node whose pivot block is not positive
// definite, or -1 when the system is solved.
int solve_in_place(BlockSystem& system);

}  // namespace engine
