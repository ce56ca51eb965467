/*
 * Writes two tables for each combination, the bounds of its reactions and the extremes of its
 * spans. PatternText is made once per combination and turns the bound behind each extreme into the
 * list of loaded spans and nodes. When it has no case to report, the extremes table goes without
 * its pattern columns.
 */
#include "tools/travi/sheet_envelopes.h"

#include <string>

namespace travi::sheet {
namespace {

// The loaded shares of a bound as the JSON results name them: span numbers
// and "nK" for a node, in brackets; with more than one patterned case, one
// list per case by name ("Q: [1, 3], R: []").
class PatternText {
 public:
  // Keeps the patterned cases of the combination that have shares, in the order of its factors; a
  // case without shares has nothing to list.
  PatternText(const engine::Model& model, const engine::Envelopes& env, const engine::Combination& combination)
      : model_(model), env_(env) {
    for (const engine::CaseFactor& f : combination.factors)
      if (model.cases[f.load_case].patterned && has_shares(f.load_case)) cases_.push_back(f.load_case);
  }

  bool any() const { return !cases_.empty(); }

  std::string operator()(const engine::CombinationEnvelope& ce, const engine::Bound& b) const {
    // One case needs no name, so its list stands alone.
    if (cases_.size() == 1) return list(ce, b, cases_[0]);
    std::string text;
    for (int c : cases_) text += (text.empty() ? "" : ", ") + model_.cases[c].name + ": " + list(ce, b, c);
    return text;
  }

 private:
  bool has_shares(int load_case) const {
    for (const engine::Share& s : env_.shares)
      if (s.load_case == load_case) return true;
    return false;
  }

  std::string list(const engine::CombinationEnvelope& ce, const engine::Bound& b, int load_case) const {
    std::string text;
    for (int j : ce.pattern(b)) {
      const engine::Share& s = env_.shares[j];
      // A bound's pattern holds indices into the shares of all cases together, so those of other
      // cases are passed over.
      if (s.load_case != load_case) continue;
      // A negative span marks a share on a node: span 0 reads "1", node 1 reads "n2".
      text += (text.empty() ? "" : ", ") + (s.span >= 0 ? std::to_string(s.span + 1) : "n" + std::to_string(s.node + 1));
    }
    return "[" + text + "]";
  }

  // Held by reference, so the model and the envelopes must outlive this object.
  const engine::Model& model_;
  const engine::Envelopes& env_;
  std::vector<int> cases_;
};

Table reactions_table(const engine::Model& m, const engine::CombinationEnvelope& ce, const std::string& name) {
  Table t{"Reactions, envelope of " + name,
          {{"Node"}, {"x", true}, {"Force max", true}, {"Force min", true}, {"Moment max", true}, {"Moment min", true}},
          {}};
  for (const engine::EnvelopeReaction& r : ce.reactions) {
    double x = 0;
    // The node's x is the sum of the spans before it: with lengths 4 and 6, node index 2 lies at
    // 10.
    for (int i = 0; i < r.node && i < static_cast<int>(m.spans.size()); ++i) x += m.spans[i].length;
    t.rows.push_back({std::to_string(r.node + 1), shown(x), shown(r.force.max.value), shown(r.force.min.value),
                      shown(r.moment.max.value), shown(r.moment.min.value)});
  }
  return t;
}

Table extremes_table(const engine::CombinationEnvelope& ce, const PatternText& pattern, const std::string& name) {
  Table t{"Extremes of the spans, envelope of " + name,
          {{"Span"}, {"Quantity"}, {"Maximum", true}, {"at x", true}, {"Minimum", true}, {"at x", true}},
          {}};
  // The first pattern column goes in after the maximum and its x, the second after the minimum and
  // its x. The rows below add their cells under the same test, so both must change together.
  if (pattern.any()) t.columns.insert(t.columns.begin() + 4, Column{"Pattern"}), t.columns.push_back({"Pattern"});
  for (std::size_t i = 0; i < ce.spans.size(); ++i) {
    const engine::EnvelopeSpan& s = ce.spans[i];
    const struct {
      const char* quantity;
      const engine::EnvelopeExtreme &max, &min;
    } rows[] = {{"M", s.M_max, s.M_min}, {"V", s.V_max, s.V_min}, {"w", s.w_max, s.w_min}};
    for (const auto& r : rows) {
      // The span number stands on the first of its three rows, found by comparing addresses with
      // the start of the array.
      std::vector<std::string> row{&r == rows ? std::to_string(i + 1) : "", r.quantity,
                                   shown(r.max.bound.value), shown(r.max.x)};
      if (pattern.any()) row.push_back(pattern(ce, r.max.bound));
      row.insert(row.end(), {shown(r.min.bound.value), shown(r.min.x)});
      if (pattern.any()) row.push_back(pattern(ce, r.min.bound));
      t.rows.push_back(std::move(row));
    }
  }
  return t;
}

}  // namespace

std::vector<Table> envelope_tables(const engine::Model& model, const engine::Envelopes& envelopes) {
  std::vector<Table> tables;
  for (std::size_t c = 0; c < envelopes.combinations.size(); ++c) {
    // Envelopes and combinations are paired by index, so the envelopes must come from this same
    // model.
    const engine::Combination& combination = model.combinations[c];
    const PatternText pattern(model, envelopes, combination);
    tables.push_back(reactions_table(model, envelopes.combinations[c], combination.name));
    tables.push_back(extremes_table(envelopes.combinations[c], pattern, combination.name));
  }
  return tables;
}

}  // namespace travi::sheet
