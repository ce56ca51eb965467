/*
 * Walks an engine::Model from top to bottom and appends it to a string as one JSON object, with
 * small helpers that each write one kind of part into the same JsonOut. Key order follows the
 * order of the calls, and every begin must meet its end before the next sibling is written.
 * Optional parts are left out when they are empty or zero, while spans, supports, loads and
 * points_per_span are written every time. Indices count from zero in the model and from one in the
 * document.
 */
#include "tools/travi/model_writer.h"

#include <stdexcept>

#include "tools/travi/json_out.h"

namespace travi {
namespace {

void write_support(JsonOut& json, const engine::Support& s, std::size_t node) {
  // A support takes one of two forms, an object of stiffnesses or a single word, so a support that
  // needs both is refused before anything of it is written. The message counts nodes from 1: node
  // 0 is reported as "node 1".
  const bool springs = s.spring != 0 || s.rotational_spring != 0;
  if (springs && (s.fix_deflection || s.fix_rotation))
    throw std::invalid_argument("node " + std::to_string(node + 1) + ": a fixed support with a spring");
  if (springs) {
    json.begin_object();
    // A zero stiffness means no spring on that freedom, so its key is left out; at least one of
    // the two is nonzero here.
    if (s.spring != 0) json.field("spring", s.spring);
    if (s.rotational_spring != 0) json.field("rotational_spring", s.rotational_spring);
    json.end_object();
  } else if (s.fix_deflection) {
    json.text(s.fix_rotation ? "fixed" : "pin");
  } else {
    json.text(s.fix_rotation ? "guided" : "free");
  }
}

const char* type_name(engine::LoadType type) {
  switch (type) {
    case engine::LoadType::udl: return "udl";
    case engine::LoadType::patch: return "patch";
    // Span loads and node loads share a word; what tells them apart is the "span" or "node" key
    // that write_load puts next to it.
    case engine::LoadType::point:
    case engine::LoadType::node_point: return "point";
    case engine::LoadType::couple:
    case engine::LoadType::node_couple: return "couple";
    case engine::LoadType::settlement: break;
  }
  return "settlement";
}

void write_load(JsonOut& json, const engine::Load& load) {
  using engine::LoadType;
  json.begin_object().field_text("type", type_name(load.type));
  // The same index counts spans or nodes depending on the load type, so index 2 becomes "span": 3
  // or "node": 3.
  const long number = load.index + 1;
  switch (load.type) {
    case LoadType::udl: json.field_integer("span", number).field("w", load.value); break;
    case LoadType::patch:
      json.field_integer("span", number).field("w", load.value).field("from", load.from).field("to", load.to);
      break;
    case LoadType::point: json.field_integer("span", number).field("P", load.value).field("at", load.at); break;
    case LoadType::couple: json.field_integer("span", number).field("M", load.value).field("at", load.at); break;
    case LoadType::node_point: json.field_integer("node", number).field("P", load.value); break;
    case LoadType::node_couple: json.field_integer("node", number).field("M", load.value); break;
    case LoadType::settlement: json.field_integer("node", number).field("d", load.value); break;
  }
  json.end_object();
}

void write_cases(JsonOut& json, const engine::Model& model) {
  json.key("cases").begin_object();
  for (const engine::LoadCase& c : model.cases) {
    json.key_text(c.name).begin_object().key("loads").begin_array();
    for (const engine::Load& load : c.loads) write_load(json, load);
    json.end_array();
    if (c.patterned) json.field_text("pattern", "span");
    json.end_object();
  }
  json.end_object();
}

void write_combinations(JsonOut& json, const engine::Model& model) {
  json.key("combinations").begin_array();
  for (const engine::Combination& c : model.combinations) {
    json.begin_object().field_text("name", c.name).key("factors").begin_object();
    for (const engine::CaseFactor& f : c.factors) {
      // Factors refer to cases by position and the document by name, so load_case must be a valid
      // index into model.cases.
      json.key_text(model.cases[f.load_case].name);
      // Equal factors collapse to one number: 1.5 and 1.5 give a single 1.5, but 1 and 1.5 give a
      // pair, favourable first.
      if (f.favourable == f.unfavourable) json.number(f.favourable);
      else json.begin_array().number(f.favourable).number(f.unfavourable).end_array();
    }
    json.end_object().end_object();
  }
  json.end_array();
}

}  // namespace

void append_model_json(std::string& out, const engine::Model& model, JsonLayout layout) {
  JsonOut json(out, layout);
  json.begin_object();
  if (!model.title.empty()) json.field_text("title", model.title);
  json.key("spans").begin_array();
  for (const engine::Span& span : model.spans) {
    json.begin_object().field("length", span.length).field("EI", span.EI);
    if (span.foundation != 0) json.field("foundation", span.foundation);
    json.end_object();
  }
  json.end_array().key("supports").begin_array();
  for (std::size_t k = 0; k < model.supports.size(); ++k) write_support(json, model.supports[k], k);
  json.end_array().key("loads").begin_array();
  for (const engine::Load& load : model.loads) write_load(json, load);
  json.end_array();
  if (!model.cases.empty()) write_cases(json, model);
  if (!model.combinations.empty()) write_combinations(json, model);
  if (!model.at.empty()) {
    json.key("at").begin_array();
    for (double x : model.at) json.number(x);
    json.end_array();
  }
  json.field_integer("points_per_span", model.points_per_span).end_object();
}

}  // namespace travi
