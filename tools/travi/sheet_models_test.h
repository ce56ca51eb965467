// Small models of the kinds the engine's examples hold, for the sheet's
// tests: a propped cantilever, a fixed-fixed beam, a floor beam with a
// balcony, a foundation beam partly on soil, springs, and sixteen spans.
#pragma once

#include <string>
#include <vector>

#include "engine/model.h"

namespace travi::sheet::testing {

// The name becomes part of the test's name and of its output files, so it must be unique and hold
// only letters, digits and underscores, as GoogleTest demands.
struct NamedModel {
  std::string name;
  engine::Model model;
};

inline engine::Support pin() { return {true, false, 0, 0}; }
inline engine::Support fixed() { return {true, true, 0, 0}; }
inline engine::Support free_end() { return {}; }

// Builds the models afresh at each call. The order matters to the tests that take front() and
// expect the propped cantilever there.
inline std::vector<NamedModel> sheet_models() {
  using engine::LoadType;
  std::vector<NamedModel> models;
  {
    engine::Model m;
    m.title = "Propped cantilever";
    m.spans = {{6, 20000, 0}};
    // Supports stand at the nodes, so there is one more of them than spans, here two for one span.
    // The other models keep the same rule.
    m.supports = {fixed(), pin()};
    m.loads = {{LoadType::udl, 0, 12, 0, 0, 0}};
    models.push_back({"propped", m});
  }
  {
    engine::Model m;
    m.title = "Trave incastrata, carico concentrato";
    m.spans = {{5, 30000, 0}};
    m.supports = {fixed(), fixed()};
    m.loads = {{LoadType::point, 0, 40, 0, 0, 2}, {LoadType::couple, 0, 7.5, 0, 0, 3.5}};
    // Only this model fills at.
    m.at = {1.25};
    models.push_back({"fixed_fixed", m});
  }
  {
    engine::Model m;
    m.title = "Floor beam with a balcony";
    m.spans = {{4.5, 42000, 0}, {5.2, 42000, 0}, {3.8, 42000, 0}, {1.6, 42000, 0}};
    // The last node is free, which makes the 1.6 span the balcony. Loads on spans count from 0 to
    // 3, while the node load with index 4 sits on the balcony's tip.
    m.supports = {pin(), pin(), pin(), pin(), free_end()};
    m.loads = {{LoadType::udl, 0, 18, 0, 0, 0},      {LoadType::udl, 1, 18, 0, 0, 0},
               {LoadType::udl, 2, 18, 0, 0, 0},      {LoadType::udl, 3, 9, 0, 0, 0},
               {LoadType::point, 1, 35, 0, 0, 2.1},  {LoadType::node_point, 4, 6.5, 0, 0, 0},
               {LoadType::patch, 2, 6, 0.5, 2.5, 0}};
    models.push_back({"floor_balcony", m});
  }
  {
    engine::Model m;
    m.title = "Foundation beam under five columns";
    m.spans = {{1, 60000, 18000}, {4.5, 60000, 18000}, {4.5, 60000, 6000}, {4.5, 60000, 6000}, {1, 60000, 18000}};
    // No support holds this beam. What sets it apart from the models above is the third number of
    // its spans, zero there and nonzero here.
    m.supports = {free_end(), free_end(), free_end(), free_end(), free_end(), free_end()};
    // Loads the four inner nodes with 340, 380, 420 and 460 and leaves the two ends bare. Writing
    // 300.0 keeps the sum a double, as braces do not allow narrowing from a computed int.
    for (int n = 1; n <= 4; ++n) m.loads.push_back({LoadType::node_point, n, 300.0 + 40 * n, 0, 0, 0});
    m.loads.push_back({LoadType::node_couple, 2, -25, 0, 0, 0});
    models.push_back({"foundation", m});
  }
  {
    engine::Model m;
    m.title = "Beam on springs";
    m.spans = {{3, 15000, 0}, {3, 15000, 0}};
    m.supports = {{false, false, 8000, 0}, {true, false, 0, 4000}, {false, true, 12000, 0}};
    // The settlement gives three values only; the rest keep their defaults.
    m.loads = {{LoadType::udl, 0, 10, 0, 0, 0}, {LoadType::point, 1, 25, 0, 0, 1}, {LoadType::settlement, 1, 0.004}};
    models.push_back({"springs", m});
  }
  {
    engine::Model m;
    m.title = "Sixteen spans";
    for (int i = 0; i < 16; ++i) {
      // Lengths repeat as 4, 4.25 and 4.5, and spans 4, 9 and 14 get 9000. The distributed load
      // grows from 15 to 30, so neighbouring rows of the tables differ.
      m.spans.push_back({4.0 + 0.25 * (i % 3), 50000, i % 5 == 4 ? 9000.0 : 0.0});
      m.loads.push_back({LoadType::udl, i, 15.0 + i, 0, 0, 0});
      if (i % 2) m.loads.push_back({LoadType::point, i, 30, 0, 0, 1.5});
    }
    for (int n = 0; n <= 16; ++n) m.supports.push_back(n == 0 ? fixed() : pin());
    m.points_per_span = 0;
    models.push_back({"sixteen_spans", m});
  }
  return models;
}

}  // namespace travi::sheet::testing
