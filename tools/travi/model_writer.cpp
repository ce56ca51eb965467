#include "tools/travi/model_writer.h"

#include <stdexcept>

#include "tools/travi/json_out.h"

namespace travi {
namespace {

void write_support(JsonOut& json, const engine::Support& s, std::size_t node) {
  const bool springs = s.spring != 0 || s.rotational_spring != 0;
  if (springs && (s.fix_deflection || s.fix_rotation))
    throw std::invalid_argument("node " + std::to_string(node + 1) + ": a fixed support with a spring");
  if (springs) {
    json.begin_object();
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

}  // namespace

void append_model_json(std::string& out, const engine::Model& model) {
  JsonOut json(out);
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
  if (!model.at.empty()) {
    json.key("at").begin_array();
    for (double x : model.at) json.number(x);
    json.end_array();
  }
  json.field_integer("points_per_span", model.points_per_span).end_object();
}

}  // namespace travi
