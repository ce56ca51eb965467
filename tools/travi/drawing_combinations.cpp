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

// The curves of the arrangements drawn, each computed once for the
// quantities whose extremes it gives.
class ArrangementCurves {
 public:
  ArrangementCurves(const engine::Model& model, const engine::Envelopes& env, int c)
      : model_(model), env_(env), c_(c) {}

  const std::vector<engine::Section>& of(const Bound& b) {
    const engine::CombinationEnvelope& ce = env_.combinations[c_];
    for (const auto& [known, points] : curves_)
      if (known->unfavourable == b.unfavourable && ce.pattern(*known) == ce.pattern(b)) return points;
    return curves_.emplace_back(&b, engine::arrangement_points(model_, env_, c_, b.unfavourable, ce.pattern(b))).second;
  }

 private:
  const engine::Model& model_;
  const engine::Envelopes& env_;
  int c_;
  std::vector<std::pair<const Bound*, std::vector<engine::Section>>> curves_;
};

EnvelopeCurves curves_of(const engine::CombinationEnvelope& ce, Field field, Pick pick, ArrangementCurves* arrangements) {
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
    ArrangementCurves curves(fine, env, c);
    ArrangementCurves* drawn = arrangements ? &curves : nullptr;
    const engine::CombinationEnvelope& ce = env.combinations[c];
    d.envelope.M = curves_of(ce, &EnvelopeSection::M, &engine::Section::M, drawn);
    d.envelope.V = curves_of(ce, &EnvelopeSection::V, &engine::Section::V, drawn);
    d.envelope.w = curves_of(ce, &EnvelopeSection::w, &engine::Section::w, drawn);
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
