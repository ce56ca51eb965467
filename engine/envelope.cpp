// Envelopes by superposition: the shares solved once, their values at
// every section, then for each combination and each value the worse factor
// of every case and the shares that make it worse.

#include "engine/envelope.h"

#include <algorithm>

#include "engine/envelope_bounds.h"
#include "engine/envelope_values.h"

namespace engine {
namespace {

// For these three types Load::index is read as a node number, for every other type as a span
// number.
bool on_node(const Load& l) {
  return l.type == LoadType::node_point || l.type == LoadType::node_couple || l.type == LoadType::settlement;
}

// A case that no combination names gets no share, so envelopes() spends no solve on it.
bool used(const Model& m, int load_case) {
  for (const Combination& c : m.combinations)
    for (const CaseFactor& f : c.factors)
      if (f.load_case == load_case) return true;
  return false;
}

// A patterned case's loads, span by span and then node by node.
void add_pattern_shares(const Model& m, int c, std::vector<Share>& out) {
  // Places 0 to spans - 1 are the spans and the next spans + 1 are the nodes: with 3 spans there
  // are 7 places, and a load on node 2 goes to place 5.
  const int spans = static_cast<int>(m.spans.size());
  std::vector<Share> by_place(2 * spans + 1);
  for (const Load& l : m.cases[c].loads) by_place[on_node(l) ? spans + l.index : l.index].loads.push_back(l);
  for (int p = 0; p < 2 * spans + 1; ++p) {
    // An empty place gives no share, so it costs neither a solve nor a bit in the patterns.
    if (by_place[p].loads.empty()) continue;
    Share& s = out.emplace_back(std::move(by_place[p]));
    s.load_case = c;
    (p < spans ? s.span : s.node) = p < spans ? p : p - spans;
  }
}

// The order of this list is relied on elsewhere: the top-level loads, if any, come first, and the
// shares of one case stand next to each other, so groups_of can describe a case by a range. A
// share's index here is also its index in Envelopes::solutions and its bit in a Pattern.
std::vector<Share> shares_of(const Model& m) {
  std::vector<Share> out;
  if (!m.loads.empty() && !m.combinations.empty()) out.push_back({-1, -1, -1, m.loads});
  for (int c = 0; c < static_cast<int>(m.cases.size()); ++c) {
    if (!used(m, c) || m.cases[c].loads.empty()) continue;
    if (m.cases[c].patterned) add_pattern_shares(m, c, out);
    else out.push_back({c, -1, -1, m.cases[c].loads});
  }
  return out;
}

// Turns a combination's factors into half-open ranges [first, last) of shares, each with its two
// factors.
std::vector<Group> groups_of(const Model& m, const std::vector<Share>& shares, const Combination& combination) {
  std::vector<Group> groups;
  // The top-level loads enter every combination with factor 1 either way. Their bit of -1 says
  // that they have no bit in Bound::unfavourable.
  if (!shares.empty() && shares[0].load_case < 0) groups.push_back({1, 1, false, -1, 0, 1});
  for (int bit = 0; bit < static_cast<int>(combination.factors.size()); ++bit) {
    const CaseFactor& f = combination.factors[bit];
    Group g{f.favourable, f.unfavourable, m.cases[f.load_case].patterned, bit, 0, 0};
    const auto in_case = [&](const Share& s) { return s.load_case == f.load_case; };
    // For a case without shares both searches stop at the end of the list, so first == last and no
    // group is added. The bit still counts that factor, which keeps bit numbers equal to positions
    // in combination.factors.
    g.first = static_cast<int>(std::find_if(shares.begin(), shares.end(), in_case) - shares.begin());
    g.last = static_cast<int>(std::find_if_not(shares.begin() + g.first, shares.end(), in_case) - shares.begin());
    if (g.first < g.last) groups.push_back(g);
  }
  return groups;
}

// Where the envelope is evaluated: each span's evenly spaced points (the
// ends at least), then the top-level "at" abscissae.
std::vector<EnvelopeSection> sections_of(const Model& m, const Solution& layout) {
  std::vector<EnvelopeSection> out;
  const int n = static_cast<int>(m.spans.size());
  // With 0 points per span one part remains, so each span still gets its two ends.
  const int parts = std::max(m.points_per_span, 1);
  out.reserve(static_cast<std::size_t>(n * (parts + 1)) + m.at.size());
  for (int e = 0; e < n; ++e) {
    const double L = m.spans[e].length, start = layout.spans[e].start;
    for (int i = 0; i < parts; ++i) out.push_back({start + L * i / parts, e, L * i / parts, Side::right, {}, {}, {}, {}});
    // The end takes L itself, not L * i / parts, so that no rounding moves it off the span's end.
    // With L = 8 and 4 parts the points are 0, 2, 4 and 6 from the right side, then 8 from the
    // left.
    out.push_back({start + L, e, L, Side::left, {}, {}, {}, {}});
  }
  // Takes the last span that starts at or before X, so an abscissa on an inner node belongs to the
  // span on its right: with spans of 4 and 6, X = 4 gives span 1 and x = 0.
  for (double X : m.at) {
    int e = 0;
    while (e + 1 < n && layout.spans[e + 1].start <= X) ++e;
    // The difference can round to slightly more than the length, and evaluate() takes x only up to
    // the length.
    double x = std::min(X - layout.spans[e].start, m.spans[e].length);
    Side side = Side::right;
    if (x == m.spans[e].length) {
      if (e + 1 < n) ++e, x = 0;   // the shear just to the right of the node
      else side = Side::left;      // the beam's right end, from inside
    }
    out.push_back({X, e, x, side, {}, {}, {}, {}});
  }
  return out;
}

// The first section always replaces the default bound; otherwise a maximum that is negative
// everywhere would stay at 0. The comparisons are strict, so of equal values the leftmost in
// section order is kept.
void keep_extreme(EnvelopeExtreme& e, double x, const Bound& b, bool upper, bool first) {
  if (first || (upper ? b.value > e.bound.value : b.value < e.bound.value)) e = {x, b};
}

// A combination's envelope being filled: its sections in the order of the
// slots, each where it is kept (a span's points, the "at" sections, or for
// no points per span the span's ends, which count for its extremes alone).
struct Filling {
  std::vector<Group> groups;
  // These point into the buffers of the spans' points, of `ends` and of the combination's `at`, so
  // none of those lists may grow after start(). Moving a Filling keeps the buffer of `ends` and
  // the pointers valid; a copy would still point into the original's.
  std::vector<EnvelopeSection*> sections;
  std::vector<EnvelopeSection> ends;
};

Filling start(const Model& m, const Envelopes& env, const Combination& combination,
              const std::vector<EnvelopeSection>& sections, const std::vector<Reaction>& nodes,
              CombinationEnvelope& out) {
  Filling f{groups_of(m, env.shares, combination), {}, {}};
  const std::size_t per_span = std::max(m.points_per_span, 1) + 1;
  const auto span_sections = sections.begin() + static_cast<std::ptrdiff_t>(m.spans.size() * per_span);
  out.spans.resize(m.spans.size());
  if (m.points_per_span > 0) {
    for (std::size_t e = 0; e < m.spans.size(); ++e)
      out.spans[e].points.assign(sections.begin() + static_cast<std::ptrdiff_t>(e * per_span),
                                 sections.begin() + static_cast<std::ptrdiff_t>((e + 1) * per_span));
  } else {
    f.ends.assign(sections.begin(), span_sections);
  }
  out.at.assign(span_sections, sections.end());
  // The pointers must follow the order of `sections`, spans first and "at" last, because place()
  // finds a section by its slot number alone.
  for (EnvelopeSpan& span : out.spans)
    for (EnvelopeSection& s : span.points) f.sections.push_back(&s);
  for (EnvelopeSection& s : f.ends) f.sections.push_back(&s);
  for (EnvelopeSection& s : out.at) f.sections.push_back(&s);
  for (const Reaction& r : nodes) out.reactions.push_back({r.node, {}, {}});
  // One bit per share, rounded up to whole words: 64 shares take 1 word, 65 take 2.
  out.words = (env.shares.size() + 63) / 64;
  // Room for a max and a min per slot, with 4 slots per section and 2 per reaction. For 10
  // sections, 3 nodes and 2 words that is 2 * (40 + 6) * 2 = 184 words.
  out.patterns.assign(2 * (4 * sections.size() + 2 * nodes.size()) * out.words, 0);
  return f;
}

// The bounds of a block of slots where their sections and reactions keep them.
void place(const Bounds* bounds, std::size_t first, std::size_t count, const Filling& f, CombinationEnvelope& out) {
  // The order M, V, w, theta is that of the slots; envelope_section() reads its four bounds in the
  // same order.
  static constexpr Bounds EnvelopeSection::*QUANTITY[] = {&EnvelopeSection::M, &EnvelopeSection::V,
                                                          &EnvelopeSection::w, &EnvelopeSection::theta};
  // Section slots come first, then force and moment of each reaction. With 10 sections, slot 7 is
  // theta of section 1 and slot 43 is the moment of reaction 1. Since this count is even, the
  // parity of the slot itself tells force from moment.
  const std::size_t section_slots = 4 * f.sections.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t slot = first + i;
    if (slot < section_slots) {
      f.sections[slot / 4]->*QUANTITY[slot % 4] = bounds[i];
    } else {
      EnvelopeReaction& r = out.reactions[(slot - section_slots) / 2];
      (slot % 2 == 0 ? r.force : r.moment) = bounds[i];
    }
  }
}

// Needs every block placed first, as it copies the finished bounds. The "at" sections come after
// all the spans' points, so a span's sections are not contiguous and `seen` tracks the first one
// of each span.
void find_extremes(const Filling& f, CombinationEnvelope& out) {
  std::vector<bool> seen(out.spans.size(), false);
  for (const EnvelopeSection* section : f.sections) {
    const EnvelopeSection& s = *section;
    EnvelopeSpan& span = out.spans[s.span];
    const bool first = !seen[s.span];
    seen[s.span] = true;
    keep_extreme(span.M_max, s.x, s.M.max, true, first);
    keep_extreme(span.M_min, s.x, s.M.min, false, first);
    keep_extreme(span.V_max, s.x, s.V.max, true, first);
    keep_extreme(span.V_min, s.x, s.V.min, false, first);
    keep_extreme(span.w_max, s.x, s.w.max, true, first);
    keep_extreme(span.w_min, s.x, s.w.min, false, first);
    keep_extreme(span.theta_max, s.x, s.theta.max, true, first);
    keep_extreme(span.theta_min, s.x, s.theta.min, false, first);
  }
}

}  // namespace

// Solves each share once, lays out the sections and every combination's storage, then fills the
// bounds block by block and takes the extremes last. The combinations differ only in factors and
// groups, so none of them needs a solve of its own.
Envelopes envelopes(const Model& model) {
  Envelopes env;
  env.shares = shares_of(model);
  env.solutions.reserve(env.shares.size() + 1);
  for (const Share& s : env.shares) env.solutions.push_back(solve_for(model, s.loads));
  // Sections and reactions are laid out alike in every solution; with no
  // share at all, an unloaded solve gives their places (and zeros).
  const Solution unloaded = env.solutions.empty() ? solve_for(model, {}) : Solution{};
  const Solution& layout = env.solutions.empty() ? unloaded : env.solutions[0];
  const std::vector<EnvelopeSection> sections = sections_of(model, layout);
  env.combinations.resize(model.combinations.size());
  std::vector<Filling> fillings;
  for (std::size_t c = 0; c < model.combinations.size(); ++c)
    fillings.push_back(start(model, env, model.combinations[c], sections, layout.reactions, env.combinations[c]));
  // Block by block, every combination from the same values.
  SlotValues values(env.solutions, sections, layout.reactions.size());
  // The last block may be short, hence the count. Each block's values are used by all combinations
  // before the next block is asked for.
  for (std::size_t first = 0; first < values.slots(); first += BLOCK) {
    const double* v = values.block(first);
    const std::size_t count = std::min(BLOCK, values.slots() - first);
    for (std::size_t c = 0; c < fillings.size(); ++c) {
      Bounds bounds[BLOCK];
      block_bounds(v, fillings[c].groups, first, count, bounds, env.combinations[c]);
      place(bounds, first, count, fillings[c], env.combinations[c]);
    }
  }
  for (std::size_t c = 0; c < fillings.size(); ++c) find_extremes(fillings[c], env.combinations[c]);
  return env;
}

namespace {

// Superposes the shares' solutions at one section under a given choice of factors and loaded
// shares.
Section arrangement_at(const Model& model, const Envelopes& env, const std::vector<Group>& groups,
                       std::uint64_t unfavourable, Pattern loaded, int span, double x, Side side) {
  Section sum;
  sum.x = x;
  // The abscissa is summed from the lengths here, so it is set even when no share contributes.
  for (int e = 0; e < span; ++e) sum.x += model.spans[e].length;
  for (const Group& g : groups) {
    // The test of the bit's sign must come first, since a shift by -1 is undefined. With
    // unfavourable = 5 (binary 101), factors 0 and 2 take their unfavourable value and factor 1
    // its favourable one.
    const bool second = g.bit >= 0 && (unfavourable >> g.bit & 1);
    const double factor = second ? g.unfavourable : g.favourable;
    for (int j = g.first; j < g.last; ++j) {
      // The pattern is indexed by the share's place in the whole list, not within its case. Shares
      // of fixed cases are added whatever the pattern says.
      if (g.patterned && !loaded.has(j)) continue;
      const Section q = evaluate(model, env.solutions[j], span, x, side);
      sum.M += factor * q.M, sum.V += factor * q.V, sum.w += factor * q.w, sum.theta += factor * q.theta;
      sum.soil += factor * q.soil;
    }
  }
  return sum;
}

}  // namespace

// Builds the groups anew on each call; for many sections arrangement_points() builds them once.
Section arrangement_section(const Model& model, const Envelopes& env, int c, std::uint64_t unfavourable,
                            Pattern loaded, int span, double x, Side side) {
  return arrangement_at(model, env, groups_of(model, env.shares, model.combinations[c]), unfavourable, loaded, span,
                        x, side);
}

EnvelopeSection envelope_section(const Model& model, const Envelopes& env, int c, int span, double x, Side side) {
  const std::vector<EnvelopeSection> one{{x, span, x, side, {}, {}, {}, {}}};
  // One section and no reactions make exactly the 4 slots that are bounded below.
  SlotValues values(env.solutions, one, 0);
  CombinationEnvelope scratch;  // for the patterns block_bounds marks
  scratch.words = (env.shares.size() + 63) / 64;
  scratch.patterns.assign(2 * 4 * scratch.words, 0);
  Bounds bounds[BLOCK];
  block_bounds(values.block(0), groups_of(model, env.shares, model.combinations[c]), 0, 4, bounds, scratch);
  EnvelopeSection out = one[0];
  out.M = bounds[0], out.V = bounds[1], out.w = bounds[2], out.theta = bounds[3];
  // The pattern offsets refer to `scratch`, which ends with this call; left in place they would
  // index unrelated words of the combination's own patterns.
  for (Bounds* b : {&out.M, &out.V, &out.w, &out.theta}) b->max.pattern = b->min.pattern = 0;
  return out;
}

std::vector<Section> arrangement_points(const Model& model, const Envelopes& env, int c, std::uint64_t unfavourable,
                                        Pattern loaded, const std::vector<EnvelopeSection>& sections) {
  const std::vector<Group> groups = groups_of(model, env.shares, model.combinations[c]);
  std::vector<Section> out;
  out.reserve(sections.size());
  for (const EnvelopeSection& p : sections)
    out.push_back(arrangement_at(model, env, groups, unfavourable, loaded, p.span, p.span_x, p.side));
  return out;
}

// Gathers the spans' points only, without the "at" sections, so the result is empty when
// points_per_span is 0.
std::vector<Section> arrangement_points(const Model& model, const Envelopes& env, int c, std::uint64_t unfavourable,
                                        Pattern loaded) {
  std::vector<EnvelopeSection> points;
  for (const EnvelopeSpan& span : env.combinations[c].spans) points.insert(points.end(), span.points.begin(), span.points.end());
  return arrangement_points(model, env, c, unfavourable, loaded, points);
}

}  // namespace engine
