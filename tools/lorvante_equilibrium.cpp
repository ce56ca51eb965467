// The soil reaction is integrated from the settlement line itself, taken
// between the sample points from the solver's own closed formulas: the
// eleven or so sample points of a span would leave the integral too coarse
// for a check at 1e-4.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "console/run_error.h"
#include "tools/lorvante_batch.h"

namespace lorvante {
namespace {

constexpr int MAX_STEPS = 4096;

// Simpson steps per segment: fine enough that lambda times the step stays
// below 0.05, where Simpson's rule is good to about 1e-8 of the integrand.
// A segment that would need more than MAX_STEPS (lambda times its length
// beyond 204.8: a segment of 1e10 m, an inertia of 1e-38) has none: the
// coarser sum would report an imbalance that is not there.
std::optional<int> simpson_steps(float lambda, float length) {
  const double pairs = std::ceil(double(lambda) * length / 0.1);
  if (!(pairs <= MAX_STEPS / 2)) return std::nullopt;  // NaN too
  return std::clamp(2 * static_cast<int>(pairs), 8, MAX_STEPS);
}

struct Resultant {
  double force = 0;   // upward
  double moment = 0;  // about the left end, anticlockwise
};

Resultant soil_resultant(const SoilBeamData& data, const SoilBeamSolution& s, const std::string& data_file) {
  const int n = column_count_of(data);
  // The end loads of the record, so that the check judges the solution as
  // it was reported.
  const PreciseEndLoads loads{s.left_end_force, s.left_end_moment, s.right_end_force, s.right_end_moment};
  const double kb = double(data.subgrade_internal) * data.base_width;
  Resultant r;
  for (int i = 0; i <= n; ++i) {
    const double length = data.segment_length[i];
    if (!(length > 0)) continue;
    const std::optional<int> found = simpson_steps(s.lambda, data.segment_length[i]);
    if (!found) throw travi::RunError("segment " + std::to_string(i) + " too long to check the equilibrium", data_file);
    const int steps = *found;
    const double h = length / steps;
    for (int j = 0; j <= steps; ++j) {
      const double x = s.column_abscissa[i] + h * j;
      const double weight = (j == 0 || j == steps) ? 1 : (j % 2 == 1 ? 4 : 2);
      const double pressure = kb * results_at(data, s, loads, i, x).settlement;
      r.force += weight * h / 3 * pressure;
      r.moment += weight * h / 3 * pressure * x;
    }
  }
  return r;
}

}  // namespace

std::vector<travi::EquilibriumCheck> soil_equilibrium(const SolvedSoilBeam& beam) {
  const SoilBeamData& data = beam.data;
  const SoilBeamSolution& s = beam.solution;
  const int n = column_count_of(data);
  const double length = s.total_length;
  double force = double(data.uniform_load) * length;
  double moment = double(data.uniform_load) * length * length / 2;
  double scale = std::fabs(double(data.uniform_load)) * length;
  for (int c = 1; c <= n; ++c) {
    force += data.column_force[c];
    moment += double(data.column_force[c]) * s.column_abscissa[c] + data.column_couple[c];
    scale += std::fabs(double(data.column_force[c])) + std::fabs(double(data.column_couple[c])) / length;
  }
  const Resultant soil = soil_resultant(data, s, beam.data_file);
  const bool technical = beam.unit_system == 1;
  const double tolerance = travi::EQUILIBRIUM_TOLERANCE * scale;
  return {
      {"vertical_force", technical ? "t" : "kN", force, soil.force, tolerance},
      {"moment_about_left_end", technical ? "tm" : "kNm", moment, soil.moment, tolerance * length},
  };
}

}  // namespace lorvante
