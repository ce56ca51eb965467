// The closed-form Winkler solution of a free foundation beam: the column
// loads as on an infinite beam, plus a force and a moment at each end that
// free the two ends.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "lorvante/soil_beam_data.h"

namespace lorvante {

inline constexpr int POINTS_PER_SEGMENT = 6;  // a span is sampled at fifths

// One quantity over the sample points, [segment 0..n][point 0..5]. The
// cantilevers fill points 0..2 only; the others stay 0.
using ResultTable = std::array<std::array<float, POINTS_PER_SEGMENT>, MAX_COLUMNS + 1>;

struct SoilBeamSolution {
  std::array<float, MAX_COLUMNS + 2> column_abscissa{};  // [0] 0, [1..n] columns, [n+1] total length
  float total_length = 0;                                // m
  float lambda = 0;                                      // 1/m
  float characteristic_length = 0;                       // m
  float left_end_force = 0;
  float left_end_moment = 0;
  float right_end_force = 0;
  float right_end_moment = 0;
  std::array<int, MAX_COLUMNS + 1> points_in_segment{};  // divisions: 2 cantilever, 5 span
  ResultTable local_abscissa{};  // m, from the left end of the segment
  ResultTable settlement{};      // m, downward
  ResultTable rotation{};        // rad, clockwise
  ResultTable shear{};           // t or kN
  ResultTable moment{};          // tm or kNm, lower fibres stretched
  ResultTable soil_pressure{};   // t/m2 or kN/m2
};

struct DecayFunctions {
  float A, B, C, D;
};

struct LoadEffect {
  float settlement, rotation, moment, shear;
};

struct EndLoads {
  float left_force, left_moment, right_force, right_moment;
};

// column_count as the whole number it stands for.
int column_count_of(const SoilBeamData& data);

void compute_geometry(const SoilBeamData& data, SoilBeamSolution& solution);
DecayFunctions decay_functions(float lambda, float x);
LoadEffect point_load_effect(float lambda, float b, float k, float x, float s, float P, float C0);
LoadEffect end_load_effect(float lambda, float b, float k, float x, float s, float P0, float M0);
// The end loads before they are rounded to the floats of the record. For a
// beam short against its characteristic length they are far larger than
// the results, which are what is left of their effects: there the results
// are summed in double from these, or the rounding would be all they show.
struct PreciseEndLoads {
  double left_force, left_moment, right_force, right_moment;
};

// Empty when the end-load system is singular.
std::optional<PreciseEndLoads> solve_end_loads_precisely(const SoilBeamData& data,
                                                         const SoilBeamSolution& geometry);
std::optional<EndLoads> solve_end_loads(const SoilBeamData& data, const SoilBeamSolution& geometry);
// The results at xg (m from the left end) in segment i, which says on which
// side of its end columns the point lies.
LoadEffect results_at(const SoilBeamData& data, const SoilBeamSolution& geometry, const PreciseEndLoads& loads, int i,
                      double xg);
void sample_results(const SoilBeamData& data, const PreciseEndLoads& loads, SoilBeamSolution& solution);
float larger_of(float a, float b);

// Geometry, end loads and sample points in that order. Returns the Italian
// message that refuses the beam (and leaves no usable solution), or an
// empty text when every result is a finite number.
std::string solve_soil_beam(const SoilBeamData& data, SoilBeamSolution& solution);

}  // namespace lorvante
