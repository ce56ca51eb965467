#pragma once
// The bounds of one combination at a block of slots (a slot is a quantity
// at a section, or a reaction's force or moment) from the values of the
// shares there.

#include <cstddef>
#include <vector>

#include "engine/envelope.h"

namespace engine {

// The shares of one case as a combination sees them, numbers first to
// last - 1 (a case's shares are numbered in a row); `bit` says which bit
// of Bound::unfavourable is its own (-1 for the top-level loads).
struct Group {
  double favourable = 1, unfavourable = 1;
  bool patterned = false;
  int bit = -1;
  int first = 0, last = 0;
};

// Slots taken together, in pairs of vector lanes.
inline constexpr std::size_t BLOCK = 8;

// The largest and smallest value of the slots first to first + count - 1
// (count at most BLOCK) over every pattern and factor of the groups, with
// the factors that give them, in bounds[0] to bounds[count - 1]. `values`
// holds each share's values at the block's slots (share j's at slot
// first + i is values[j * BLOCK + i], zero past count). The loaded shares
// go in `out.patterns`, which has `out.words` words for each bound, the
// slot's maximum then its minimum, slot after slot.
void block_bounds(const double* values, const std::vector<Group>& groups, std::size_t first, std::size_t count,
                  Bounds* bounds, CombinationEnvelope& out);

}  // namespace engine
