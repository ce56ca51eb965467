// One beam on elastic soil as entered, in the units of the run.
#pragma once

#include <array>

namespace lorvante {

inline constexpr int MAX_COLUMNS = 15;

struct SoilBeamData {
  float base_width = 0;       // m
  float inertia = 0;          // m4
  float elastic_modulus = 0;  // kg/cm2 or N/mm2
  float column_count = 0;     // 1..MAX_COLUMNS, a whole number
  std::array<float, MAX_COLUMNS + 1> column_number{};   // [1..n]
  std::array<float, MAX_COLUMNS + 1> segment_length{};  // [0..n], m
  float subgrade_constant = 0;  // kg/cm3 or N/cm3
  float uniform_load = 0;       // t/m or kN/m
  std::array<float, MAX_COLUMNS + 1> column_force{};    // [1..n], t or kN
  std::array<float, MAX_COLUMNS + 1> column_couple{};   // [1..n], tm or kNm
  // Derived by read_beam_data, never stored in the file.
  float modulus_internal = 0;   // t/m2 or kN/m2
  float subgrade_internal = 0;  // t/m3 or kN/m3
};

}  // namespace lorvante
