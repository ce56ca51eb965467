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
    const auto same = [&](const Bound* o) { return o->unfavourable == b->unfavourable && c.pattern(*o) == c.pattern(*b); };
    if (std::none_of(out.begin(), out.end(), same)) out.push_back(b);
  }
  return out;
}

// The bounds that give a quantity's span extremes.
std::vector<const Bound*> extremes_of(const engine::CombinationEnvelope& c, Field field) {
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

// Where a combination's curves go through, span by span: the envelope's
// evenly spaced points, and both sides of each force and couple inside a
// span, where V or M jumps (drawn through the points alone, a jump would
// be a slope).
struct Place {
  int span;
  double span_x;
  engine::Side side;
  const EnvelopeSection* point;  // the envelope's own, or none at a load
};

std::vector<Place> places_of(const engine::Model& model, const engine::CombinationEnvelope& ce,
                             const std::vector<engine::Load>& loads) {
  std::vector<Place> out;
  for (int e = 0; e < static_cast<int>(ce.spans.size()); ++e) {
    std::vector<Place> span;
    for (const EnvelopeSection& p : ce.spans[e].points) span.push_back({e, p.span_x, p.side, &p});
    for (const engine::Load& l : loads) {
      const bool jumps = l.type == engine::LoadType::point || l.type == engine::LoadType::couple;
      if (!jumps || l.index != e || l.at <= 0 || l.at >= model.spans[e].length) continue;  // a node's: drawn there
      span.push_back({e, l.at, engine::Side::left, nullptr});
      span.push_back({e, l.at, engine::Side::right, nullptr});
    }
    std::stable_sort(span.begin(), span.end(),
                     [](const Place& a, const Place& b) { return std::pair{a.span_x, a.side} < std::pair{b.span_x, b.side}; });
    out.insert(out.end(), span.begin(), span.end());
  }
  return out;
}

// The envelope at each place, with x from the left end of the beam.
std::vector<EnvelopeSection> sections_at(const engine::Model& model, const engine::Envelopes& env, int c,
                                         const std::vector<Place>& places) {
  std::vector<EnvelopeSection> out;
  for (const Place& p : places) {
    if (p.point) {
      out.push_back(*p.point);
      continue;
    }
    EnvelopeSection& s = out.emplace_back(engine::envelope_section(model, env, c, p.span, p.span_x, p.side));
    s.x = env.combinations[c].spans[p.span].points.front().x + p.span_x;
  }
  return out;
}

// The curves of the arrangements drawn, each computed once for the
// quantities whose extremes it gives.
class ArrangementCurves {
 public:
  ArrangementCurves(const engine::Model& model, const engine::Envelopes& env, int c, const std::vector<Place>& places)
      : model_(model), env_(env), c_(c), places_(places) {}

  const std::vector<engine::Section>& of(const Bound& b) {
    const engine::CombinationEnvelope& ce = env_.combinations[c_];
    for (const auto& [known, points] : curves_)
      if (known->unfavourable == b.unfavourable && ce.pattern(*known) == ce.pattern(b)) return points;
    std::vector<engine::Section> points;
    for (const Place& p : places_)
      points.push_back(engine::arrangement_section(model_, env_, c_, b.unfavourable, ce.pattern(b), p.span, p.span_x, p.side));
    return curves_.emplace_back(&b, std::move(points)).second;
  }

 private:
  const engine::Model& model_;
  const engine::Envelopes& env_;
  int c_;
  const std::vector<Place>& places_;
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
  fine.points_per_span = std::max(model.points_per_span, DRAWING_POINTS_PER_SPAN);
  const engine::Envelopes env = engine::envelopes(fine);
  std::vector<CombinationDrawing> out;
  for (int c = 0; c < static_cast<int>(env.combinations.size()); ++c) {
    CombinationDrawing& d = out.emplace_back(CombinationDrawing{fine, {}});
    d.envelope.name = fine.combinations[c].name;
    for (const engine::CaseFactor& f : fine.combinations[c].factors) {
      const std::vector<engine::Load>& loads = fine.cases[f.load_case].loads;
      d.beam.loads.insert(d.beam.loads.end(), loads.begin(), loads.end());
    }
    const engine::CombinationEnvelope& ce = env.combinations[c];
    const std::vector<Place> places = places_of(fine, ce, d.beam.loads);
    const std::vector<EnvelopeSection> sections = sections_at(fine, env, c, places);
    ArrangementCurves curves(fine, env, c, places);
    ArrangementCurves* drawn = arrangements ? &curves : nullptr;
    d.envelope.M = curves_of(ce, sections, &EnvelopeSection::M, &engine::Section::M, drawn);
    d.envelope.V = curves_of(ce, sections, &EnvelopeSection::V, &engine::Section::V, drawn);
    d.envelope.w = curves_of(ce, sections, &EnvelopeSection::w, &engine::Section::w, drawn);
  }
  return out;
}

void draw_combinations(const engine::Model& model, const std::string& prefix, Formats formats, bool arrangements) {
  const std::vector<CombinationDrawing> drawings = combination_drawings(model, arrangements);
  for (std::size_t c = 0; c < drawings.size(); ++c)
    draw_envelope(drawings[c].beam, drawings[c].envelope, prefix + "-" + std::to_string(c + 1), formats);
}

}  // namespace travi::drawing
