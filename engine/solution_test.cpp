// The lower level (one model, any loads, evaluation anywhere) and the
// sections at the top-level abscissae.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

// Two spans, the first on soil, a pin, a spring and a fixed end.
Model two_spans() {
  Model m;
  m.spans = {{5, 4e4, 3e3}, {3, 2e4, 0}};
  m.supports = {{false, false, 2e4, 0}, {true, false}, {true, true}};
  return m;
}

TEST(Solution, LoadCasesAddUp) {
  const Model m = two_spans();
  const std::vector<Load> a = {{LoadType::udl, 0, 10}, {LoadType::settlement, 1, 0.004}};
  const std::vector<Load> b = {{LoadType::point, 1, 30, 0, 0, 1}, {LoadType::node_couple, 0, -8},
                               {LoadType::patch, 0, 4, 1, 2}};
  std::vector<Load> both = a;
  both.insert(both.end(), b.begin(), b.end());
  check_loads(m, both);
  const Solution sa = solve_for(m, a), sb = solve_for(m, b), sab = solve_for(m, both);
  for (int span = 0; span < 2; ++span)
    for (double x : {0.0, 0.5, 1.0, 2.7})
      for (Side side : {Side::left, Side::right}) {
        const Section p = evaluate(m, sa, span, x, side), q = evaluate(m, sb, span, x, side);
        const Section r = evaluate(m, sab, span, x, side);
        EXPECT_NEAR(r.M, p.M + q.M, 1e-9 * 100);
        EXPECT_NEAR(r.V, p.V + q.V, 1e-9 * 100);
        EXPECT_NEAR(r.w, p.w + q.w, 1e-15);
        EXPECT_NEAR(r.soil, p.soil + q.soil, 1e-9);
      }
  for (std::size_t i = 0; i < sab.reactions.size(); ++i)
    EXPECT_NEAR(sab.reactions[i].force, sa.reactions[i].force + sb.reactions[i].force, 1e-9 * 100);
}

TEST(Solution, LoadsAreCheckedWithTheirOwnPointers) {
  const Model m = two_spans();
  const std::vector<Load> loads = {{LoadType::udl, 0, 1}, {LoadType::point, 1, 5, 0, 0, 3.5}};
  try {
    check_loads(m, loads);
    FAIL();
  } catch (const ModelError& e) {
    EXPECT_EQ(e.pointer(), "/loads/1/at");
    EXPECT_STREQ(e.what(), "/loads/1/at: 3.5 is outside the span (0 to 3)");
  }
}

// At a point load and at a support the shear differs on the two sides;
// outside the beam it is 0.
TEST(Solution, SectionsGiveTheShearOnBothSides) {
  Model m = two_spans();
  m.loads = {{LoadType::point, 0, 50, 0, 0, 2}};
  m.at = {0, 2, 5, 8, 6.5};
  const Results r = solve(m);
  ASSERT_EQ(r.at.size(), 5u);
  EXPECT_EQ(r.at[0].V_left, 0);
  EXPECT_NEAR(r.at[0].V_right, r.reactions[0].force, 1e-9);  // the spring's force
  EXPECT_NEAR(r.at[1].V_left - r.at[1].V_right, 50, 1e-9);
  EXPECT_NEAR(r.at[2].V_right - r.at[2].V_left, r.reactions[1].force, 1e-9);
  EXPECT_NEAR(r.at[2].V_left, r.spans[0].V_right, 1e-12);
  EXPECT_NEAR(r.at[3].V_left, r.spans[1].V_right, 1e-12);
  EXPECT_EQ(r.at[3].V_right, 0);
  EXPECT_NEAR(r.at[3].M, r.spans[1].M_right, 1e-12);
  EXPECT_EQ(r.at[4].V_left, r.at[4].V_right);
  EXPECT_EQ(r.at[2].x, 5);
  EXPECT_NEAR(r.at[2].w, 0, 1e-15);
}

// The sections of a span, evenly spaced from its start to its end; none
// when points_per_span is 0.
TEST(Solution, PointsPerSpan) {
  Model m = two_spans();
  m.loads = {{LoadType::udl, 1, 2}};
  m.points_per_span = 4;
  Results r = solve(m);
  ASSERT_EQ(r.spans[1].points.size(), 5u);
  EXPECT_EQ(r.spans[1].points[0].x, 5);
  EXPECT_EQ(r.spans[1].points[2].x, 6.5);
  EXPECT_EQ(r.spans[1].points[4].x, 8);
  EXPECT_NEAR(r.spans[0].points[1].soil, 3e3 * r.spans[0].points[1].w, 1e-12);
  EXPECT_EQ(r.spans[1].points[1].soil, 0);
  m.points_per_span = 0;
  r = solve(m);
  EXPECT_TRUE(r.spans[0].points.empty());
  EXPECT_EQ(r.node_w.size(), 3u);
}

}  // namespace
}  // namespace engine
