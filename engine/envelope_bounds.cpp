// A block of slots at a time: for each case of the combination the sums of
// its shares under each factor, the worse factor of each bound, and the
// shares that make it worse. Every sum runs over the case's shares in order
// and the cases' sums are added to the bound in the combination's order, as
// a single arrangement would add them, so that a bound is the very number
// its arrangement solved alone gives.

#include "engine/envelope_bounds.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Two slots side by side: each operation on a Pair is one vector
// instruction (SSE2 on x86-64), as the compiler does not turn these loops
// into vector instructions by itself reliably. A comparison gives all
// ones in the lanes where it holds.
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t PAIRS = BLOCK / 2;

Pair load(const double* at) {
  Pair p;
  std::memcpy(&p, at, sizeof p);
  return p;
}

// Share j's values at the block's slots 2p and 2p + 1.
Pair share_pair(const double* values, int j, std::size_t p) {
  return load(values + static_cast<std::size_t>(j) * BLOCK + 2 * p);
}

// The bounds of a block of slots in the making.
struct Block {
  Pair max[PAIRS] = {}, min[PAIRS] = {};
  PairBits max_unfavourable[PAIRS] = {}, min_unfavourable[PAIRS] = {};
};

// One case's sums at two slots, for each bound and factor.
struct Sums {
  Pair max_f = {}, max_u = {}, min_f = {}, min_u = {};
};

// A case of one factor (a plain number) has one sum for each bound, the
// same under both factors: computed once.
template <bool one_factor>
Sums fixed_sums(const double* values, const Group& g, std::size_t p) {
  Sums s;
  for (int j = g.first; j < g.last; ++j) {
    const Pair v = share_pair(values, j, p);
    s.max_f += g.favourable * v;
    if constexpr (!one_factor) s.max_u += g.unfavourable * v;
  }
  if constexpr (one_factor) s.max_u = s.max_f;
  s.min_f = s.max_f, s.min_u = s.max_u;
  return s;
}

// A patterned case's shares count only where they make the bound worse:
// std::max(x, 0.0) and std::min(x, 0.0), lane by lane.
template <bool one_factor>
Sums patterned_sums(const double* values, const Group& g, std::size_t p) {
  const Pair zero = {};
  Sums s;
  for (int j = g.first; j < g.last; ++j) {
    const Pair v = share_pair(values, j, p);
    const Pair f = g.favourable * v;
    s.max_f += f < zero ? zero : f, s.min_f += zero < f ? zero : f;
    if constexpr (!one_factor) {
      const Pair u = g.unfavourable * v;
      s.max_u += u < zero ? zero : u, s.min_u += zero < u ? zero : u;
    }
  }
  if constexpr (one_factor) s.max_u = s.max_f, s.min_u = s.min_f;
  return s;
}

Sums sums(const double* values, const Group& g, std::size_t p) {
  const bool one = g.favourable == g.unfavourable;
  if (g.patterned) return one ? patterned_sums<true>(values, g, p) : patterned_sums<false>(values, g, p);
  return one ? fixed_sums<true>(values, g, p) : fixed_sums<false>(values, g, p);
}

// The factors each bound of two slots took.
struct Factors {
  Pair max, min;
};

// Each bound takes the case's worse sum.
Factors take_worse(const Group& g, const Sums& s, Block& b, std::size_t p) {
  const PairBits bit = PairBits{} + (g.bit < 0 ? 0 : std::uint64_t{1} << g.bit);
  const Pair favourable = Pair{} + g.favourable, unfavourable = Pair{} + g.unfavourable;
  const auto up = s.max_u > s.max_f, down = s.min_u < s.min_f;
  b.max[p] += up ? s.max_u : s.max_f;
  b.min[p] += down ? s.min_u : s.min_f;
  b.max_unfavourable[p] |= std::bit_cast<PairBits>(up) & bit;
  b.min_unfavourable[p] |= std::bit_cast<PairBits>(down) & bit;
  return {up ? unfavourable : favourable, down ? unfavourable : favourable};
}

// The shares of a patterned case that make each bound of two slots worse
// under the factor it took, as bits of those slots' patterns (the first
// `count` slots of the block), a word of 64 shares at a time.
void mark_patterns(const double* values, const Group& g, std::size_t first, std::size_t p, const Factors& factors,
                   std::size_t count, CombinationEnvelope& out) {
  const Pair zero = {};
  for (int w = g.first / 64; w * 64 < g.last; ++w) {
    PairBits max_bits = {}, min_bits = {};
    const int from = std::max(g.first, 64 * w), to = std::min(g.last, 64 * w + 64);
    PairBits bit = PairBits{} + (std::uint64_t{1} << (from % 64));
    for (int j = from; j < to; ++j, bit <<= 1) {
      const Pair v = share_pair(values, j, p);
      const auto worse_up = factors.max * v > zero, worse_down = factors.min * v < zero;
      max_bits |= std::bit_cast<PairBits>(worse_up) & bit;
      min_bits |= std::bit_cast<PairBits>(worse_down) & bit;
    }
    for (std::size_t i = 2 * p; i < std::min(2 * p + 2, count); ++i) {
      std::uint64_t* slot = out.patterns.data() + 2 * (first + i) * out.words + static_cast<std::size_t>(w);
      slot[0] |= max_bits[i - 2 * p];
      slot[out.words] |= min_bits[i - 2 * p];
    }
  }
}

}  // namespace

void block_bounds(const double* values, const std::vector<Group>& groups, std::size_t first, std::size_t count,
                  Bounds* bounds, CombinationEnvelope& out) {
  Block b;
  for (const Group& g : groups)
    for (std::size_t p = 0; p < PAIRS && 2 * p < count; ++p) {
      const Factors factors = take_worse(g, sums(values, g, p), b, p);
      if (g.patterned) mark_patterns(values, g, first, p, factors, count, out);
    }
  for (std::size_t i = 0; i < count; ++i) {
    const auto pattern = static_cast<std::uint32_t>(2 * (first + i) * out.words);
    bounds[i] = {{b.max[i / 2][i % 2], b.max_unfavourable[i / 2][i % 2], pattern},
                 {b.min[i / 2][i % 2], b.min_unfavourable[i / 2][i % 2], pattern + static_cast<std::uint32_t>(out.words)}};
  }
}

}  // namespace engine
