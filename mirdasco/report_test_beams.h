// Beams of the MIRDASCO tests: those of the report fixtures
// (mirdasco/testdata/report_*), shared with the batch tool's tests, and the
// plain equal spans of the solver and diagram tests.
#pragma once

#include <string>

#include "mirdasco/beam_data.h"

namespace mirdasco {

inline std::string padded_heading(const std::string& text) {
  std::string heading = text;
  heading.resize(60, ' ');
  return heading;
}

// Two spans in technical units, one of them a T section, a moment on the
// middle support: the beam of the data-file example (testdata/two_spans.dat).
inline BeamData example_beam() {
  BeamData b;
  b.unit_system = 1;
  b.heading = padded_heading("ESEMPIO DI CALCOLO");
  b.span_count = 2;
  b.elastic_modulus = 300000;
  b.span_length = {0, 5, 4.5f};
  b.web_width = {0, 30, 30};
  b.total_height = {0, 60, 50};
  b.flange_overhang = {0, 0, 40};
  b.flange_thickness = {0, 0, 12};
  b.span_load = {0, 2.5f, 0};
  b.support_moment = {0, 0, -1.5f, 0};
  return b;
}

// The two 5 m spans of 30 x 50 cm under 2 per metre, E = 300000.
inline BeamData two_spans(int unit_system) {
  BeamData beam;
  beam.unit_system = unit_system;
  beam.span_count = 2;
  beam.elastic_modulus = 300000;
  beam.heading = padded_heading("TRAVE DI PROVA SU TRE APPOGGI");
  for (int i = 1; i <= 2; ++i) {
    beam.span_length[i] = 5;
    beam.web_width[i] = 30;
    beam.total_height[i] = 50;
    beam.span_load[i] = 2;
  }
  return beam;
}

inline BeamData one_span() {
  BeamData beam;
  beam.unit_system = 2;
  beam.span_count = 1;
  beam.elastic_modulus = 30000;
  beam.heading = padded_heading("Trave a T, una campata, momenti agli estremi");
  beam.span_length[1] = 6.4f;
  beam.web_width[1] = 30;
  beam.total_height[1] = 60;
  beam.flange_overhang[1] = 25;
  beam.flange_thickness[1] = 12;
  beam.span_load[1] = 18.5f;
  beam.support_moment[1] = -12;
  beam.support_moment[2] = 20;
  return beam;
}

inline BeamData sixteen_spans() {
  BeamData beam;
  beam.unit_system = 1;
  beam.span_count = 16;
  beam.elastic_modulus = 250000;
  beam.heading = padded_heading("SOLAIO SU SEDICI CAMPATE");
  for (int i = 1; i <= 16; ++i) {
    beam.span_length[i] = 3.0f + 0.25f * static_cast<float>(i % 5);
    beam.web_width[i] = 20.0f + 10.0f * static_cast<float>(i % 2);
    beam.total_height[i] = 40.0f + 5.0f * static_cast<float>(i % 3);
    beam.flange_overhang[i] = i % 4 == 0 ? 30.0f : 0.0f;
    beam.flange_thickness[i] = i % 4 == 0 ? 6.0f : 0.0f;
    beam.span_load[i] = i == 7 ? -1.5f : 2.0f + 0.5f * static_cast<float>(i % 3);
  }
  beam.support_moment[1] = 1.5f;
  beam.support_moment[9] = -4;
  beam.support_moment[17] = 2.25f;
  return beam;
}

// n equal spans of 30 x 50 cm rectangles, E = 300000 kg/cm2, load q,
// technical units.
inline BeamData equal_spans(int n, float length, float load) {
  BeamData beam;
  beam.unit_system = 1;
  beam.span_count = static_cast<float>(n);
  beam.elastic_modulus = 300000;
  for (int i = 1; i <= n; ++i) {
    beam.span_length[i] = length;
    beam.web_width[i] = 30;
    beam.total_height[i] = 50;
    beam.span_load[i] = load;
  }
  return beam;
}

}  // namespace mirdasco
