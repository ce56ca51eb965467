// Envelopes and influence lines against what they stand for: every pattern
// and every factor of every pair solved one by one with the single-case
// solver, and the closed forms of the two-span beam.

#include "engine/envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/influence.h"

namespace engine {
namespace {

const Support pin{true, false}, fixed{true, true};

Load scaled(Load l, double factor) {
  l.value *= factor;
  return l;
}

// ---------------------------------------------------------------------------
// Brute force: one arrangement is a choice of factor for every case of the
// combination and a set of loaded shares; its loads are solved as one case.

struct Arrangement {
  std::uint64_t unfavourable = 0;
  std::vector<int> loaded;  // shares of the patterned cases
};

std::vector<Load> loads_of(const Model& m, const Envelopes& env, const Combination& c, const Arrangement& a) {
  std::vector<Load> loads = m.loads;
  for (int bit = 0; bit < static_cast<int>(c.factors.size()); ++bit) {
    const CaseFactor& f = c.factors[bit];
    const double factor = (a.unfavourable >> bit & 1) ? f.unfavourable : f.favourable;
    for (int j = 0; j < static_cast<int>(env.shares.size()); ++j) {
      if (env.shares[j].load_case != f.load_case) continue;
      const bool on = !m.cases[f.load_case].patterned ||
                      std::find(a.loaded.begin(), a.loaded.end(), j) != a.loaded.end();
      if (!on) continue;
      for (const Load& l : env.shares[j].loads) loads.push_back(scaled(l, factor));
    }
  }
  return loads;
}

// Every value the envelope bounds, in one row: four per section, then the
// force and the moment of every reaction.
std::vector<double> values_of(const Model& m, const CombinationEnvelope& ce, const Solution& s) {
  std::vector<double> row;
  auto add = [&](const EnvelopeSection& at) {
    const Section q = evaluate(m, s, at.span, at.span_x, at.side);
    row.insert(row.end(), {q.M, q.V, q.w, q.theta});
  };
  for (const EnvelopeSpan& span : ce.spans)
    for (const EnvelopeSection& p : span.points) add(p);
  for (const EnvelopeSection& p : ce.at) add(p);
  for (const Reaction& r : s.reactions) row.insert(row.end(), {r.force, r.moment});
  return row;
}

std::vector<const Bounds*> bounds_in_order(const CombinationEnvelope& ce) {
  std::vector<const Bounds*> out;
  auto add = [&](const EnvelopeSection& at) { out.insert(out.end(), {&at.M, &at.V, &at.w, &at.theta}); };
  for (const EnvelopeSpan& span : ce.spans)
    for (const EnvelopeSection& p : span.points) add(p);
  for (const EnvelopeSection& p : ce.at) add(p);
  for (const EnvelopeReaction& r : ce.reactions) out.insert(out.end(), {&r.force, &r.moment});
  return out;
}

// The slots of one quantity share one scale, their largest magnitude: a
// value that is nearly 0 by cancellation is compared with its peak.
std::vector<double> scales_of(const std::vector<double>& peak_row, std::size_t sections) {
  std::vector<double> per_kind(6, 0), out(peak_row.size());
  auto kind = [&](std::size_t i) { return i < 4 * sections ? i % 4 : 4 + (i - 4 * sections) % 2; };
  for (std::size_t i = 0; i < peak_row.size(); ++i) per_kind[kind(i)] = std::max(per_kind[kind(i)], peak_row[i]);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::max(per_kind[kind(i)], 1e-300);
  return out;
}

void check_against_brute_force(const Model& m) {
  const Envelopes env = envelopes(m);
  std::vector<int> patterned;
  for (int j = 0; j < static_cast<int>(env.shares.size()); ++j)
    if (env.shares[j].load_case >= 0 && m.cases[env.shares[j].load_case].patterned) patterned.push_back(j);
  for (std::size_t c = 0; c < m.combinations.size(); ++c) {
    const Combination& combination = m.combinations[c];
    const CombinationEnvelope& ce = env.combinations[c];
    const std::vector<const Bounds*> bounds = bounds_in_order(ce);
    std::vector<double> most, least, peak;
    const std::uint64_t factor_choices = std::uint64_t{1} << combination.factors.size();
    for (std::uint64_t mask = 0; mask < (std::uint64_t{1} << patterned.size()); ++mask) {
      for (std::uint64_t f = 0; f < factor_choices; ++f) {
        Arrangement a{f, {}};
        for (std::size_t i = 0; i < patterned.size(); ++i)
          if (mask >> i & 1) a.loaded.push_back(patterned[i]);
        const std::vector<Load> loads = loads_of(m, env, combination, a);
        const std::vector<double> row = values_of(m, ce, solve_for(m, loads));
        if (most.empty()) most = least = row, peak.assign(row.size(), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
          most[i] = std::max(most[i], row[i]), least[i] = std::min(least[i], row[i]);
          peak[i] = std::max(peak[i], std::fabs(row[i]));
        }
      }
    }
    ASSERT_EQ(most.size(), bounds.size());
    const std::vector<double> scale = scales_of(peak, bounds.size() - 2 * ce.reactions.size());
    for (std::size_t i = 0; i < bounds.size(); ++i) {
      ASSERT_NEAR(bounds[i]->max.value, most[i], 1e-9 * scale[i]) << "combination " << c << " value " << i;
      ASSERT_NEAR(bounds[i]->min.value, least[i], 1e-9 * scale[i]) << "combination " << c << " value " << i;
    }
    // Each bound's own arrangement, solved alone, gives the bound.
    for (std::size_t i = 0; i < bounds.size(); ++i) {
      for (const Bound* b : {&bounds[i]->max, &bounds[i]->min}) {
        const Pattern loaded = ce.pattern(*b);
        const Arrangement a{b->unfavourable, {loaded.begin(), loaded.end()}};
        const std::vector<double> row = values_of(m, ce, solve_for(m, loads_of(m, env, combination, a)));
        ASSERT_NEAR(row[i], b->value, 1e-9 * scale[i]) << "the pattern of combination " << c << " value " << i;
      }
    }
    // The curve of one arrangement passes through the bounds it gives, and
    // is the same curve point by point or at every point at once.
    for (const EnvelopeSpan& span : ce.spans)
      for (const EnvelopeSection& p : span.points) {
        const Section q = arrangement_section(m, env, static_cast<int>(c), p.M.max.unfavourable, ce.pattern(p.M.max),
                                              p.span, p.span_x, p.side);
        EXPECT_NEAR(q.M, p.M.max.value, 1e-9 * std::max(1.0, std::fabs(p.M.max.value)));
        EXPECT_DOUBLE_EQ(q.x, p.x);
      }
    const Bound& some = ce.spans.back().M_min.bound;
    const std::vector<Section> curve = arrangement_points(m, env, static_cast<int>(c), some.unfavourable, ce.pattern(some));
    std::size_t k = 0;
    for (const EnvelopeSpan& span : ce.spans)
      for (const EnvelopeSection& p : span.points) {
        ASSERT_LT(k, curve.size());
        const Section q = arrangement_section(m, env, static_cast<int>(c), some.unfavourable, ce.pattern(some), p.span,
                                              p.span_x, p.side);
        EXPECT_EQ(curve[k].V, q.V);
        EXPECT_EQ(curve[k++].x, q.x);
      }
    EXPECT_EQ(k, curve.size());
    // The span extremes are the largest of the span's sections.
    for (const EnvelopeSpan& span : ce.spans) {
      for (const EnvelopeSection& p : span.points) {
        EXPECT_LE(p.M.max.value, span.M_max.bound.value);
        EXPECT_GE(p.V.min.value, span.V_min.bound.value);
        EXPECT_LE(p.w.max.value, span.w_max.bound.value);
        EXPECT_GE(p.theta.min.value, span.theta_min.bound.value);
      }
    }
  }
}

// A random beam of n spans with a fixed case G, a patterned case Q (with
// node loads on short beams), sometimes top-level loads, and three
// combinations: pairs of factors, plain factors and a negative factor.
Model random_beam(int n, std::mt19937& random) {
  std::uniform_real_distribution<double> u(0, 1);
  for (;;) {
    Model m;
    m.points_per_span = 4;
    for (int e = 0; e < n; ++e) m.spans.push_back({2 + 6 * u(random), 1e4 * (1 + u(random)), u(random) < 0.2 ? 5e3 : 0});
    for (int k = 0; k <= n; ++k) {
      const double r = u(random);
      m.supports.push_back(r < 0.6 ? pin : r < 0.75 ? fixed : r < 0.9 ? Support{false, false, 2e4, 0} : Support{});
    }
    LoadCase G{"G", {}, false}, Q{"Q", {}, true};
    for (int e = 0; e < n; ++e) {
      G.loads.push_back({LoadType::udl, e, 5 + 10 * u(random)});
      if (u(random) < 0.7) Q.loads.push_back({LoadType::udl, e, 4 + 8 * u(random)});
      if (u(random) < 0.4) Q.loads.push_back({LoadType::point, e, 20 * u(random) - 5, 0, 0, m.spans[e].length * u(random)});
      if (u(random) < 0.2) Q.loads.push_back({LoadType::couple, e, 10 * u(random) - 5, 0, 0, m.spans[e].length / 2});
    }
    if (n <= 6) Q.loads.push_back({LoadType::node_point, static_cast<int>(u(random) * n), 15});
    if (u(random) < 0.5) m.loads.push_back({LoadType::point, 0, 7, 0, 0, m.spans[0].length / 3});
    m.cases = {G, Q};
    m.combinations = {{"A", {{0, 1.0, 1.35}, {1, 0.0, 1.5}}},
                      {"B", {{0, 1.0, 1.0}, {1, 1.0, 1.0}}},
                      {"C", {{1, -0.5, 1.2}, {0, 0.9, 1.1}}}};
    double total = 0;
    for (const Span& s : m.spans) total += s.length;
    m.at = {total * u(random), m.spans[0].length};
    try {
      check_model(m);
      return m;
    } catch (const ModelError&) {
    }
  }
}

TEST(Envelope, EqualsEveryPatternAndFactorSolvedOneByOne) {
  std::mt19937 random(18);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("spans: " + std::to_string(n));
    check_against_brute_force(random_beam(n, random));
  }
}

// A patterned case of more shares than one word of a pattern holds: each
// bound's pattern has the shares whose part there makes it worse and none
// that make it better (far from their span the parts are rounding noise,
// either way), whichever word they fall in, and that arrangement gives the
// bound.
TEST(Envelope, PatternsOfMoreThanSixtyFourShares) {
  const int n = 70;
  Model m;
  m.points_per_span = 2;
  LoadCase Q{"Q", {}, true};
  for (int e = 0; e < n; ++e) {
    m.spans.push_back({3.0 + e % 4, 2e4, 0});
    Q.loads.push_back({LoadType::udl, e, 5.0 + e % 3});
  }
  m.supports.assign(n + 1, pin);
  m.cases = {Q};
  m.combinations = {{"Q", {{0, 0.0, 1.5}}}};
  check_model(m);
  const Envelopes env = envelopes(m);
  const CombinationEnvelope& ce = env.combinations[0];
  ASSERT_EQ(ce.words, 2u);
  int far_shares = 0;  // loaded shares past the first word
  for (const EnvelopeSpan& span : ce.spans)
    for (const EnvelopeSection& p : span.points) {
      const Pattern up = ce.pattern(p.M.max), down = ce.pattern(p.M.min);
      const double scale = std::max(1.0, std::fabs(p.M.min.value));
      for (int j = 0; j < n; ++j) {
        const double M = 1.5 * evaluate(m, env.solutions[j], p.span, p.span_x, p.side).M;
        if (std::fabs(M) < 1e-9 * scale) continue;
        EXPECT_EQ(up.has(j), M > 0) << "share " << j << " at " << p.x;
        EXPECT_EQ(down.has(j), M < 0) << "share " << j << " at " << p.x;
        far_shares += j >= 64 && up.has(j);
      }
      EXPECT_NEAR(arrangement_section(m, env, 0, p.M.max.unfavourable, up, p.span, p.span_x, p.side).M, p.M.max.value,
                  1e-9 * scale);
      EXPECT_NEAR(arrangement_section(m, env, 0, p.M.min.unfavourable, down, p.span, p.span_x, p.side).M,
                  p.M.min.value, 1e-9 * scale);
    }
  EXPECT_GT(far_shares, 0);
}

// A pattern read as share numbers, across the words it is kept in.
TEST(Envelope, PatternReadsItsBitsInOrder) {
  const std::uint64_t none[] = {0, 0}, ends[] = {1, std::uint64_t{1} << 63}, spread[] = {std::uint64_t{1} << 63 | 6, 0, 1};
  struct Case {
    std::span<const std::uint64_t> words;
    std::vector<int> shares;
  };
  for (const Case& c : {Case{none, {}}, Case{ends, {0, 127}}, Case{spread, {1, 2, 63, 128}}, Case{{}, {}}}) {
    const Pattern p(c.words);
    EXPECT_EQ(std::vector<int>(p.begin(), p.end()), c.shares);
    for (int j = 0; j < 200; ++j)
      EXPECT_EQ(p.has(j), std::find(c.shares.begin(), c.shares.end(), j) != c.shares.end()) << j;
  }
  EXPECT_TRUE(Pattern(ends) == Pattern(ends));
  EXPECT_FALSE(Pattern(ends) == Pattern(none));
}

// ---------------------------------------------------------------------------
// Two equal spans on pins under a patterned uniform load w: the support
// moment is worst with both spans loaded, -w L^2 / 8; the moment in span 1
// with span 1 alone loaded, 49 w L^2 / 512 at 7 L / 16.

TEST(Envelope, TwoSpanBeamUnderPatternedUniformLoad) {
  const double L = 6, w = 10;
  Model m;
  m.spans = {{L, 2e4, 0}, {L, 2e4, 0}};
  m.supports = {pin, pin, pin};
  m.points_per_span = 16;
  m.cases = {{"Q", {{LoadType::udl, 0, w}, {LoadType::udl, 1, w}}, true}};
  m.combinations = {{"Q", {{0, 0.0, 1.0}}}};
  const Envelopes env = envelopes(m);
  const CombinationEnvelope& ce = env.combinations[0];
  auto spans_of = [&](const Bound& b) {
    std::vector<int> spans;
    for (int j : ce.pattern(b)) spans.push_back(env.shares[j].span + 1);
    return spans;
  };
  const Bound& support = ce.spans[0].M_min.bound;
  EXPECT_NEAR(support.value, -w * L * L / 8, 1e-9 * w * L * L);
  EXPECT_EQ(ce.spans[0].M_min.x, L);
  EXPECT_EQ(spans_of(support), (std::vector<int>{1, 2}));
  const EnvelopeExtreme& span = ce.spans[0].M_max;
  EXPECT_NEAR(span.bound.value, 49 * w * L * L / 512, 1e-9 * w * L * L);
  EXPECT_NEAR(span.x, 7 * L / 16, 1e-12);
  EXPECT_EQ(spans_of(span.bound), (std::vector<int>{1}));
  // The middle reaction is largest with both spans loaded, 5 w L / 4.
  EXPECT_NEAR(ce.reactions[1].force.max.value, 5 * w * L / 4, 1e-9 * w * L);
  EXPECT_EQ(spans_of(ce.reactions[1].force.max), (std::vector<int>{1, 2}));
}

// A point load at a section: V's bounds there are those just to its right.
TEST(Envelope, ShearAtAPointLoadIsThatToItsRight) {
  Model m;
  m.spans = {{4, 1e4, 0}};
  m.supports = {pin, pin};
  m.points_per_span = 4;
  m.at = {1};
  m.cases = {{"Q", {{LoadType::point, 0, 8, 0, 0, 1}}, true}};
  m.combinations = {{"Q", {{0, 0.0, 1.0}}}};
  const CombinationEnvelope ce = envelopes(m).combinations[0];
  EXPECT_DOUBLE_EQ(ce.at[0].V.min.value, -2);  // left of it +6
  EXPECT_DOUBLE_EQ(ce.at[0].V.max.value, 0);
  EXPECT_DOUBLE_EQ(ce.spans[0].points[1].V.min.value, -2);
  // Its left, for drawings: Q on gives +6 there, off 0.
  const EnvelopeSection left = envelope_section(m, envelopes(m), 0, 0, 1, Side::left);
  EXPECT_DOUBLE_EQ(left.V.max.value, 6);
  EXPECT_DOUBLE_EQ(left.V.min.value, 0);
}

// One section alone has the very bounds, and factors, of the envelope's
// point there: the same sums in the same order.
TEST(Envelope, ASectionAloneIsTheEnvelopeAtItsPoint) {
  std::mt19937 random(7);
  for (int n = 1; n <= 6; ++n) {
    const Model m = random_beam(n, random);
    const Envelopes env = envelopes(m);
    for (int c = 0; c < static_cast<int>(m.combinations.size()); ++c)
      for (const EnvelopeSpan& span : env.combinations[c].spans)
        for (const EnvelopeSection& p : span.points) {
          const EnvelopeSection alone = envelope_section(m, env, c, p.span, p.span_x, p.side);
          for (Bounds EnvelopeSection::*q : {&EnvelopeSection::M, &EnvelopeSection::V, &EnvelopeSection::w,
                                             &EnvelopeSection::theta}) {
            EXPECT_EQ((alone.*q).max.value, (p.*q).max.value) << "spans " << n << ", x " << p.x;
            EXPECT_EQ((alone.*q).min.value, (p.*q).min.value) << "spans " << n << ", x " << p.x;
            EXPECT_EQ((alone.*q).max.unfavourable, (p.*q).max.unfavourable);
            EXPECT_EQ((alone.*q).min.unfavourable, (p.*q).min.unfavourable);
          }
        }
  }
}

// With no points per span the span's ends still give its extremes, as the
// ends listed with one point per span do; a case without loads gives
// zeros, and the reactions all the same.
TEST(Envelope, SpanEndsAloneAndCasesWithoutLoads) {
  std::mt19937 random(7);
  Model listed = random_beam(3, random);
  listed.points_per_span = 1;
  Model unlisted = listed;
  unlisted.points_per_span = 0;
  const Envelopes with = envelopes(listed), without = envelopes(unlisted);
  for (std::size_t c = 0; c < listed.combinations.size(); ++c) {
    const CombinationEnvelope &a = with.combinations[c], &b = without.combinations[c];
    ASSERT_EQ(a.spans.size(), b.spans.size());
    for (std::size_t e = 0; e < a.spans.size(); ++e) {
      EXPECT_EQ(a.spans[e].points.size(), 2u);
      EXPECT_TRUE(b.spans[e].points.empty());
      for (auto extreme : {&EnvelopeSpan::M_max, &EnvelopeSpan::V_min, &EnvelopeSpan::w_max, &EnvelopeSpan::theta_min}) {
        EXPECT_EQ((a.spans[e].*extreme).x, (b.spans[e].*extreme).x);
        EXPECT_EQ((a.spans[e].*extreme).bound.value, (b.spans[e].*extreme).bound.value);
        EXPECT_TRUE(a.pattern((a.spans[e].*extreme).bound) == b.pattern((b.spans[e].*extreme).bound));
      }
    }
    ASSERT_EQ(a.at.size(), b.at.size());
    for (std::size_t i = 0; i < a.at.size(); ++i) EXPECT_EQ(a.at[i].M.max.value, b.at[i].M.max.value);
  }

  Model empty = unlisted;
  empty.loads.clear();
  for (LoadCase& c : empty.cases) c.loads.clear();
  const Envelopes none = envelopes(empty);
  EXPECT_TRUE(none.shares.empty());
  for (const CombinationEnvelope& ce : none.combinations) {
    EXPECT_EQ(ce.reactions.size(), solve_for(empty, {}).reactions.size());
    EXPECT_FALSE(ce.reactions.empty());
    for (const EnvelopeReaction& r : ce.reactions) EXPECT_EQ(r.force.max.value, 0);
    for (const EnvelopeSpan& span : ce.spans) EXPECT_EQ(span.M_min.bound.value, 0);
    for (const EnvelopeSection& s : ce.at) EXPECT_EQ(s.theta.max.value, 0);
  }
}

// ---------------------------------------------------------------------------
// Influence lines of two equal spans on pins, the unit force at a in span
// 1 (span 2 by symmetry): the middle support's moment -a (L^2 - a^2) / 4 L^2
// and its reaction a / L + a (L^2 - a^2) / 2 L^3.

// Two equal spans of length L on pins, unloaded, for their influence lines.
Model two_equal_spans(double L, int points_per_span) {
  Model m;
  m.spans = {{L, 2e4, 0}, {L, 2e4, 0}};
  m.supports = {pin, pin, pin};
  m.points_per_span = points_per_span;
  return m;
}

TEST(Influence, TwoSpanSupportMomentAndReaction) {
  const double L = 6;
  const Model m = two_equal_spans(L, 12);
  const std::vector<InfluencePoint> moment = influence_line(m, {Quantity::M, L, 0});
  const std::vector<InfluencePoint> reaction = influence_line(m, {Quantity::reaction, 0, 1});
  ASSERT_EQ(moment.size(), 25u);
  ASSERT_EQ(reaction.size(), 25u);
  for (std::size_t i = 0; i < moment.size(); ++i) {
    const double a = moment[i].x <= L ? moment[i].x : 2 * L - moment[i].x;
    EXPECT_NEAR(moment[i].value, -a * (L * L - a * a) / (4 * L * L), 1e-12 * L) << moment[i].x;
    EXPECT_NEAR(reaction[i].value, a / L + a * (L * L - a * a) / (2 * L * L * L), 1e-12) << reaction[i].x;
  }
}

// The section itself is on the line wherever it falls, and the line's
// other points stay as they are. Two equal spans on pins, the force at a
// in span 1 at the section: M = a (L - a) / L + M_B a / L with the support
// moment M_B above; V (= dM/dx, loads down positive) is given twice, the
// force just left of the section and then just right, R_A - 1 and R_A with
// R_A = (L - a) / L + M_B / L. At the middle support V steps from 0 (the
// force on the support) to 1. A section at a point of the line (3.375, 6)
// adds no point for M and doubles it for V.
TEST(Influence, TheSectionIsOnTheLine) {
  const double L = 6;
  const Model m = two_equal_spans(L, 16);
  const auto MB = [&](double a) { return -a * (L * L - a * a) / (4 * L * L); };
  const auto M = [&](double a) { return a * (L - a) / L + MB(a) * a / L; };
  const auto RA = [&](double a) { return (L - a) / L + MB(a) / L; };
  const std::vector<InfluencePoint> samples = influence_line(m, {Quantity::reaction, 0, 1});
  ASSERT_EQ(samples.size(), 33u);
  struct Case {
    Quantity quantity;
    double x;
    std::vector<double> at_x;  // the ordinates at x, in order
    bool on_a_point;           // x is one of the evenly spaced points
  };
  for (const Case& c : {Case{Quantity::M, 3.3, {M(3.3)}, false}, Case{Quantity::V, 3.3, {RA(3.3) - 1, RA(3.3)}, false},
                        Case{Quantity::M, 3.375, {M(3.375)}, true}, Case{Quantity::V, 6, {0, 1}, true}}) {
    const std::vector<InfluencePoint> line = influence_line(m, {c.quantity, c.x, 0});
    std::vector<double> here, xs;
    for (const InfluencePoint& p : line) {
      if (p.x == c.x) here.push_back(p.value);
      if (p.x != c.x || c.on_a_point) xs.push_back(p.x);
    }
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ASSERT_EQ(here.size(), c.at_x.size()) << c.x;
    for (std::size_t i = 0; i < here.size(); ++i) EXPECT_NEAR(here[i], c.at_x[i], 1e-12) << c.x;
    if (here.size() == 2) {
      EXPECT_EQ(here[1] - here[0], 1) << c.x;
    }
    ASSERT_EQ(xs.size(), samples.size()) << c.x;
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], samples[i].x) << c.x;
    EXPECT_TRUE(std::is_sorted(line.begin(), line.end(), [](auto& a, auto& b) { return a.x < b.x; })) << c.x;
  }
}

TEST(Influence, Refusals) {
  Model m;
  m.spans = {{4, 1e4, 0}};
  m.supports = {pin, Support{}};
  m.supports[1].fix_rotation = true;  // guided: held in rotation only
  struct Case {
    InfluenceTarget target;
    const char* message;
  };
  for (const Case& c : {Case{{Quantity::M, 5, 0}, "the section at 5 is outside the beam (0 to 4)"},
                        Case{{Quantity::reaction, 0, 2}, "there is no node 3 (the beam has 2)"}}) {
    try {
      influence_line(m, c.target);
      ADD_FAILURE() << c.message;
    } catch (const ModelError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace engine
