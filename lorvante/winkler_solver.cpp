/*
 * Solves a free foundation beam on elastic soil in closed form, by superposing the effects of the
 * columns, of two loads at each end and of the uniform load. solve_soil_beam drives the work: it
 * resets the solution, refuses bad data, fills the geometry, solves for the end loads, then
 * samples every segment and checks that the results are finite. Each step reads what the one
 * before left in SoilBeamSolution, so the order matters. The formulas are templates because the
 * end loads are always found in double, while the samples are summed in double or float according
 * to lambda times the length.
 */
#include "lorvante/winkler_solver.h"

#include <cmath>

namespace lorvante {
namespace {

// The closed formulas, written once for both precisions: float everywhere,
// double inside the end-load system (see solve_end_loads).
template <typename Real>
struct Decay {
  // With u = lambda * x: A = e^-u (cos u + sin u), B = e^-u sin u, C = e^-u (cos u - sin u), D =
  // e^-u cos u.
  Real A, B, C, D;
};

// x is a distance from the load and must not be negative, or the exponential would grow instead of
// fading. At x = 0 the four values are 1, 0, 1, 1; for large u all four go to 0.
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

// Effect of a column at distance x on an infinite beam. s is +1 when the section lies right of the
// load and -1 when it lies left. At x = 0 B is 0, so settlement and rotation do not depend on s,
// while passing from s = -1 to +1 drops the shear by P and raises the moment by C0.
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

// Effect of a force and a moment applied at one end, with x measured inwards from that end: s is
// +1 for the left end and -1 for the right. At x = 0 the moment is s * M0 and the shear -s * P0,
// the terms used to cancel what the columns leave there.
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

// Data that would divide by zero or index past the lists.
std::string degenerate_data_message(const SoilBeamData& data) {
  // The count is tested first because the loop over the lengths below uses it as its bound. A NaN
  // fails these comparisons and is refused.
  const float n = data.column_count;
  if (!(n >= 1 && n <= MAX_COLUMNS && n == std::floor(n)))
    return "Dati non validi: il numero di pilastri deve essere un intero da 1 a 15";
  // Written as !(v > 0) so that a NaN read from a file is refused too.
  if (!(data.base_width > 0)) return "Dati non validi: la larghezza della trave deve essere maggiore di zero";
  if (!(data.inertia > 0)) return "Dati non validi: l'inerzia della trave deve essere maggiore di zero";
  if (!(data.modulus_internal > 0)) return "Dati non validi: il modulo elastico deve essere maggiore di zero";
  if (!(data.subgrade_internal > 0))
    return "Dati non validi: la costante del terreno deve essere maggiore di zero";
  // A negative length would put a column before the one it follows.
  for (int i = 0; i <= static_cast<int>(n); ++i) {
    // Zero is accepted, so a column may stand at the very end of the beam. A beam with every
    // length 0 passes here and is refused after compute_geometry.
    if (!(data.segment_length[i] >= 0))
      return "Dati non validi: le lunghezze degli sbalzi e delle campate non possono essere negative";
  }
  return {};
}

// Catches what the input checks let through, such as an overflow or a NaN born in the end-load
// system. Points that were not sampled hold 0 and do not affect the answer.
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

// Truncates, so 1.5 would become 1: the count has to be validated before the result is used as an
// index bound.
int column_count_of(const SoilBeamData& data) { return static_cast<int>(data.column_count); }

// Fills the abscissas, the total length and the two lengths derived from stiffness. Lengths 1, 5,
// 1 give abscissas 0, 1, 6, 7. The end loads and the samples read these fields, so this comes
// first.
void compute_geometry(const SoilBeamData& data, SoilBeamSolution& solution) {
  const int n = column_count_of(data);
  solution.column_abscissa[0] = 0;
  for (int i = 1; i <= n + 1; ++i)
    solution.column_abscissa[i] = solution.column_abscissa[i - 1] + data.segment_length[i - 1];
  solution.total_length = solution.column_abscissa[n + 1];
  const float kb = data.subgrade_internal * data.base_width;
  // The fourth root of kb / (4 E I), with kb the soil stiffness per metre of beam. For kb = 5000,
  // E = 3000000 and I = 0.01 it is (5000 / 120000)^0.25 = 0.4518.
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
std::optional<PreciseEndLoads> solve_end_loads_precisely(const SoilBeamData& data,
                                                         const SoilBeamSolution& geometry) {
  using Real = double;
  const int n = column_count_of(data);
  const Real lambda = geometry.lambda;
  const Real b = data.base_width;
  const Real k = data.subgrade_internal;
  const Real length = geometry.total_length;

  // Shear and moment that the columns alone leave at the two ends of the infinite beam. The
  // uniform load adds nothing here, since it bends nothing.
  Real VL = 0, ML = 0, VR = 0, MR = 0;
  for (int i = 1; i <= n; ++i) {
    const Real P = data.column_force[i];
    const Real C0 = data.column_couple[i];
    const Real x = geometry.column_abscissa[i];
    // The left end lies left of every column, hence -1; the right end lies right of them, hence
    // +1. Real is given explicitly because the integer sign would clash with template deduction.
    const Effect<Real> left = point_load_at<Real>(lambda, b, k, x, -1, P, C0);
    VL += left.shear;
    ML += left.moment;
    const Effect<Real> right = point_load_at<Real>(lambda, b, k, length - x, +1, P, C0);
    VR += right.shear;
    MR += right.moment;
  }

  // How much of each end load reaches the opposite end. On a very long beam these vanish, e11 and
  // e22 become 1 and the ends uncouple: Pr = -VR and Mr = MR.
  const Decay<Real> at_length = decay_at(lambda, length);
  const Real A = at_length.A, B = at_length.B, C = at_length.C;
  // The four conditions of zero shear and moment at the ends, reduced to two by eliminating the
  // left loads. The identity A - C = 2B turns the mixed products into the B * B terms of e12 and
  // e21.
  const Real e11 = 1 - C * C - 2 * B * B;
  const Real e12 = -4 * lambda * B * B;
  const Real r1 = C * VL - 2 * lambda * B * ML - VR;
  const Real e21 = -2 * B * B / lambda;
  const Real e22 = 1 - A * A - 2 * B * B;
  const Real r2 = MR - B * VL / lambda - A * ML;

  const Real det = e11 * e22 - e21 * e12;
  // Only an exact 0 stops here. A NaN determinant goes on and is caught by all_finite.
  if (det == 0) return std::nullopt;
  const Real Pr = (r1 * e22 - r2 * e12) / det;
  const Real Mr = (e11 * r2 - e21 * r1) / det;

  // The left loads follow from zero shear and zero moment at the left end, once the right ones are
  // known.
  const Real Pl = Pr * C - 2 * lambda * B * Mr + VL;
  const Real Ml = Pr * B / lambda + Mr * A - ML;
  return PreciseEndLoads{Pl, Ml, Pr, Mr};
}

std::optional<EndLoads> solve_end_loads(const SoilBeamData& data, const SoilBeamSolution& geometry) {
  const std::optional<PreciseEndLoads> loads = solve_end_loads_precisely(data, geometry);
  if (!loads) return std::nullopt;
  return EndLoads{static_cast<float>(loads->left_force), static_cast<float>(loads->left_moment),
                  static_cast<float>(loads->right_force), static_cast<float>(loads->right_moment)};
}

namespace {

// Below this lambda times the total length the end loads are so much larger
// than the results that a float sum leaves mostly rounding: 16 for 0 at a
// free end at 0.05. Above it the float sum is good to the printed digits.
constexpr float PRECISE_SUM_BELOW = 0.3f;

template <typename Real>
LoadEffect sum_at(const SoilBeamData& data, const SoilBeamSolution& geometry, const PreciseEndLoads& loads, int i,
                  Real xg) {
  const int n = column_count_of(data);
  const Real lambda = geometry.lambda;
  const Real b = data.base_width;
  const Real k = data.subgrade_internal;

  // The uniform load only settles a free beam uniformly.
  Effect<Real> sum{data.uniform_load / (k * b), 0, 0, 0};
  const auto add = [&](const Effect<Real>& e) {
    sum.settlement += e.settlement;
    sum.rotation += e.rotation;
    sum.moment += e.moment;
    sum.shear += e.shear;
  };
  for (int c = 1; c <= n; ++c) {
    // The side comes from the segment index, not from xg, because a column's abscissa belongs to
    // two segments. At column 2 the last point of segment 1 takes -1 and the first point of
    // segment 2 takes +1, which gives the values on either side of the jump.
    const Real s = c > i ? -1 : 1;
    add(point_load_at<Real>(lambda, b, k, std::fabs(xg - static_cast<Real>(geometry.column_abscissa[c])), s,
                            data.column_force[c], data.column_couple[c]));
  }
  const Real length = geometry.total_length;
  add(end_load_at<Real>(lambda, b, k, xg, +1, static_cast<Real>(loads.left_force),
                        static_cast<Real>(loads.left_moment)));
  add(end_load_at<Real>(lambda, b, k, length - xg, -1, static_cast<Real>(loads.right_force),
                        static_cast<Real>(loads.right_moment)));
  return {static_cast<float>(sum.settlement), static_cast<float>(sum.rotation), static_cast<float>(sum.moment),
          static_cast<float>(sum.shear)};
}

}  // namespace

LoadEffect results_at(const SoilBeamData& data, const SoilBeamSolution& geometry, const PreciseEndLoads& loads, int i,
                      double xg) {
  // With lambda 0.3162 and length 7 the product is 2.21 and the sum is in float; a product of 0.05
  // takes the double branch.
  if (geometry.lambda * geometry.total_length < PRECISE_SUM_BELOW) return sum_at<double>(data, geometry, loads, i, xg);
  return sum_at<float>(data, geometry, loads, i, static_cast<float>(xg));
}

void sample_results(const SoilBeamData& data, const PreciseEndLoads& loads, SoilBeamSolution& solution) {
  const int n = column_count_of(data);
  const std::array<float, MAX_COLUMNS + 2>& X = solution.column_abscissa;

  for (int i = 0; i <= n; ++i) {
    // With one column, segments 0 and n = 1 are both cantilevers. The loop includes both ends, so
    // 2 divisions give 3 points and 5 give 6.
    const int points = (i == 0 || i == n) ? 2 : 5;
    solution.points_in_segment[i] = points;
    for (int j = 0; j <= points; ++j) {
      const float xg = X[i] + data.segment_length[i] * static_cast<float>(j) / static_cast<float>(points);
      solution.local_abscissa[i][j] = xg - X[i];
      const LoadEffect sum = results_at(data, solution, loads, i, xg);
      solution.settlement[i][j] = sum.settlement;
      solution.rotation[i][j] = sum.rotation;
      solution.shear[i][j] = sum.shear;
      solution.moment[i][j] = sum.moment;
      solution.soil_pressure[i][j] = sum.settlement * data.subgrade_internal;
    }
  }
}

// Returns b on a tie and also when either value is NaN, since the comparison is then false.
float larger_of(float a, float b) { return a > b ? a : b; }

std::string solve_soil_beam(const SoilBeamData& data, SoilBeamSolution& solution) {
  // Clears results of an earlier call; the unsampled points rely on this to read 0.
  solution = SoilBeamSolution{};
  if (std::string message = degenerate_data_message(data); !message.empty()) return message;

  compute_geometry(data, solution);
  if (!(solution.total_length > 0))
    return "Dati non validi: la lunghezza totale della trave deve essere maggiore di zero";

  const std::optional<PreciseEndLoads> loads = solve_end_loads_precisely(data, solution);
  if (!loads) return "Trave non risolubile: il sistema dei carichi di estremita' e' singolare";
  // The record keeps rounded copies, while sampling below still receives the double values.
  solution.left_end_force = static_cast<float>(loads->left_force);
  solution.left_end_moment = static_cast<float>(loads->left_moment);
  solution.right_end_force = static_cast<float>(loads->right_force);
  solution.right_end_moment = static_cast<float>(loads->right_moment);

  sample_results(data, *loads, solution);
  if (!all_finite(solution, column_count_of(data)))
    return "Trave non risolubile: dati fuori scala, i risultati non sono rappresentabili";
  return {};
}

}  // namespace lorvante
