/*
 * Turns an already computed influence line into text built up in one string, its points kept in
 * the order given, with no sorting or checking here.
 */
#include "tools/travi/influence_text.h"

#include "tools/travi/json_out.h"

namespace travi {

std::string influence_json(const engine::Model& model, const std::string& quantity,
                           const engine::InfluenceTarget& target, const std::vector<engine::InfluencePoint>& line) {
  std::string text;
  {
    // The inner block ends the writer's life before `text` is returned.
    JsonOut json(text, JsonLayout::for_reader);
    json.begin_object().field_text("title", model.title).field_text("quantity", quantity);
    // A reaction belongs to a node, counted from 0 in the target and from 1 in the text: node 0 is
    // written as 1.
    if (target.quantity == engine::Quantity::reaction) json.field_integer("node", target.node + 1);
    else json.field("at", target.x);
    json.key("points").begin_array();
    for (const engine::InfluencePoint& p : line) json.object("x", p.x, "value", p.value);
    json.end_array().end_object();
  }
  return text;
}

std::string influence_csv(const std::string& quantity, const std::vector<engine::InfluencePoint>& line) {
  // With no points, this header is the whole table.
  std::string out = "x," + quantity + "\n";
  for (const engine::InfluencePoint& p : line) {
    append_number(out, p.x);
    out += ',';
    append_number(out, p.value);
    out += '\n';
  }
  return out;
}

}  // namespace travi
