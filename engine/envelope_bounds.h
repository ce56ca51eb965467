#pragma once
// The bounds of one combination at every slot (a quantity at a section, or
// a reaction's force or moment) from the values of the shares there.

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

// Every share's value at every slot, share by share: share j's at slot i is
// of(j)[i]. The slots run on to a whole number of blocks, the ones past
// `slots` zero: the bounds are found a block of slots at a time, in loops
// of a fixed length that the compiler turns into vector instructions.
struct ShareValues {
  static constexpr std::size_t BLOCK = 8;

  ShareValues(std::size_t share_count, std::size_t slot_count)
      : shares(share_count), slots(slot_count), stride((slot_count + BLOCK - 1) / BLOCK * BLOCK),
        values(shares * stride) {}

  double* of(int share) { return values.data() + static_cast<std::size_t>(share) * stride; }
  const double* of(int share) const { return values.data() + static_cast<std::size_t>(share) * stride; }

  std::size_t shares, slots, stride;
  std::vector<double> values;
};

// Each slot's largest and smallest value over every pattern and factor of
// the groups, with the factors that give them; their loaded shares go in
// `out.patterns`, `out.words` words for each bound, the slot's maximum
// then its minimum, slot after slot.
std::vector<Bounds> slot_bounds(const ShareValues& values, const std::vector<Group>& groups, CombinationEnvelope& out);

}  // namespace engine
