// Beams shared by the solver, report and diagram tests.
#pragma once

#include "console/units.h"
#include "lorvante/soil_beam_data.h"

namespace lorvante {

// The internal modulus and subgrade constant as the reader derives them.
inline void derive_internal_values(SoilBeamData& data, int unit_system) {
  data.modulus_internal = travi::internal_modulus(data.elastic_modulus, unit_system);
  data.subgrade_internal = travi::internal_subgrade(data.subgrade_constant);
}

// Two columns labelled 1 and 2: the beam of the stored-file example.
inline SoilBeamData example_beam(int unit_system = 1) {
  SoilBeamData data;
  data.base_width = 1.5f;
  data.inertia = 0.0625f;
  data.elastic_modulus = 300000;
  data.column_count = 2;
  data.column_number = {0, 1, 2};
  data.segment_length = {1, 5, 1};
  data.subgrade_constant = 5;
  data.uniform_load = 10;
  data.column_force = {0, 100, 120};
  data.column_couple = {0, 0, -5};
  derive_internal_values(data, unit_system);
  return data;
}

inline SoilBeamData single_column_beam(int unit_system = 1) {
  SoilBeamData data;
  data.base_width = 2;
  data.inertia = 0.18f;
  data.elastic_modulus = 250000;
  data.column_count = 1;
  data.column_number = {0, 7};
  data.segment_length = {1.2f, 0.8f};
  data.subgrade_constant = 3;
  data.uniform_load = 4;
  data.column_force = {0, 150};
  data.column_couple = {0, 12};
  derive_internal_values(data, unit_system);
  return data;
}

// Fifteen columns labelled 11..25 on 3 m spans, loads varying along.
inline SoilBeamData fifteen_column_beam(int unit_system = 1) {
  SoilBeamData data;
  data.base_width = 2.5f;
  data.inertia = 0.35f;
  data.elastic_modulus = 280000;
  data.column_count = 15;
  data.subgrade_constant = 4;
  data.uniform_load = 12;
  data.segment_length[0] = 1.5f;
  data.segment_length[15] = 0.75f;
  for (int i = 1; i <= 15; ++i) {
    data.column_number[i] = static_cast<float>(10 + i);
    if (i < 15) data.segment_length[i] = 3;
    data.column_force[i] = static_cast<float>(60 + 10 * (i % 4));
    data.column_couple[i] = static_cast<float>((i % 3) - 1) * 4.5f;
  }
  derive_internal_values(data, unit_system);
  return data;
}

}  // namespace lorvante
