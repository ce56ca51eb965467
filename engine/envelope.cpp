// Envelopes by superposition: the shares solved once, their values at
// every section, then for each combination and each value the worse factor
// of every case and the shares that make it worse.

#include "engine/envelope.h"

#include <algorithm>

#include "engine/envelope_bounds.h"
#include "engine/span_element.h"

namespace engine {
namespace {

bool on_node(const Load& l) {
  return l.type == LoadType::node_point || l.type == LoadType::node_couple || l.type == LoadType::settlement;
}

bool used(const Model& m, int load_case) {
  for (const Combination& c : m.combinations)
    for (const CaseFactor& f : c.factors)
      if (f.load_case == load_case) return true;
  return false;
}

// A patterned case's loads, span by span and then node by node.
void add_pattern_shares(const Model& m, int c, std::vector<Share>& out) {
  const int spans = static_cast<int>(m.spans.size());
  std::vector<Share> by_place(2 * spans + 1);
  for (const Load& l : m.cases[c].loads) by_place[on_node(l) ? spans + l.index : l.index].loads.push_back(l);
  for (int p = 0; p < 2 * spans + 1; ++p) {
    if (by_place[p].loads.empty()) continue;
    Share& s = out.emplace_back(std::move(by_place[p]));
    s.load_case = c;
    (p < spans ? s.span : s.node) = p < spans ? p : p - spans;
  }
}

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

std::vector<Group> groups_of(const Model& m, const std::vector<Share>& shares, const Combination& combination) {
  std::vector<Group> groups;
  if (!shares.empty() && shares[0].load_case < 0) groups.push_back({1, 1, false, -1, 0, 1});
  for (int bit = 0; bit < static_cast<int>(combination.factors.size()); ++bit) {
    const CaseFactor& f = combination.factors[bit];
    Group g{f.favourable, f.unfavourable, m.cases[f.load_case].patterned, bit, 0, 0};
    const auto in_case = [&](const Share& s) { return s.load_case == f.load_case; };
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
  const int parts = std::max(m.points_per_span, 1);
  for (int e = 0; e < n; ++e) {
    const double L = m.spans[e].length, start = layout.spans[e].start;
    for (int i = 0; i < parts; ++i) out.push_back({start + L * i / parts, e, L * i / parts, Side::right, {}, {}, {}, {}});
    out.push_back({start + L, e, L, Side::left, {}, {}, {}, {}});
  }
  for (double X : m.at) {
    int e = 0;
    while (e + 1 < n && layout.spans[e + 1].start <= X) ++e;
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

// Every share's value of every quantity: four slots per section (M, V, w,
// theta), then two per reaction (force, moment). The solutions of one span
// differ only in their coefficients and loads, so the basis is evaluated
// once per section and the loads only where a share has some.
ShareValues share_values(const std::vector<Solution>& solutions, const std::vector<EnvelopeSection>& sections,
                         std::size_t reactions) {
  ShareValues out(solutions.size(), sections.size() * 4 + reactions * 2);
  if (solutions.empty()) return out;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const EnvelopeSection& at = sections[s];
    SpanValues basis[4];
    basis_at(solutions[0].spans[at.span], at.span_x, basis);
    for (std::size_t j = 0; j < solutions.size(); ++j) {
      const SpanSolution& span = solutions[j].spans[at.span];
      SpanValues q;
      if (span.terms > 0) q = load_values(span, solutions[j].terms.data() + span.first_term, at.span_x, at.side);
      for (int b = 0; b < 4; ++b) {
        q.M += span.c[b] * basis[b].M, q.V += span.c[b] * basis[b].V;
        q.w += span.c[b] * basis[b].w, q.theta += span.c[b] * basis[b].theta;
      }
      double* slot = out.of(static_cast<int>(j)) + 4 * s;
      slot[0] = q.M, slot[1] = q.V, slot[2] = q.w, slot[3] = q.theta;
    }
  }
  for (std::size_t j = 0; j < solutions.size(); ++j) {
    double* slot = out.of(static_cast<int>(j)) + 4 * sections.size();
    for (std::size_t r = 0; r < reactions; ++r)
      slot[2 * r] = solutions[j].reactions[r].force, slot[2 * r + 1] = solutions[j].reactions[r].moment;
  }
  return out;
}

void keep_extreme(EnvelopeExtreme& e, double x, const Bound& b, bool upper, bool first) {
  if (first || (upper ? b.value > e.bound.value : b.value < e.bound.value)) e = {x, b};
}

void find_extremes(const std::vector<EnvelopeSection>& sections, CombinationEnvelope& out) {
  std::vector<bool> seen(out.spans.size(), false);
  for (const EnvelopeSection& s : sections) {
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

CombinationEnvelope combination_envelope(const Model& m, const Envelopes& env, const Combination& combination,
                                         std::vector<EnvelopeSection> sections, const std::vector<Reaction>& nodes,
                                         const ShareValues& values) {
  CombinationEnvelope out;
  const std::vector<Bounds> bounds = slot_bounds(values, groups_of(m, env.shares, combination), out);
  for (std::size_t s = 0; s < sections.size(); ++s) {
    sections[s].M = bounds[4 * s], sections[s].V = bounds[4 * s + 1];
    sections[s].w = bounds[4 * s + 2], sections[s].theta = bounds[4 * s + 3];
  }
  const Bounds* reaction = bounds.data() + 4 * sections.size();
  for (std::size_t r = 0; r < nodes.size(); ++r) out.reactions.push_back({nodes[r].node, reaction[2 * r], reaction[2 * r + 1]});

  out.spans.resize(m.spans.size());
  find_extremes(sections, out);
  const std::size_t listed = m.points_per_span > 0 ? m.points_per_span + 1 : 0;
  const std::size_t per_span = std::max(m.points_per_span, 1) + 1;
  for (std::size_t e = 0; e < m.spans.size(); ++e)
    out.spans[e].points.assign(sections.begin() + e * per_span, sections.begin() + e * per_span + listed);
  out.at.assign(sections.begin() + m.spans.size() * per_span, sections.end());
  return out;
}

}  // namespace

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
  const ShareValues values = share_values(env.solutions, sections, layout.reactions.size());
  for (const Combination& c : model.combinations)
    env.combinations.push_back(combination_envelope(model, env, c, sections, layout.reactions, values));
  return env;
}

Section arrangement_section(const Model& model, const Envelopes& env, int c, std::uint64_t unfavourable,
                            Pattern loaded, int span, double x, Side side) {
  Section sum;
  sum.x = x;
  for (int e = 0; e < span; ++e) sum.x += model.spans[e].length;
  for (const Group& g : groups_of(model, env.shares, model.combinations[c])) {
    const bool second = g.bit >= 0 && (unfavourable >> g.bit & 1);
    const double factor = second ? g.unfavourable : g.favourable;
    for (int j = g.first; j < g.last; ++j) {
      if (g.patterned && !loaded.has(j)) continue;
      const Section q = evaluate(model, env.solutions[j], span, x, side);
      sum.M += factor * q.M, sum.V += factor * q.V, sum.w += factor * q.w, sum.theta += factor * q.theta;
      sum.soil += factor * q.soil;
    }
  }
  return sum;
}

}  // namespace engine
