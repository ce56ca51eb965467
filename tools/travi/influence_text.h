// An influence line as JSON or as a CSV table.
#pragma once

#include <string>
#include <vector>

#include "engine/influence.h"

namespace travi {

// `quantity` as the command line names it ("M", ..., "R"). JSON: the
// title, the quantity, its "at" or "node", and "points" of x and value;
// CSV: the header "x,Q" and one line per point, LF line ends.
std::string influence_json(const engine::Model& model, const std::string& quantity,
                           const engine::InfluenceTarget& target, const std::vector<engine::InfluencePoint>& line);
std::string influence_csv(const std::string& quantity, const std::vector<engine::InfluencePoint>& line);

}  // namespace travi
