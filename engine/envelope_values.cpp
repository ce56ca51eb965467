#include "engine/envelope_values.h"

#include <algorithm>

#include "engine/span_element.h"

namespace engine {

// A block holds whole sections and whole reactions.
static_assert(BLOCK % 4 == 0);

SlotValues::SlotValues(const std::vector<Solution>& solutions, const std::vector<EnvelopeSection>& sections,
                       std::size_t reactions)
    : solutions_(solutions), sections_(sections), reactions_(reactions), values_(solutions.size() * BLOCK) {}

const double* SlotValues::block(std::size_t first) {
  const std::size_t end = std::min(first + BLOCK, slots());
  if (end < first + BLOCK) std::fill(values_.begin(), values_.end(), 0.0);
  if (solutions_.empty()) return values_.data();
  std::size_t slot = first;
  for (; slot < end && slot < 4 * sections_.size(); slot += 4) section(slot / 4, slot - first);
  for (; slot < end; slot += 2) reaction((slot - 4 * sections_.size()) / 2, slot - first);
  return values_.data();
}

// The solutions of one span differ only in their coefficients and loads,
// so the basis is evaluated once for all of them, and the loads only where
// a share has some. The basis sums go two quantities at a time, each lane
// adding its own terms in the same order as one at a time.
void SlotValues::section(std::size_t s, std::size_t at) {
  using Pair = double __attribute__((vector_size(16)));
  const EnvelopeSection& place = sections_[s];
  SpanValues basis[4];
  basis_at(solutions_[0].spans[place.span], place.span_x, basis);
  Pair M_V[4], w_theta[4];
  for (int b = 0; b < 4; ++b) M_V[b] = Pair{basis[b].M, basis[b].V}, w_theta[b] = Pair{basis[b].w, basis[b].theta};
  for (std::size_t j = 0; j < solutions_.size(); ++j) {
    const SpanSolution& span = solutions_[j].spans[place.span];
    SpanValues q;
    if (span.terms > 0) q = load_values(span, solutions_[j].terms.data() + span.first_term, place.span_x, place.side);
    Pair first = {q.M, q.V}, second = {q.w, q.theta};
    for (int b = 0; b < 4; ++b) first += span.c[b] * M_V[b], second += span.c[b] * w_theta[b];
    double* slot = values_.data() + j * BLOCK + at;
    slot[0] = first[0], slot[1] = first[1], slot[2] = second[0], slot[3] = second[1];
  }
}

void SlotValues::reaction(std::size_t r, std::size_t at) {
  for (std::size_t j = 0; j < solutions_.size(); ++j) {
    double* slot = values_.data() + j * BLOCK + at;
    slot[0] = solutions_[j].reactions[r].force, slot[1] = solutions_[j].reactions[r].moment;
  }
}

}  // namespace engine
