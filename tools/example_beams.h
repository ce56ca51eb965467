// The realistic beams of examples/, as the programs' writers store them
// there (batch_examples_test checks that the files are exactly that; the
// worked examples are lorvante::example_beam and mirdasco::example_beam).
#pragma once

#include <string>

#include "lorvante/soil_beam_data.h"
#include "mirdasco/beam_data.h"
#include "mirdasco/report_test_beams.h"

namespace travi::examples {

// A foundation beam under a row of six columns of a four-storey frame, in
// international units: a 2 m wide inverted T of about 0.12 m4, concrete of
// 30000 N/mm2 on medium dense sand (30 N/cm3), its own weight spread as
// 30 kN/m, the end columns lighter and the wind couples on the outer ones.
inline lorvante::SoilBeamData six_column_beam() {
  lorvante::SoilBeamData d;
  d.base_width = 2;
  d.inertia = 0.12f;
  d.elastic_modulus = 30000;
  d.column_count = 6;
  d.column_number = {0, 1, 2, 3, 4, 5, 6};
  d.segment_length = {1, 4.5f, 5, 5, 5, 4.5f, 1};
  d.subgrade_constant = 30;
  d.uniform_load = 30;
  d.column_force = {0, 650, 1100, 1200, 1200, 1100, 650};
  d.column_couple = {0, 40, 0, 0, 0, 0, -40};
  return d;
}

// A floor beam over four spans in international units: a 30 x 50 cm web
// with the slab as a 5 cm flange sticking out 40 cm on each side, the floor
// loads of each span, and a balcony hanging from the last support.
inline mirdasco::BeamData four_span_beam() {
  mirdasco::BeamData b;
  b.unit_system = 2;
  b.span_count = 4;
  b.elastic_modulus = 30000;
  b.heading = mirdasco::padded_heading("TRAVE DI SOLAIO A QUATTRO CAMPATE - PIANO TIPO");
  const float lengths[] = {4.8f, 5.5f, 5.5f, 4.2f};
  const float loads[] = {32.5f, 35, 35, 30};
  for (int i = 1; i <= 4; ++i) {
    b.span_length[i] = lengths[i - 1];
    b.web_width[i] = 30;
    b.total_height[i] = 50;
    b.flange_overhang[i] = 40;
    b.flange_thickness[i] = 5;
    b.span_load[i] = loads[i - 1];
  }
  b.support_moment[5] = 12;
  return b;
}

}  // namespace travi::examples
