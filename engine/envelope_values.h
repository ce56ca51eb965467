#pragma once
// The shares' values at the slots of an envelope, a block of slots at a
// time: four slots per section (M, V, w, theta), then two per reaction
// (force, moment).

#include <cstddef>
#include <vector>

#include "engine/envelope.h"
#include "engine/envelope_bounds.h"

namespace engine {

class SlotValues {
 public:
  // The solutions of every share, all of one beam with `reactions` reactions.
  SlotValues(const std::vector<Solution>& solutions, const std::vector<EnvelopeSection>& sections,
             std::size_t reactions);

  std::size_t slots() const { return 4 * sections_.size() + 2 * reactions_; }

  // The values at the slots first to first + BLOCK - 1 (first a multiple
  // of BLOCK) as block_bounds reads them; valid until the next call.
  const double* block(std::size_t first);

 private:
  void section(std::size_t s, std::size_t at);
  void reaction(std::size_t r, std::size_t at);

  const std::vector<Solution>& solutions_;
  const std::vector<EnvelopeSection>& sections_;
  std::size_t reactions_;
  std::vector<double> values_;  // share j's at slot i of the block: values_[j * BLOCK + i]
};

}  // namespace engine
