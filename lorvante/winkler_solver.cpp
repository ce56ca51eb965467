#include "lorvante/winkler_solver.h"

#include <cmath>

namespace lorvante {
namespace {

// The closed formulas, written once for both precisions: float everywhere,
// double inside the end-load system (see solve_end_loads).
template <typename Real>
struct Decay {
  Real A, B, C, D;
};

template <typename Real>
Decay<Real> decay_at(Real lambda, Real x) {
  const Real u = lambda * x;
  const Real B = std::exp(-u) * std::sin(u);
  const Real D = std::exp(-u) * std::cos(u);
  const Real A = B + D;
  const Real C = D - B;
  return {A, B, C, D};
}

template <typename Real>
struct Effect {
  Real settlement, rotation, moment, shear;
};

template <typename Real>
Effect<Real> point_load_at(Real lambda, Real b, Real k, Real x, Real s, Real P, Real C0) {
  const auto [A, B, C, D] = decay_at(lambda, x);
  const Real kb = k * b;
  Effect<Real> e;
  e.settlement = P * lambda * A / (2 * kb) + s * C0 * lambda * lambda * B / kb;
  e.rotation = -s * P * lambda * lambda * B / kb + C0 * lambda * lambda * lambda * C / kb;
  e.moment = P * C / (4 * lambda) + s * C0 * D / 2;
  e.shear = -s * P * D / 2 - C0 * lambda * A / 2;
  return e;
}

template <typename Real>
Effect<Real> end_load_at(Real lambda, Real b, Real k, Real x, Real s, Real P0, Real M0) {
  const auto [A, B, C, D] = decay_at(lambda, x);
  const Real kb = k * b;
  Effect<Real> e;
  e.settlement = 2 * P0 * lambda * D / kb - 2 * s * M0 * lambda * lambda * C / kb;
  e.rotation = -2 * s * P0 * lambda * lambda * A / kb + 4 * M0 * lambda * lambda * lambda * D / kb;
  e.moment = -P0 * B / lambda + s * M0 * A;
  e.shear = -s * P0 * C - 2 * M0 * lambda * B;
  return e;
}

LoadEffect to_load_effect(const Effect<float>& e) { return {e.settlement, e.rotation, e.moment, e.shear}; }

void add(LoadEffect& sum, const LoadEffect& e) {
  sum.settlement += e.settlement;
  sum.rotation += e.rotation;
  sum.moment += e.moment;
  sum.shear += e.shear;
}

// Data that would divide by zero or index past the lists.
std::string degenerate_data_message(const SoilBeamData& data) {
  const float n = data.column_count;
  if (!(n >= 1 && n <= MAX_COLUMNS && n == std::floor(n)))
    return "Dati non validi: il numero di pilastri deve essere un intero da 1 a 15";
  // Written as !(v > 0) so that a NaN read from a file is refused too.
  if (!(data.base_width > 0)) return "Dati non validi: la larghezza della trave deve essere maggiore di zero";
  if (!(data.inertia > 0)) return "Dati non validi: l'inerzia della trave deve essere maggiore di zero";
  if (!(data.modulus_internal > 0)) return "Dati non validi: il modulo elastico deve essere maggiore di zero";
  if (!(data.subgrade_internal > 0))
    return "Dati non validi: la costante del terreno deve essere maggiore di zero";
  return {};
}

bool all_finite(const SoilBeamSolution& solution, int n) {
  bool finite = std::isfinite(solution.lambda) && std::isfinite(solution.characteristic_length) &&
                std::isfinite(solution.left_end_force) && std::isfinite(solution.left_end_moment) &&
                std::isfinite(solution.right_end_force) && std::isfinite(solution.right_end_moment);
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < POINTS_PER_SEGMENT; ++j) {
      for (const ResultTable* table : {&solution.local_abscissa, &solution.settlement, &solution.rotation,
                                       &solution.shear, &solution.moment, &solution.soil_pressure}) {
        finite = finite && std::isfinite((*table)[i][j]);
      }
      // The report shows settlements in cm: that too must be a number.
      finite = finite && std::isfinite(solution.settlement[i][j] * 100);
    }
  }
  return finite;
}

}  // namespace

int column_count_of(const SoilBeamData& data) { return static_cast<int>(data.column_count); }

void compute_geometry(const SoilBeamData& data, SoilBeamSolution& solution) {
  const int n = column_count_of(data);
  solution.column_abscissa[0] = 0;
  for (int i = 1; i <= n + 1; ++i)
    solution.column_abscissa[i] = solution.column_abscissa[i - 1] + data.segment_length[i - 1];
  solution.total_length = solution.column_abscissa[n + 1];
  const float kb = data.subgrade_internal * data.base_width;
  solution.lambda = std::pow(kb / (4 * data.modulus_internal * data.inertia), 0.25f);
  solution.characteristic_length = 3.14159f / solution.lambda;
}

DecayFunctions decay_functions(float lambda, float x) {
  const Decay<float> d = decay_at(lambda, x);
  return {d.A, d.B, d.C, d.D};
}

LoadEffect point_load_effect(float lambda, float b, float k, float x, float s, float P, float C0) {
  return to_load_effect(point_load_at(lambda, b, k, x, s, P, C0));
}

LoadEffect end_load_effect(float lambda, float b, float k, float x, float s, float P0, float M0) {
  return to_load_effect(end_load_at(lambda, b, k, x, s, P0, M0));
}

// Carried in double from the column sums to the back-substitution. For a
// beam short against its characteristic length (u = lambda * L small) the
// coefficients are differences of nearly equal numbers: e11 ~ 4u and
// e22 ~ -2u^2, det ~ -8u^3, while the end loads grow like 1/u. In float the
// rounding of A..D alone would spoil e22 by 1e-7 / u^2 and the end loads
// with it; the results at the sample points stay float, as does the record.
std::optional<EndLoads> solve_end_loads(const SoilBeamData& data, const SoilBeamSolution& geometry) {
  using Real = double;
  const int n = column_count_of(data);
  const Real lambda = geometry.lambda;
  const Real b = data.base_width;
  const Real k = data.subgrade_internal;
  const Real length = geometry.total_length;

  Real VL = 0, ML = 0, VR = 0, MR = 0;
  for (int i = 1; i <= n; ++i) {
    const Real P = data.column_force[i];
    const Real C0 = data.column_couple[i];
    const Real x = geometry.column_abscissa[i];
    const Effect<Real> left = point_load_at<Real>(lambda, b, k, x, -1, P, C0);
    VL += left.shear;
    ML += left.moment;
    const Effect<Real> right = point_load_at<Real>(lambda, b, k, length - x, +1, P, C0);
    VR += right.shear;
    MR += right.moment;
  }

  const Decay<Real> at_length = decay_at(lambda, length);
  const Real A = at_length.A, B = at_length.B, C = at_length.C;
  const Real e11 = 1 - C * C - 2 * B * B;
  const Real e12 = -4 * lambda * B * B;
  const Real r1 = C * VL - 2 * lambda * B * ML - VR;
  const Real e21 = -2 * B * B / lambda;
  const Real e22 = 1 - A * A - 2 * B * B;
  const Real r2 = MR - B * VL / lambda - A * ML;

  const Real det = e11 * e22 - e21 * e12;
  if (det == 0) return std::nullopt;
  const Real Pr = (r1 * e22 - r2 * e12) / det;
  const Real Mr = (e11 * r2 - e21 * r1) / det;

  const Real Pl = Pr * C - 2 * lambda * B * Mr + VL;
  const Real Ml = Pr * B / lambda + Mr * A - ML;
  return EndLoads{static_cast<float>(Pl), static_cast<float>(Ml), static_cast<float>(Pr), static_cast<float>(Mr)};
}

void sample_results(const SoilBeamData& data, SoilBeamSolution& solution) {
  const int n = column_count_of(data);
  const float lambda = solution.lambda;
  const float b = data.base_width;
  const float k = data.subgrade_internal;
  const float kb = k * b;
  const std::array<float, MAX_COLUMNS + 2>& X = solution.column_abscissa;

  for (int i = 0; i <= n; ++i) {
    const int points = (i == 0 || i == n) ? 2 : 5;
    solution.points_in_segment[i] = points;
    for (int j = 0; j <= points; ++j) {
      const float xg = X[i] + data.segment_length[i] * static_cast<float>(j) / static_cast<float>(points);
      solution.local_abscissa[i][j] = xg - X[i];

      // The uniform load only settles a free beam uniformly.
      LoadEffect sum{data.uniform_load / kb, 0, 0, 0};
      for (int c = 1; c <= n; ++c) {
        const float s = c > i ? -1.0f : 1.0f;
        add(sum, point_load_effect(lambda, b, k, std::fabs(xg - X[c]), s, data.column_force[c],
                                   data.column_couple[c]));
      }
      add(sum, end_load_effect(lambda, b, k, xg, +1, solution.left_end_force, solution.left_end_moment));
      add(sum, end_load_effect(lambda, b, k, solution.total_length - xg, -1, solution.right_end_force,
                               solution.right_end_moment));

      solution.settlement[i][j] = sum.settlement;
      solution.rotation[i][j] = sum.rotation;
      solution.shear[i][j] = sum.shear;
      solution.moment[i][j] = sum.moment;
      solution.soil_pressure[i][j] = sum.settlement * k;
    }
  }
}

float larger_of(float a, float b) { return a > b ? a : b; }

std::string solve_soil_beam(const SoilBeamData& data, SoilBeamSolution& solution) {
  solution = SoilBeamSolution{};
  if (std::string message = degenerate_data_message(data); !message.empty()) return message;

  compute_geometry(data, solution);
  if (!(solution.total_length > 0))
    return "Dati non validi: la lunghezza totale della trave deve essere maggiore di zero";

  const std::optional<EndLoads> loads = solve_end_loads(data, solution);
  if (!loads) return "Trave non risolubile: il sistema dei carichi di estremita' e' singolare";
  solution.left_end_force = loads->left_force;
  solution.left_end_moment = loads->left_moment;
  solution.right_end_force = loads->right_force;
  solution.right_end_moment = loads->right_moment;

  sample_results(data, solution);
  if (!all_finite(solution, column_count_of(data)))
    return "Trave non risolubile: dati fuori scala, i risultati non sono rappresentabili";
  return {};
}

}  // namespace lorvante
