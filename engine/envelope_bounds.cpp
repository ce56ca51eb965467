// A block of slots at a time: for each case of the combination the sums of
// its shares under each factor, the worse factor of each bound, and the
// shares that make it worse. Every sum runs over the case's shares in order
// and the cases' sums are added to the bound in the combination's order, as
// a single arrangement would add them, so that a bound is the very number
// its arrangement solved alone gives.

#include "engine/envelope_bounds.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

constexpr std::size_t BLOCK = ShareValues::BLOCK;

// The bounds of a block of slots in the making.
struct Block {
  std::size_t first = 0;  // slot
  double max[BLOCK] = {}, min[BLOCK] = {};
  std::uint64_t max_unfavourable[BLOCK] = {}, min_unfavourable[BLOCK] = {};
};

// One case's sums at each slot of a block, for each bound and factor.
struct Sums {
  double max_f[BLOCK] = {}, max_u[BLOCK] = {}, min_f[BLOCK] = {}, min_u[BLOCK] = {};
};

Sums fixed_sums(const ShareValues& values, const Group& g, std::size_t first) {
  Sums s;
  for (int j = g.first; j < g.last; ++j) {
    const double* v = values.of(j) + first;
    for (std::size_t i = 0; i < BLOCK; ++i) s.max_f[i] += g.favourable * v[i], s.max_u[i] += g.unfavourable * v[i];
  }
  std::copy(s.max_f, s.max_f + BLOCK, s.min_f);
  std::copy(s.max_u, s.max_u + BLOCK, s.min_u);
  return s;
}

// A patterned case's shares count only where they make the bound worse.
Sums patterned_sums(const ShareValues& values, const Group& g, std::size_t first) {
  Sums s;
  for (int j = g.first; j < g.last; ++j) {
    const double* v = values.of(j) + first;
    for (std::size_t i = 0; i < BLOCK; ++i) {
      const double f = g.favourable * v[i], u = g.unfavourable * v[i];
      s.max_f[i] += std::max(f, 0.0), s.max_u[i] += std::max(u, 0.0);
      s.min_f[i] += std::min(f, 0.0), s.min_u[i] += std::min(u, 0.0);
    }
  }
  return s;
}

// Each bound takes the case's worse sum; `max_factor` and `min_factor` get
// the factors taken.
void take_worse(const Group& g, const Sums& s, Block& b, double (&max_factor)[BLOCK], double (&min_factor)[BLOCK]) {
  const std::uint64_t bit = g.bit < 0 ? 0 : std::uint64_t{1} << g.bit;
  for (std::size_t i = 0; i < BLOCK; ++i) {
    const bool up = s.max_u[i] > s.max_f[i], down = s.min_u[i] < s.min_f[i];
    b.max[i] += up ? s.max_u[i] : s.max_f[i];
    b.min[i] += down ? s.min_u[i] : s.min_f[i];
    b.max_unfavourable[i] |= up ? bit : 0;
    b.min_unfavourable[i] |= down ? bit : 0;
    max_factor[i] = up ? g.unfavourable : g.favourable;
    min_factor[i] = down ? g.unfavourable : g.favourable;
  }
}

// The shares of a patterned case that make each bound worse under the
// factor it took, as bits of the first `count` slots' patterns, a word of
// 64 shares at a time.
void mark_patterns(const ShareValues& values, const Group& g, const Block& b, const double (&max_factor)[BLOCK],
                   const double (&min_factor)[BLOCK], std::size_t count, CombinationEnvelope& out) {
  for (int w = g.first / 64; w * 64 < g.last; ++w) {
    std::uint64_t max_bits[BLOCK] = {}, min_bits[BLOCK] = {};
    for (int j = std::max(g.first, 64 * w); j < std::min(g.last, 64 * w + 64); ++j) {
      const double* v = values.of(j) + b.first;
      const std::uint64_t bit = std::uint64_t{1} << (j % 64);
      for (std::size_t i = 0; i < BLOCK; ++i) {
        max_bits[i] |= max_factor[i] * v[i] > 0 ? bit : 0;
        min_bits[i] |= min_factor[i] * v[i] < 0 ? bit : 0;
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::uint64_t* slot = out.patterns.data() + 2 * (b.first + i) * out.words + static_cast<std::size_t>(w);
      slot[0] |= max_bits[i];
      slot[out.words] |= min_bits[i];
    }
  }
}

}  // namespace

std::vector<Bounds> slot_bounds(const ShareValues& values, const std::vector<Group>& groups, CombinationEnvelope& out) {
  out.words = (values.shares + 63) / 64;
  out.patterns.assign(2 * values.slots * out.words, 0);
  std::vector<Bounds> bounds(values.slots);
  for (std::size_t first = 0; first < values.slots; first += BLOCK) {
    Block b;
    b.first = first;
    const std::size_t count = std::min(BLOCK, values.slots - first);
    for (const Group& g : groups) {
      double max_factor[BLOCK], min_factor[BLOCK];
      take_worse(g, g.patterned ? patterned_sums(values, g, first) : fixed_sums(values, g, first), b, max_factor,
                 min_factor);
      if (g.patterned) mark_patterns(values, g, b, max_factor, min_factor, count, out);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const auto pattern = static_cast<std::uint32_t>(2 * (first + i) * out.words);
      bounds[first + i] = {{b.max[i], b.max_unfavourable[i], pattern},
                           {b.min[i], b.min_unfavourable[i], pattern + static_cast<std::uint32_t>(out.words)}};
    }
  }
  return bounds;
}

}  // namespace engine
