// The equilibrium checks of the batch exports: what the loads put on the
// beam against what the soil or the supports give back.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace travi {

class JsonWriter;

// Share of the total load by which the two sides may differ.
inline constexpr double EQUILIBRIUM_TOLERANCE = 1e-4;

struct EquilibriumCheck {
  std::string name;  // "vertical_force", "moment_about_left_end"
  std::string unit;
  double loads = 0;      // resultant of the loads (downward; clockwise)
  double reactions = 0;  // resultant of the soil or support reactions (upward; anticlockwise)
  double tolerance = 0;  // EQUILIBRIUM_TOLERANCE of the total load (times the length for moments)
  double difference() const { return reactions - loads; }
  bool holds() const { return std::fabs(difference()) <= tolerance; }
};

bool all_hold(const std::vector<EquilibriumCheck>& checks);

// A CSV section (header line, one line per check) and a JSON array.
std::string equilibrium_csv(const std::vector<EquilibriumCheck>& checks);
void equilibrium_json(JsonWriter& json, const std::vector<EquilibriumCheck>& checks);

}  // namespace travi
