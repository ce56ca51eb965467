// A small beam with every kind of support and load, and results made up
// for it (drawings do not check the mechanics): smooth curves with their
// extremes inside the spans.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/model.h"
#include "engine/results.h"

namespace travi::drawing::testing {

inline engine::Model every_kind_beam() {
  using engine::LoadType;
  engine::Model m;
  m.title = "Trave di prova & <tutto>";
  m.spans = {{4, 1e4, 0}, {3, 1e4, 5000}, {2, 1e4, 0}};
  m.supports.resize(4);
  m.supports[0] = {true, true, 0, 0};    // fixed
  m.supports[1] = {true, false, 0, 0};   // pin
  m.supports[2] = {false, false, 2000, 100};  // both springs
  m.supports[3] = {false, true, 0, 0};   // guided
  m.loads = {{LoadType::udl, 0, 10, 0, 0, 0},       {LoadType::patch, 1, 5, 0.5, 2.5, 0},
             {LoadType::point, 0, 20, 0, 0, 2},     {LoadType::couple, 1, 8, 0, 0, 1.5},
             {LoadType::node_point, 2, 15, 0, 0, 0}, {LoadType::node_couple, 1, -4, 0, 0, 0},
             {LoadType::settlement, 1, 0.01, 0, 0, 0}};
  m.points_per_span = 48;  // enough for the drawing: these results are not solved again
  return m;
}

// M, V and w of the made-up results along the beam.
inline double made_up(int quantity, double x) {
  switch (quantity) {
    case 0: return 40 * std::sin(1.3 * x) - 12;
    case 1: return 30 * std::cos(0.9 * x);
    default: return 0.004 * std::sin(0.7 * x) + 0.001;
  }
}

inline engine::Extreme extreme_of(const std::vector<engine::Section>& points, double engine::Section::*field,
                                  bool largest) {
  engine::Extreme e{points[1].x, points[1].*field};
  for (std::size_t k = 1; k + 1 < points.size(); ++k) {
    const double v = points[k].*field;
    if (largest ? v > e.value : v < e.value) e = {points[k].x, v};
  }
  return e;
}

inline engine::Results made_up_results(const engine::Model& m) {
  engine::Results r;
  double x0 = 0;
  for (std::size_t i = 0; i < m.spans.size(); ++i) {
    const double length = m.spans[i].length;
    engine::SpanResult s;
    for (int k = 0; k <= m.points_per_span; ++k) {
      const double x = x0 + length * k / m.points_per_span;
      s.points.push_back({x, made_up(0, x), made_up(1, x), made_up(2, x), 0, 0});
    }
    s.M_left = made_up(0, x0), s.M_right = made_up(0, x0 + length);
    s.V_left = made_up(1, x0), s.V_right = made_up(1, x0 + length);
    s.M_max = extreme_of(s.points, &engine::Section::M, true);
    s.M_min = extreme_of(s.points, &engine::Section::M, false);
    s.V_max = extreme_of(s.points, &engine::Section::V, true);
    s.V_min = extreme_of(s.points, &engine::Section::V, false);
    s.w_max = extreme_of(s.points, &engine::Section::w, true);
    r.spans.push_back(s);
    r.node_w.push_back(made_up(2, x0));
    r.node_theta.push_back(0);
    x0 += length;
  }
  r.node_w.push_back(made_up(2, x0));
  r.node_theta.push_back(0);
  r.reactions = {{0, 25.5, -12.25}, {1, 40.125, 0}, {2, 8.0625, 1.5}, {3, 3.25, 0.875}};
  r.equilibrium = {87, 76.9375, 10.0625, 0, 0};
  return r;
}

}  // namespace travi::drawing::testing
