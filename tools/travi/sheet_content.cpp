/*
 * Turns a model and its results into titled tables of text, with no layout. content_of is the way
 * in: it fills the title block, then model_tables writes the input and results_tables the output.
 * Input numbers go through exact, which keeps every digit that matters, and computed ones through
 * shown, which rounds. The results passed in cover the top-level loads; the load cases and the
 * combinations are solved here from the model.
 */
#include "tools/travi/sheet_content.h"

#include <charconv>

#include "engine/engine.h"
#include "tools/travi/sheet_envelopes.h"

namespace travi::sheet {
namespace {

// The model's own numbers as the user typed them: the shortest text that
// reads back as the same double.
std::string exact(double value) {
  // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
  // so 32 leave room. to_chars writes no terminating zero, hence the string is built from the two
  // ends.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Indices count from 0 in the engine and from 1 on the sheet.
std::string count(std::size_t index) { return std::to_string(index + 1); }

// The x of each node as a running sum of span lengths, one entry more than there are spans:
// lengths 4 and 6 give 0, 4, 10. The leading 0 keeps back() valid for a model without spans.
std::vector<double> node_x(const engine::Model& model) {
  std::vector<double> x{0};
  for (const engine::Span& span : model.spans) x.push_back(x.back() + span.length);
  return x;
}

// Describes deflection first, then rotation, and joins the two with " + ". A fixed restraint takes
// precedence over a spring in the same direction: fix_deflection with a rotational spring reads
// "pin + rotational spring", a fixed rotation alone "guided", and nothing at all "free".
std::string support_kind(const engine::Support& s) {
  if (s.fix_deflection && s.fix_rotation) return "fixed";
  std::string kind = s.fix_deflection ? "pin" : s.spring > 0 ? "spring" : "";
  const std::string turning = s.fix_rotation ? "guided" : s.rotational_spring > 0 ? "rotational spring" : "";
  if (!turning.empty()) kind += (kind.empty() ? "" : " + ") + turning;
  return kind.empty() ? "free" : kind;
}

// How a load is written in its row; on_node tells whether the load's index counts nodes or spans.
struct LoadText {
  const char* type;
  const char* symbol;
  bool on_node;
};

LoadText load_text(engine::LoadType type) {
  switch (type) {
    case engine::LoadType::udl: return {"uniform", "w", false};
    case engine::LoadType::patch: return {"patch", "w", false};
    case engine::LoadType::point: return {"point", "P", false};
    case engine::LoadType::couple: return {"couple", "M", false};
    case engine::LoadType::node_point: return {"point", "P", true};
    case engine::LoadType::node_couple: return {"couple", "M", true};
    case engine::LoadType::settlement: return {"settlement", "d", true};
  }
  // Reached by a type that has no case above; its row then has no type name and no symbol.
  return {"", "", false};
}

Table spans_table(const engine::Model& m) {
  Table t{"Spans and sections", {{"Span"}, {"From x", true}, {"Length", true}, {"EI", true}, {"Foundation k", true}}, {}};
  const std::vector<double> x = node_x(m);
  for (std::size_t i = 0; i < m.spans.size(); ++i) {
    const engine::Span& s = m.spans[i];
    // The start of a span is a sum, so it is rounded with shown, while the typed lengths and
    // stiffnesses stay exact. A foundation of zero leaves its cell blank.
    t.rows.push_back({count(i), shown(x[i]), exact(s.length), exact(s.EI), s.foundation > 0 ? exact(s.foundation) : ""});
  }
  return t;
}

Table supports_table(const engine::Model& m) {
  Table t{"Supports", {{"Node"}, {"x", true}, {"Support"}, {"Spring kv", true}, {"Rotational spring kr", true}}, {}};
  const std::vector<double> x = node_x(m);
  for (std::size_t n = 0; n < m.supports.size(); ++n) {
    const engine::Support& s = m.supports[n];
    // The x is left blank for a support beyond the last node, which keeps the lookup in x within
    // bounds.
    t.rows.push_back({count(n), n < x.size() ? shown(x[n]) : "", support_kind(s), s.spring > 0 ? exact(s.spring) : "",
                      s.rotational_spring > 0 ? exact(s.rotational_spring) : ""});
  }
  return t;
}

Table loads_table(const std::string& title, const std::vector<engine::Load>& loads) {
  Table t{title, {{"Load"}, {"Type"}, {"On"}, {"Value"}, {"From or at", true}, {"To", true}}, {}};
  for (std::size_t k = 0; k < loads.size(); ++k) {
    const engine::Load& l = loads[k];
    const LoadText text = load_text(l.type);
    const std::string on = std::string(text.on_node ? "node " : "span ") + count(static_cast<std::size_t>(l.index));
    std::string from, to;
    // A patch fills both columns and a point load or couple on a span the first. The other types
    // leave both blank, since they are placed by their span or node alone.
    if (l.type == engine::LoadType::patch) from = exact(l.from), to = exact(l.to);
    if (l.type == engine::LoadType::point || l.type == engine::LoadType::couple) from = exact(l.at);
    t.rows.push_back({count(k), text.type, on, std::string(text.symbol) + " = " + exact(l.value), from, to});
  }
  return t;
}

std::string case_title(const engine::LoadCase& c) {
  return "Loads of case " + c.name + (c.patterned ? " (patterned: each span loaded or not)" : "");
}

// A plain number when both factors are one; else the pair the envelope
// chooses from.
std::string factor_text(const engine::CaseFactor& f) {
  // Compares the factors with each other, not with one: 1.35 for both gives "1.35", while 1 and
  // 1.35 give "favourable 1, unfavourable 1.35".
  if (f.favourable == f.unfavourable) return exact(f.favourable);
  return "favourable " + exact(f.favourable) + ", unfavourable " + exact(f.unfavourable);
}

Table combinations_table(const engine::Model& m) {
  Table t{"Combinations", {{"Combination"}, {"Case"}, {"Factor"}}, {}};
  // One row for each factor, with the combination's name on its first row, so the blank names
  // below it belong to the same combination. A combination without factors adds no row.
  for (const engine::Combination& c : m.combinations)
    for (std::size_t k = 0; k < c.factors.size(); ++k)
      t.rows.push_back({k == 0 ? c.name : "", m.cases[c.factors[k].load_case].name, factor_text(c.factors[k])});
  return t;
}

std::vector<Table> model_tables(const engine::Model& m) {
  std::vector<Table> tables{spans_table(m), supports_table(m)};
  // Without cases the table is written even when it is empty, so the sheet still shows that there
  // are no loads. results_tables tests the same condition; keep the two alike, or loads and
  // results stop matching.
  if (!m.loads.empty() || m.cases.empty()) tables.push_back(loads_table("Loads", m.loads));
  for (const engine::LoadCase& c : m.cases) tables.push_back(loads_table(case_title(c), c.loads));
  if (!m.combinations.empty()) tables.push_back(combinations_table(m));
  return tables;
}

Table displacements_table(const engine::Model& m, const engine::Results& r) {
  Table t{"Node displacements", {{"Node"}, {"x", true}, {"w", true}, {"theta", true}}, {}};
  const std::vector<double> x = node_x(m);
  // Stops at the shorter of the two result lists, so each row has both a deflection and a
  // rotation.
  for (std::size_t n = 0; n < r.node_w.size() && n < r.node_theta.size(); ++n)
    t.rows.push_back({count(n), n < x.size() ? shown(x[n]) : "", shown(r.node_w[n]), shown(r.node_theta[n])});
  return t;
}

// The suffix `of` tells the tables of the cases apart by title, as in ", case Q"; it stays empty
// for the top-level loads.
Table reactions_table(const engine::Model& m, const engine::Results& r, const std::string& of = "") {
  Table t{"Reactions (force upward, moment clockwise on the beam)" + of,
          {{"Node"}, {"x", true}, {"Force", true}, {"Moment", true}},
          {}};
  const std::vector<double> x = node_x(m);
  for (const engine::Reaction& reaction : r.reactions) {
    // Rows follow the list of reactions, not the nodes, so the node number has to come from the
    // reaction itself.
    const auto n = static_cast<std::size_t>(reaction.node);
    t.rows.push_back({count(n), n < x.size() ? shown(x[n]) : "", shown(reaction.force), shown(reaction.moment)});
  }
  return t;
}

Table end_forces_table(const engine::Results& r) {
  Table t{"End forces of the spans",
          {{"Span"}, {"M left", true}, {"M right", true}, {"V left", true}, {"V right", true}},
          {}};
  for (std::size_t i = 0; i < r.spans.size(); ++i) {
    const engine::SpanResult& s = r.spans[i];
    t.rows.push_back({count(i), shown(s.M_left), shown(s.M_right), shown(s.V_left), shown(s.V_right)});
  }
  return t;
}

Table extremes_table(const engine::Results& r, const std::string& of = "") {
  Table t{"Extremes of the spans" + of,
          {{"Span"}, {"Quantity"}, {"Maximum", true}, {"at x", true}, {"Minimum", true}, {"at x", true}},
          {}};
  for (std::size_t i = 0; i < r.spans.size(); ++i) {
    const engine::SpanResult& s = r.spans[i];
    t.rows.push_back({count(i), "M", shown(s.M_max.value), shown(s.M_max.x), shown(s.M_min.value), shown(s.M_min.x)});
    t.rows.push_back({"", "V", shown(s.V_max.value), shown(s.V_max.x), shown(s.V_min.value), shown(s.V_min.x)});
    // Deflection has a single extreme here, and the two empty texts keep the row at the table's
    // six cells.
    t.rows.push_back({"", "w, largest", shown(s.w_max.value), shown(s.w_max.x), "", ""});
  }
  return t;
}

Table sections_table(const engine::Results& r) {
  Table t{"Sections asked for",
          {{"x", true}, {"M", true}, {"V left", true}, {"V right", true}, {"w", true}, {"theta", true}},
          {}};
  for (const engine::AtSection& a : r.at)
    t.rows.push_back({shown(a.x), shown(a.M), shown(a.V_left), shown(a.V_right), shown(a.w), shown(a.theta)});
  return t;
}

Table equilibrium_table(const engine::Results& r) {
  const engine::Equilibrium& e = r.equilibrium;
  return {"Equilibrium check (vertical forces, moments about the left end)",
          {{"Quantity"}, {"Value", true}},
          {{"Applied loads (downward)", shown(e.applied)},
           {"Reactions (upward)", shown(e.reactions)},
           {"Foundation resultant (upward)", shown(e.foundation)},
           {"Residual of the forces", shown(e.residual)},
           {"Residual of the moments", shown(e.moment_residual)}}};
}

// The single-case tables of the top-level loads, when the model has them
// or has no cases; then each case's reactions and extremes; then the
// envelope of each combination.
std::vector<Table> results_tables(const engine::Model& model, const engine::Results& results) {
  std::vector<Table> tables;
  if (!model.loads.empty() || model.cases.empty()) {
    tables = {displacements_table(model, results), reactions_table(model, results), end_forces_table(results),
              extremes_table(results)};
    // This table appears when the results hold sections at chosen points; otherwise it is left out
    // rather than shown empty.
    if (!results.at.empty()) tables.push_back(sections_table(results));
    tables.push_back(equilibrium_table(results));
  }
  for (const engine::LoadCase& c : model.cases) {
    // Each case is solved with its own loads alone, without the top-level loads and without any
    // combination factor.
    const engine::Results r = engine::results_of(model, c.loads, engine::solve_for(model, c.loads));
    tables.push_back(reactions_table(model, r, ", case " + c.name));
    tables.push_back(extremes_table(r, ", case " + c.name));
  }
  // The envelopes are computed here, so a model without combinations is spared that work.
  if (!model.combinations.empty()) {
    std::vector<Table> envelopes = envelope_tables(model, engine::envelopes(model));
    tables.insert(tables.end(), envelopes.begin(), envelopes.end());
  }
  return tables;
}

}  // namespace

std::string shown(double value) {
  char text[32];
  // General format with six digits drops trailing zeros and turns to an exponent for large or
  // small values: 1234567 becomes "1.23457e+06".
  std::string number(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr);
  // A negative zero would print its sign, so it is written as a plain 0.
  return number == "-0" ? "0" : number;
}

std::pair<std::string, std::string> split_at_point(const std::string& number) {
  // The point is looked for before the exponent, so "1.23457e+06" splits into "1" and
  // ".23457e+06". A whole number such as "45" has neither and gives an empty second part. The two
  // parts joined are always the text given.
  std::size_t at = number.find('.');
  if (at == std::string::npos) at = number.find_first_of("eE");
  if (at == std::string::npos) at = number.size();
  return {number.substr(0, at), number.substr(at)};
}

// `results` must be those of this model's top-level loads, since they are set beside its tables
// unchecked. An untitled model is called "Beam", and the beam's length is the x of its last node.
Content content_of(const engine::Model& model, const engine::Results& results, const SheetInfo& info) {
  Content c;
  c.title = model.title.empty() ? "Beam" : model.title;
  const std::vector<double> x = node_x(model);
  c.title_block = {{"Title", c.title},
                   {"Beam", std::to_string(model.spans.size()) + (model.spans.size() == 1 ? " span" : " spans") +
                                ", length " + shown(x.back())},
                   {"Date", info.date},
                   {"Program", info.version},
                   {"Signs", "loads and deflections downward, couples and rotations clockwise, sagging moment "
                             "positive, V = dM/dx"}};
  c.model = model_tables(model);
  c.results = results_tables(model, results);
  return c;
}

}  // namespace travi::sheet
