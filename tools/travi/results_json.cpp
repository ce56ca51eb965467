/*
 * Solves a model and writes its results as one JSON object, with the cases and combinations after
 * the model's own results when it has either. The section writers are templates on the writer, so
 * the JsonLine and JsonOut paths share one set of names and one member order. Some entry points
 * run the engine themselves, the others take finished results; those must come from the same
 * model, because spans, cases and combinations are matched by index without a check. Text goes out
 * strictly in call order, so an object or array has to be ended before its next sibling begins.
 */
#include "tools/travi/results_json.h"

#include <span>

#include "tools/travi/json_line.h"
#include "tools/travi/json_out.h"
#include "tools/travi/results_envelope_json.h"

namespace travi {
namespace {

// The writers are inlined into the function that makes the writer, so that
// a JsonLine's cursor and comma flag are values the compiler keeps in
// registers, not members of an object that every store of a character
// might change (the compiler must assume a char store may write anything).
// For the same reason the lists are read through spans made before their
// loops: a list's own size and place were read again after every number.
template <class Json>
[[gnu::always_inline]] inline void write_nodes(Json& json, const engine::Model& model, const engine::Results& results) {
  json.key("nodes").begin_array();
  const std::span<const double> w = results.node_w, theta = results.node_theta;
  const std::span<const engine::Span> spans = model.spans;
  // Running sum of the span lengths: spans of 4 and 6 put the nodes at 0, 4 and 10.
  double x = 0;
  for (std::size_t k = 0; k < w.size(); ++k) {
    json.object("node", static_cast<long>(k) + 1, "x", x, "w", w[k], "theta", Fresh{theta[k]});
    // The last node has no span to its right, so the index is tested before the length is read.
    if (k < spans.size()) x += spans[k].length;
  }
  json.end_array();
}

template <class Json>
[[gnu::always_inline]] inline void write_reactions(Json& json, const engine::Results& results) {
  json.key("reactions").begin_array();
  for (const engine::Reaction& r : std::span<const engine::Reaction>(results.reactions)) {
    json.object("node", static_cast<long>(r.node) + 1, "force", Fresh{r.force}, "moment", Fresh{r.moment});
  }
  json.end_array();
}

template <class Json, std::size_t N>
[[gnu::always_inline]] inline void write_extreme(Json& json, const char (&name)[N], const engine::Extreme& extreme) {
  json.object_member(name, "x", extreme.x, "value", extreme.value);
}

// The points of a span, after its "points":[.
template <class Json>
[[gnu::always_inline]] inline void write_points(Json& json, std::span<const engine::Section> points, bool on_foundation) {
  for (const engine::Section& p : points) {
    // Off a foundation the "soil" member is left out altogether, where the CSV table keeps an
    // empty field.
    if (on_foundation) json.object("x", p.x, "M", p.M, "V", p.V, "w", p.w, "theta", p.theta, "soil", p.soil);
    else json.object("x", p.x, "M", p.M, "V", p.V, "w", p.w, "theta", p.theta);
  }
  json.end_array();
}

// The most a span takes before its points: its number, end values and
// extremes, 676 bytes of room as their steps count it.
constexpr std::size_t SPAN_HEAD_ROOM = 1024;

template <class Json>
[[gnu::always_inline]] inline void write_spans(Json& json, const engine::Model& model, const engine::Results& results) {
  json.key("spans").begin_array();
  const std::span<const engine::SpanResult> span_results = results.spans;
  const std::span<const engine::Span> spans = model.spans;
  for (std::size_t i = 0; i < span_results.size(); ++i) {
    const engine::SpanResult& span = span_results[i];
    // Only the part with a fixed number of members goes in here. A member added to the head adds
    // to the room it takes, so SPAN_HEAD_ROOM has to be checked against it.
    json.in_room(SPAN_HEAD_ROOM, [&](auto& head) {
      head.begin_object_of_containers()
          .field_integer("span", static_cast<long>(i) + 1)
          .field("M_left", span.M_left)
          .field("M_right", span.M_right)
          .field("V_left", span.V_left)
          .field("V_right", span.V_right);
      write_extreme(head, "M_max", span.M_max);
      write_extreme(head, "M_min", span.M_min);
      write_extreme(head, "V_max", span.V_max);
      write_extreme(head, "V_min", span.V_min);
      write_extreme(head, "w_max", span.w_max);
      // Left open on purpose: write_points ends this array, and the span's object is ended after
      // it.
      head.key("points").begin_array();
    });
    // Kept outside the reserved room, because the number of points varies with the model and has
    // no fixed bound.
    write_points(json, span.points, spans[i].foundation > 0);
    json.end_object();
  }
  json.end_array();
}

template <class Json>
[[gnu::always_inline]] inline void write_at(Json& json, const engine::Results& results) {
  json.key("at").begin_array();
  for (const engine::AtSection& a : std::span<const engine::AtSection>(results.at)) {
    json.object("x", a.x, "M", a.M, "V_left", a.V_left, "V_right", a.V_right, "w", a.w, "theta", a.theta);
  }
  json.end_array();
}

template <class Json>
[[gnu::always_inline]] inline void write_equilibrium(Json& json, const engine::Equilibrium& e) {
  json.object_member("equilibrium", "applied", Fresh{e.applied}, "reactions", Fresh{e.reactions}, "foundation",
                     Fresh{e.foundation}, "residual", Fresh{e.residual}, "moment_residual", Fresh{e.moment_residual});
}

// Writes members only, into an object the caller has begun and will end; that lets it serve both
// the top level and the entries of "cases".
template <class Json>
[[gnu::always_inline]] inline void write_results(Json& json, const engine::Model& model, const engine::Results& results) {
  write_nodes(json, model, results);
  write_reactions(json, results);
  write_spans(json, model, results);
  write_at(json, results);
  write_equilibrium(json, results.equilibrium);
}

void write_cases(JsonOut& json, const engine::Model& model, const CaseResults& cases) {
  json.key("cases").begin_array();
  for (std::size_t c = 0; c < cases.cases.size(); ++c) {
    // Results carry no name, so cases.cases must be in the order of model.cases, as solve_cases
    // leaves them.
    json.begin_object_of_containers().field_text("name", model.cases[c].name);
    if (model.cases[c].patterned) json.field_text("pattern", "span");
    write_results(json, model, cases.cases[c]);
    json.end_object();
  }
  json.end_array();
}

}  // namespace

// Solves the load cases one by one in model order, then the envelopes. A patterned case is solved
// here with all its loads on at once; the choice of loaded parts appears only in the envelopes.
CaseResults solve_cases(const engine::Model& model) {
  CaseResults out;
  out.cases.reserve(model.cases.size());
  for (const engine::LoadCase& c : model.cases)
    out.cases.push_back(engine::results_of(model, c.loads, engine::solve_for(model, c.loads)));
  out.envelopes = engine::envelopes(model);
  return out;
}

void append_results_json(std::string& out, const engine::Model& model, const engine::Results& results,
                         const CaseResults* cases, JsonLayout layout, JsonSink sink) {
  // Must be tested before the sink is moved into the writer below.
  if (cases && !sink) {
    // Room at once for what the sections of the cases and the combinations
    // will take (some 150 and 700 bytes each, half as much again laid out
    // for a reader), not doubled step by step.
    const std::size_t sections = model.spans.size() * (model.points_per_span + 1) + model.at.size();
    // The + 1 counts the model's own results, written ahead of the cases. Two spans with 10 points
    // per span and no "at" give 22 sections; with one case and one combination that is 22 * (300 +
    // 700) = 22,000 bytes, or 33,000 laid out for a reader.
    const std::size_t compact = sections * (150 * (model.cases.size() + 1) + 700 * model.combinations.size());
    out.reserve(out.size() + (layout == JsonLayout::for_reader ? compact * 3 / 2 : compact));
  }
  JsonOut json(out, layout, std::move(sink));
  write_results_json(json, model, results, cases);
}

void write_results_json(JsonOut& json, const engine::Model& model, const engine::Results& results,
                        const CaseResults* cases) {
  json.begin_object_of_containers().field_text("title", model.title);
  write_results(json, model, results);
  // A null pointer leaves out both members; otherwise both are written, and one may be an empty
  // array.
  if (cases) {
    write_cases(json, model, *cases);
    write_combinations(json, model, cases->envelopes);
  }
  json.end_object();
}

// The model's own loads are solved in either case; solve_cases adds its work only when there are
// cases or combinations.
void write_solved_json(JsonOut& json, const engine::Model& model) {
  const engine::Results results = engine::solve(model);
  if (model.cases.empty() && model.combinations.empty()) return write_results_json(json, model, results, nullptr);
  const CaseResults cases = solve_cases(model);
  write_results_json(json, model, results, &cases);
}

void write_results_line(std::string& block, std::size_t& end, JsonLineMemo& memo, const engine::Model& model,
                        const engine::Results& results) {
  JsonLine json(block, end, memo);
  json.begin_object_of_containers().field_text("title", model.title);
  write_results(json, model, results);
  json.end_object();
}

// A plain model goes through JsonLine and its memo. One with cases or combinations goes through
// JsonOut on the same block and end, since write_cases and write_combinations take no other
// writer.
void write_solved_line(std::string& block, std::size_t& end, JsonLineMemo& memo, const engine::Model& model) {
  const engine::Results results = engine::solve(model);
  if (model.cases.empty() && model.combinations.empty()) return write_results_line(block, end, memo, model, results);
  const CaseResults cases = solve_cases(model);
  JsonOut json(block, end);
  write_results_json(json, model, results, &cases);
}

// The sink is moved in just one of the two branches, so it reaches the writer intact.
void append_solved_json(std::string& out, const engine::Model& model, JsonLayout layout, JsonSink sink) {
  const engine::Results results = engine::solve(model);
  if (model.cases.empty() && model.combinations.empty())
    return append_results_json(out, model, results, nullptr, layout, std::move(sink));
  const CaseResults cases = solve_cases(model);
  append_results_json(out, model, results, &cases, layout, std::move(sink));
}

}  // namespace travi
