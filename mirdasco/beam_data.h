// One continuous beam as entered, and its solution. Lists are indexed
// from 1.
#pragma once

#include <array>
#include <string>

namespace mirdasco {

inline constexpr int MAX_SPANS = 16;

struct BeamData {
  int unit_system = 2;  // 1 technical, any other value international
  float span_count = 0;
  float elastic_modulus = 0;  // kg/cm2 or N/mm2
  std::string heading;        // 60 characters as read from the screen
  std::array<float, MAX_SPANS + 1> span_length{};      // m
  std::array<float, MAX_SPANS + 1> web_width{};        // B1, cm
  std::array<float, MAX_SPANS + 1> total_height{};     // H1, cm
  std::array<float, MAX_SPANS + 1> flange_overhang{};  // B2, cm
  std::array<float, MAX_SPANS + 1> flange_thickness{}; // H2, cm
  std::array<float, MAX_SPANS + 1> span_load{};        // t/m or kN/m
  std::array<float, MAX_SPANS + 2> support_moment{};   // [1..n+1], tm or kNm
};

struct BeamResults {
  float modulus_internal = 0;
  std::array<float, MAX_SPANS + 1> span_inertia{};
  std::array<float, MAX_SPANS + 1> span_stiffness{};
  std::array<float, MAX_SPANS + 2> node_rotation{};
  std::array<float, MAX_SPANS + 1> moment_left{};
  std::array<float, MAX_SPANS + 1> moment_right{};
  std::array<float, MAX_SPANS + 1> shear_left{};
  std::array<float, MAX_SPANS + 1> shear_right{};
};

}  // namespace mirdasco
