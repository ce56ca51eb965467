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

EnvelopeCurves curves_of(const engine::Model& model, const engine::Envelopes& env, int c, Field field,
                                  Pick pick, bool arrangements) {
  const engine::CombinationEnvelope& ce = env.combinations[c];
  EnvelopeCurves curves;
  for (const EnvelopeSpan& s : ce.spans)
    for (const EnvelopeSection& p : s.points) {
      curves.x.push_back(p.x);
      curves.max.push_back((p.*field).max.value);
      curves.min.push_back((p.*field).min.value);
    }
  if (!arrangements) return curves;
  for (const Bound* a : arrangements_of(ce, extremes_of(ce, field))) {
    std::vector<double>& values = curves.arrangements.emplace_back();
    for (const EnvelopeSpan& s : ce.spans)
      for (const EnvelopeSection& p : s.points)
        values.push_back(engine::arrangement_section(model, env, c, a->unfavourable, ce.pattern(*a), p.span, p.span_x, p.side).*pick);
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
    d.envelope.M = curves_of(fine, env, c, &EnvelopeSection::M, &engine::Section::M, arrangements);
    d.envelope.V = curves_of(fine, env, c, &EnvelopeSection::V, &engine::Section::V, arrangements);
    d.envelope.w = curves_of(fine, env, c, &EnvelopeSection::w, &engine::Section::w, arrangements);
    for (const engine::CaseFactor& f : fine.combinations[c].factors) {
      const std::vector<engine::Load>& loads = fine.cases[f.load_case].loads;
      d.beam.loads.insert(d.beam.loads.end(), loads.begin(), loads.end());
    }
  }
  return out;
}

void draw_combinations(const engine::Model& model, const std::string& prefix, Formats formats, bool arrangements) {
  const std::vector<CombinationDrawing> drawings = combination_drawings(model, arrangements);
  for (std::size_t c = 0; c < drawings.size(); ++c)
    draw_envelope(drawings[c].beam, drawings[c].envelope, prefix + "-" + std::to_string(c + 1), formats);
}

}  // namespace travi::drawing
