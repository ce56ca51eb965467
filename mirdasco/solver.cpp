#include "mirdasco/solver.h"

#include <cmath>
#include <stdexcept>

#include "console/units.h"

namespace mirdasco {
namespace {

using SupportList = std::array<float, MAX_SPANS + 2>;

// Second moment of the T section (flange on top) about its centroidal axis,
// from dimensions in cm; with B2 or H2 zero it is the rectangle B1 x H1.
float section_inertia(float web_width, float total_height, float flange_overhang, float flange_thickness) {
  const float b1 = travi::metres_from_centimetres(web_width);
  const float h1 = travi::metres_from_centimetres(total_height);
  const float b2 = travi::metres_from_centimetres(flange_overhang);
  const float h2 = travi::metres_from_centimetres(flange_thickness);
  const float area = b1 * h1 + 2 * b2 * h2;
  const float first_moment = b1 * h1 * h1 / 2 + b2 * h2 * h2;
  const float centroid_depth = first_moment / area;
  return b1 * h1 * h1 * h1 / 3 + 2 * b2 * h2 * h2 * h2 / 3 - area * centroid_depth * centroid_depth;
}

std::string span_text(int i) { return "Campata " + std::to_string(i) + ": "; }

// The input rules of the pages, checked again here because a data file can
// bring any value.
std::string input_problem(const BeamData& beam) {
  const float n = beam.span_count;
  if (!(n >= 1 && n <= MAX_SPANS)) return "Numero di campate non ammissibile";
  const float modulus = travi::internal_modulus(beam.elastic_modulus, beam.unit_system);
  if (!(beam.elastic_modulus > 0) || !std::isfinite(modulus)) return "Modulo di elasticita' non ammissibile";
  const int spans = span_count_of(beam);
  for (int i = 1; i <= spans; ++i) {
    auto positive = [](float v) { return v > 0 && std::isfinite(v); };
    auto not_negative = [](float v) { return v >= 0 && std::isfinite(v); };
    if (!positive(beam.span_length[i])) return span_text(i) + "luce non ammissibile";
    if (!positive(beam.web_width[i])) return span_text(i) + "larghezza anima non ammissibile";
    if (!positive(beam.total_height[i])) return span_text(i) + "altezza totale non ammissibile";
    if (!not_negative(beam.flange_overhang[i])) return span_text(i) + "sporgenza ala non ammissibile";
    if (!not_negative(beam.flange_thickness[i])) return span_text(i) + "spessore ala non ammissibile";
    if (!std::isfinite(beam.span_load[i])) return span_text(i) + "carico non ammissibile";
    // A section so small or so large that its area, inertia or stiffness
    // leaves the float range would divide by zero further on.
    const float inertia = section_inertia(beam.web_width[i], beam.total_height[i], beam.flange_overhang[i],
                                          beam.flange_thickness[i]);
    const float stiffness = inertia * modulus / beam.span_length[i];
    if (!positive(inertia) || !positive(stiffness)) return span_text(i) + "sezione fuori dei limiti di calcolo";
  }
  for (int j = 1; j <= spans + 1; ++j) {
    if (!std::isfinite(beam.support_moment[j]))
      return "Appoggio " + std::to_string(j) + ": momento non ammissibile";
  }
  return "";
}

bool all_finite(const BeamResults& r, int spans) {
  for (int i = 1; i <= spans; ++i) {
    for (float v : {r.span_inertia[i], r.span_stiffness[i], r.moment_left[i], r.moment_right[i], r.shear_left[i],
                    r.shear_right[i]}) {
      if (!std::isfinite(v)) return false;
    }
  }
  for (int j = 1; j <= spans + 1; ++j) {
    if (!std::isfinite(r.node_rotation[j])) return false;
  }
  return true;
}

void solve_sound_beam(const BeamData& beam, BeamResults& r) {
  const int n = span_count_of(beam);
  const auto& L = beam.span_length;
  const auto& q = beam.span_load;
  const auto& M = beam.support_moment;
  auto& k = r.span_stiffness;

  // 1. Modulus in t/m2 or kN/m2.
  r.modulus_internal = travi::internal_modulus(beam.elastic_modulus, beam.unit_system);

  // 2. Sections and stiffness.
  for (int i = 1; i <= n; ++i) {
    r.span_inertia[i] = section_inertia(beam.web_width[i], beam.total_height[i], beam.flange_overhang[i],
                                        beam.flange_thickness[i]);
    k[i] = r.span_inertia[i] * r.modulus_internal / L[i];
  }

  // 3. Fixed-end moments of the uniform load, clockwise on the clamped span.
  std::array<float, MAX_SPANS + 1> fixed_end_left{};
  std::array<float, MAX_SPANS + 1> fixed_end_right{};
  for (int i = 1; i <= n; ++i) {
    fixed_end_right[i] = L[i] * L[i] * q[i] / 12;
    fixed_end_left[i] = -fixed_end_right[i];
  }

  // 4 and 5. The tridiagonal system of support equilibrium, each row
  // assembled and reduced before the next, as the rounding of the results
  // depends on this order.
  SupportList d{};
  SupportList e{};
  SupportList b{};
  d[1] = 4 * k[1];
  e[1] = 2 * k[1];
  b[1] = M[1] - fixed_end_left[1];
  for (int j = 2; j <= n + 1; ++j) {
    d[j] = 4 * k[j - 1];
    b[j] = M[j] - fixed_end_right[j - 1];
    if (j != n + 1) {
      d[j] = 4 * k[j] + d[j];
      e[j] = 2 * k[j];
      b[j] = b[j] - fixed_end_left[j];
    }
    d[j] = d[j] - e[j - 1] * e[j - 1] / d[j - 1];
    b[j] = b[j] - e[j - 1] * b[j - 1] / d[j - 1];
  }

  // 6. Back substitution; b receives the rotations.
  b[n + 1] = b[n + 1] / d[n + 1];
  for (int j = n; j >= 1; --j) b[j] = (b[j] - e[j] * b[j + 1]) / d[j];
  for (int j = 1; j <= n + 1; ++j) r.node_rotation[j] = b[j];

  // 7. End actions: a clockwise end moment is the bending moment at a left
  // end and a hogging one at a right end.
  const auto& theta = r.node_rotation;
  for (int i = 1; i <= n; ++i) {
    r.moment_left[i] = (4 * theta[i] + 2 * theta[i + 1]) * k[i] + fixed_end_left[i];
    r.moment_right[i] = -((4 * theta[i + 1] + 2 * theta[i]) * k[i] + fixed_end_right[i]);
    r.shear_left[i] = (r.moment_right[i] - r.moment_left[i]) / L[i] + q[i] * L[i] / 2;
    r.shear_right[i] = (r.moment_right[i] - r.moment_left[i]) / L[i] - q[i] * L[i] / 2;
  }
}

}  // namespace

int span_count_of(const BeamData& beam) {
  const float n = beam.span_count;
  if (!(n >= 0)) return 0;
  return n >= MAX_SPANS ? MAX_SPANS : static_cast<int>(n);
}

std::string beam_data_problem(const BeamData& beam) {
  std::string problem = input_problem(beam);
  if (!problem.empty()) return problem;
  BeamResults trial;
  solve_sound_beam(beam, trial);
  return all_finite(trial, span_count_of(beam)) ? "" : "Dati fuori dei limiti di calcolo";
}

void solve_beam(const BeamData& beam, BeamResults& results) {
  const std::string problem = input_problem(beam);
  if (!problem.empty()) throw std::invalid_argument(problem);
  solve_sound_beam(beam, results);
}

SpanForces span_forces_at(const BeamData& beam, const BeamResults& results, int span, float x) {
  const float q = beam.span_load[span];
  const float shear_left = results.shear_left[span];
  return {shear_left * x - x * x * q / 2 + results.moment_left[span], shear_left - q * x};
}

}  // namespace mirdasco
