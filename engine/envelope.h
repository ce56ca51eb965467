#pragma once
// Envelopes of load combinations, exact over every pattern at once.
//
// The beam is linear, so each share of the loads is solved once on its
// own: a fixed case whole, a patterned case span by span and node by node,
// and the model's top-level loads. At each section and for each quantity
// the largest value of a combination is then the sum of each fixed part
// with its worse factor and of every patterned share whose part there is
// positive (the smallest: negative). That is the maximum over all 2^s
// patterns of s shares and over both factors of every pair, for the price
// of s + (fixed cases) solves.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "engine/envelope_pattern.h"

namespace engine {

// Loads solved on their own. A patterned case's shares name their span or
// node; a fixed case has one share with both -1, and the model's top-level
// loads one with load_case -1 too.
struct Share {
  int load_case = -1;
  int span = -1, node = -1;
  std::vector<Load> loads;
};

// One bound of a quantity at a section, and what gives it: the loaded
// shares of the patterned cases and, for each case of the combination (bit
// c for its c-th factor), whether it took the unfavourable factor.
struct Bound {
  double value = 0;
  std::uint64_t unfavourable = 0;
  std::uint32_t pattern = 0;  // its first word in CombinationEnvelope::patterns
};

struct Bounds {
  Bound max, min;
};

// A section of the envelope: x from the left end of the beam, and where it
// was evaluated (V is that just to the right of a point load or a node,
// inside the beam at its right end).
struct EnvelopeSection {
  double x = 0;
  int span = 0;
  double span_x = 0;
  Side side = Side::right;
  Bounds M, V, w, theta;
};

struct EnvelopeExtreme {
  double x = 0;
  Bound bound;
};

// Each span's largest and smallest values among its sections (its points
// and the top-level "at" abscissae inside it).
struct EnvelopeSpan {
  EnvelopeExtreme M_max, M_min, V_max, V_min, w_max, w_min, theta_max, theta_min;
  std::vector<EnvelopeSection> points;  // points_per_span + 1, none for 0
};

struct EnvelopeReaction {
  int node = 0;
  Bounds force, moment;
};

struct CombinationEnvelope {
  std::vector<EnvelopeReaction> reactions;
  std::vector<EnvelopeSpan> spans;
  std::vector<EnvelopeSection> at;
  std::vector<std::uint64_t> patterns;  // each bound's loaded shares, `words` words each
  std::size_t words = 0;

  Pattern pattern(const Bound& b) const { return Pattern({patterns.data() + b.pattern, words}); }
};

struct Envelopes {
  std::vector<Share> shares;
  std::vector<Solution> solutions;  // one per share
  std::vector<CombinationEnvelope> combinations;  // in the model's order
};

// A combination may take at most this many cases (one bit each in Bound).
inline constexpr int MAX_CASES_IN_COMBINATION = 64;

// The model must have passed check_model.
Envelopes envelopes(const Model& model);

// The section of combination `c` under one load arrangement alone: the
// factors of Bound::unfavourable and the `loaded` shares of its patterned
// cases (a bound's own: CombinationEnvelope::pattern).
Section arrangement_section(const Model& model, const Envelopes& envelopes, int c, std::uint64_t unfavourable,
                            Pattern loaded, int span, double x, Side side);

// The bounds of combination `c` at one section, as envelopes() finds them
// at its points (the same sums in the same order): for drawings, which
// need both sides of a load's jump. The section's x is its span's; its
// bounds' patterns are not kept (each Bound::pattern is 0).
EnvelopeSection envelope_section(const Model& model, const Envelopes& envelopes, int c, int span, double x,
                                 Side side);

// The same at every point of every span of the combination's envelope, in
// order (the curve of the arrangement), the same numbers.
std::vector<Section> arrangement_points(const Model& model, const Envelopes& envelopes, int c,
                                        std::uint64_t unfavourable, Pattern loaded);

// The same at each of `sections` (where each is: its span, span_x and side), in order.
std::vector<Section> arrangement_points(const Model& model, const Envelopes& envelopes, int c,
                                        std::uint64_t unfavourable, Pattern loaded,
                                        const std::vector<EnvelopeSection>& sections);

}  // namespace engine
