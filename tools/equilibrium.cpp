/*
 * Writes the equilibrium checks as CSV or JSON. Both forms take the verdict and the difference
 * from EquilibriumCheck itself, so they cannot disagree on a check.
 */
#include "tools/equilibrium.h"

#include "tools/export_text.h"

namespace travi {

// An empty list holds. A check whose difference equals its tolerance holds too, while one with a
// NaN fails, as its comparison is false.
bool all_hold(const std::vector<EquilibriumCheck>& checks) {
  for (const EquilibriumCheck& check : checks) {
    if (!check.holds()) return false;
  }
  return true;
}

std::string equilibrium_csv(const std::vector<EquilibriumCheck>& checks) {
  std::string csv = csv_line({"check", "unit", "loads", "reactions", "difference", "tolerance", "holds"});
  for (const EquilibriumCheck& c : checks) {
    csv += csv_line({c.name, csv_text(c.unit), exact_number(c.loads), exact_number(c.reactions),
                     exact_number(c.difference()), exact_number(c.tolerance), c.holds() ? "true" : "false"});
  }
  return csv;
}

void equilibrium_json(JsonWriter& json, const std::vector<EquilibriumCheck>& checks) {
  json.begin_object("equilibrium");
  json.boolean("holds", all_hold(checks));
  // The share, not the limit applied: a total load of 200 gives a vertical force check a tolerance
  // of 0.02.
  json.number("relative_tolerance", EQUILIBRIUM_TOLERANCE);
  json.begin_array("checks");
  for (const EquilibriumCheck& c : checks) {
    json.begin_object()
        .text("name", c.name)
        .text("unit", c.unit)
        .number("loads", c.loads)
        .number("reactions", c.reactions)
        .number("difference", c.difference())
        .number("tolerance", c.tolerance)
        .boolean("holds", c.holds())
        .end_object();
  }
  json.end_array();
  json.end_object();
}

}  // namespace travi
