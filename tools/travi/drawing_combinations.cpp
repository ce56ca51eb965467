/*
 * Solves a model's combinations once and turns each into a beam with its loads and the curves of
 * M, V and w. For each combination, sections_of lists the abscissae the curves go through, and
 * curves_of reads the largest and smallest values there. When single arrangements are wanted too,
 * the bounds at the span extremes tell which ones matter, and ArrangementCurves computes each at
 * the same sections, so that all curves share one list of x. Bounds are passed about as pointers
 * into the envelopes, which must stay alive and unmoved until the curves are read out.
 */
#include "tools/travi/drawing_combinations.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/envelope.h"
#include "tools/travi/drawing_smooth.h"

namespace travi::drawing {
namespace {

using engine::Bound;
using engine::Bounds;
using engine::EnvelopeSection;
using engine::EnvelopeSpan;

using Field = Bounds EnvelopeSection::*;
using Pick = double engine::Section::*;

// The different arrangements among some bounds (their factors and loaded
// shares), each as the first bound that takes it.
std::vector<const Bound*> arrangements_of(const engine::CombinationEnvelope& c,
                                          const std::vector<const Bound*>& bounds) {
  std::vector<const Bound*> out;
  for (const Bound* b : bounds) {
    // Two bounds are the same arrangement when both the unfavourable value and the load pattern
    // agree; their values and places do not count.
    const auto same = [&](const Bound* o) { return o->unfavourable == b->unfavourable && c.pattern(*o) == c.pattern(*b); };
    if (std::none_of(out.begin(), out.end(), same)) out.push_back(b);
  }
  return out;
}

// The bounds that give a quantity's span extremes.
std::vector<const Bound*> extremes_of(const engine::CombinationEnvelope& c, Field field) {
  // Two bounds for each span, repeats included; arrangements_of removes those.
  std::vector<const Bound*> out;
  for (const EnvelopeSpan& s : c.spans) {
    const auto pair = field == &EnvelopeSection::M   ? std::pair{&s.M_max, &s.M_min}
                      : field == &EnvelopeSection::V ? std::pair{&s.V_max, &s.V_min}
                                                     : std::pair{&s.w_max, &s.w_min};
    out.push_back(&pair.first->bound);
    out.push_back(&pair.second->bound);
  }
  return out;
}

// Where a combination's curves go through, span by span, with x from the
// left end of the beam: the envelope's evenly spaced points, and the
// sections at its loads (load_places), both sides of a force or couple.
std::vector<EnvelopeSection> sections_of(const engine::Model& model, const engine::Envelopes& env, int c,
                                         const std::vector<engine::Load>& loads) {
  const engine::CombinationEnvelope& ce = env.combinations[c];
  const std::vector<LoadPlace> places = load_places(model, loads);
  std::vector<EnvelopeSection> out;
  for (int e = 0; e < static_cast<int>(ce.spans.size()); ++e) {
    // A copy, so that sections can be added without touching the envelopes.
    std::vector<EnvelopeSection> span(ce.spans[e].points);
    // Added to the places' x, which count from the span's own start: a load 1.5 into a span that
    // starts at 4 lies at 5.5. The span must have at least one point.
    const double start = span.front().x;
    for (const LoadPlace& p : places) {
      if (p.span != e) continue;
      for (const engine::Side side : {engine::Side::left, engine::Side::right}) {
        // Where nothing jumps both sides would give the same values, so the right one is enough.
        if (side == engine::Side::left && !p.jumps) continue;
        span.push_back(engine::envelope_section(model, env, c, e, p.x, side));
        span.back().x = start + p.x;
      }
    }
    std::stable_sort(span.begin(), span.end(), [](const EnvelopeSection& a, const EnvelopeSection& b) {
      // Sorted by the place within the span, then by side, so that the two sections at a jump keep
      // a fixed order. The stable sort leaves the envelope's own point ahead of an added one that
      // ties with it.
      return std::pair{a.span_x, a.side} < std::pair{b.span_x, b.side};
    });
    out.insert(out.end(), span.begin(), span.end());
  }
  return out;
}

// The curves of the arrangements drawn, each computed once for the
// quantities whose extremes it gives.
class ArrangementCurves {
 public:
  // Keeps references only: the model, envelopes and sections must outlive this object.
  ArrangementCurves(const engine::Model& model, const engine::Envelopes& env, int c,
                    const std::vector<EnvelopeSection>& sections)
      : model_(model), env_(env), c_(c), sections_(sections) {}

  // Looks for an arrangement already computed before solving a new one. The reference returned
  // holds only until the next call, which may grow the list and move its entries; curves_of copies
  // the values out before it asks again.
  const std::vector<engine::Section>& of(const Bound& b) {
    const engine::CombinationEnvelope& ce = env_.combinations[c_];
    for (const auto& [known, points] : curves_)
      if (known->unfavourable == b.unfavourable && ce.pattern(*known) == ce.pattern(b)) return points;
    return curves_
        .emplace_back(&b, engine::arrangement_points(model_, env_, c_, b.unfavourable, ce.pattern(b), sections_))
        .second;
  }

 private:
  const engine::Model& model_;
  const engine::Envelopes& env_;
  int c_;
  const std::vector<EnvelopeSection>& sections_;
  // The keys point at bounds inside env_, each the first one seen with its arrangement.
  std::vector<std::pair<const Bound*, std::vector<engine::Section>>> curves_;
};

EnvelopeCurves curves_of(const engine::CombinationEnvelope& ce, const std::vector<EnvelopeSection>& sections,
                         Field field, Pick pick, ArrangementCurves* arrangements) {
  EnvelopeCurves curves;
  for (const EnvelopeSection& p : sections) {
    curves.x.push_back(p.x);
    curves.max.push_back((p.*field).max.value);
    curves.min.push_back((p.*field).min.value);
  }
  // A null pointer asks for the envelope's two curves alone.
  if (!arrangements) return curves;
  for (const Bound* a : arrangements_of(ce, extremes_of(ce, field))) {
    std::vector<double>& values = curves.arrangements.emplace_back();
    for (const engine::Section& q : arrangements->of(*a)) values.push_back(q.*pick);
  }
  return curves;
}

}  // namespace

std::vector<CombinationDrawing> combination_drawings(const engine::Model& model, bool arrangements) {
  engine::Model fine = model;
  // Raises the number of points where the model has too few for a smooth curve; a finer model
  // keeps its own.
  fine.points_per_span = std::max(model.points_per_span, DRAWING_POINTS_PER_SPAN);
  const engine::Envelopes env = engine::envelopes(fine);
  std::vector<CombinationDrawing> out;
  for (int c = 0; c < static_cast<int>(env.combinations.size()); ++c) {
    // Each drawing has its own copy of the model, since the loads added below differ between
    // combinations.
    CombinationDrawing& d = out.emplace_back(CombinationDrawing{fine, {}});
    d.envelope.name = fine.combinations[c].name;
    for (const engine::CaseFactor& f : fine.combinations[c].factors) {
      const std::vector<engine::Load>& loads = fine.cases[f.load_case].loads;
      // The loads go in as the cases state them, not multiplied by the combination's factors. They
      // join the loads the model already has.
      d.beam.loads.insert(d.beam.loads.end(), loads.begin(), loads.end());
    }
    const engine::CombinationEnvelope& ce = env.combinations[c];
    const std::vector<EnvelopeSection> sections = sections_of(fine, env, c, d.beam.loads);
    // One cache for the three quantities: an arrangement that gives an extreme of both M and V is
    // computed once.
    ArrangementCurves curves(fine, env, c, sections);
    ArrangementCurves* drawn = arrangements ? &curves : nullptr;
    d.envelope.M = curves_of(ce, sections, &EnvelopeSection::M, &engine::Section::M, drawn);
    d.envelope.V = curves_of(ce, sections, &EnvelopeSection::V, &engine::Section::V, drawn);
    d.envelope.w = curves_of(ce, sections, &EnvelopeSection::w, &engine::Section::w, drawn);
  }
  return out;
}

void draw_combinations(const engine::Model& model, const std::string& prefix, Formats formats, bool arrangements) {
  // All combinations are solved before the first file is written.
  const std::vector<CombinationDrawing> drawings = combination_drawings(model, arrangements);
  for (std::size_t c = 0; c < drawings.size(); ++c)
    draw_envelope(drawings[c].beam, drawings[c].envelope, prefix + "-" + std::to_string(c + 1), formats);
}

}  // namespace travi::drawing
