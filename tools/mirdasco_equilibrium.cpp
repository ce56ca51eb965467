/*
 * Derives each support reaction from the solver's end shears, then sums the reactions and the
 * applied loads separately so that the two can be compared. The check thus sets the solver's
 * shears against the input data.
 */
#include <cmath>

#include "mirdasco/solver.h"
#include "tools/mirdasco_batch.h"

namespace mirdasco {

// Just left of support j the shear is shear_right of span j - 1, just right
// of it shear_left of span j; the support takes up the jump.
std::array<float, MAX_SPANS + 2> support_reactions(const SolvedBeam& solved) {
  const int n = span_count_of(solved.beam);
  const BeamResults& r = solved.results;
  std::array<float, MAX_SPANS + 2> reactions{};
  for (int j = 1; j <= n + 1; ++j) {
    // Beyond either beam end the shear counts as zero: one span with shears 5 and -5 gives
    // reactions 5 and 0 - (-5) = 5.
    const float right_of = j <= n ? r.shear_left[j] : 0.0f;
    const float left_of = j >= 2 ? r.shear_right[j - 1] : 0.0f;
    reactions[j] = right_of - left_of;
  }
  return reactions;
}

std::vector<travi::EquilibriumCheck> support_equilibrium(const SolvedBeam& solved) {
  const BeamData& beam = solved.beam;
  const int n = span_count_of(beam);
  const std::array<float, MAX_SPANS + 2> reactions = support_reactions(solved);
  double length = 0;
  for (int i = 1; i <= n; ++i) length += beam.span_length[i];

  double load_force = 0, load_moment = 0, scale = 0;
  double reaction_force = 0, reaction_moment = 0;
  double support_x = 0;
  for (int j = 1; j <= n + 1; ++j) {
    reaction_force += reactions[j];
    reaction_moment += double(reactions[j]) * support_x;
    load_moment += beam.support_moment[j];
    // Dividing by the length turns the moment into a force, and absolute values keep opposite
    // loads from shrinking the tolerance.
    scale += std::fabs(double(beam.support_moment[j])) / length;
    if (j <= n) {
      const double span_load = double(beam.span_load[j]) * beam.span_length[j];
      load_force += span_load;
      // The span load acts at midspan: 2 per metre over 5 m starting at 4 m gives 10 x 6.5 = 65.
      load_moment += span_load * (support_x + beam.span_length[j] / 2.0);
      scale += std::fabs(span_load);
      support_x += beam.span_length[j];
    }
  }
  const bool technical = beam.unit_system == 1;
  const double tolerance = travi::EQUILIBRIUM_TOLERANCE * scale;
  return {
      {"vertical_force", technical ? "t" : "kN", load_force, reaction_force, tolerance},
      {"moment_about_left_end", technical ? "tm" : "kNm", load_moment, reaction_moment, tolerance * length},
  };
}

}  // namespace mirdasco
