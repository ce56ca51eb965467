// Textbook beams whose closed solutions are known, to 1e-9 relative.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"

namespace engine {
namespace {

const Support free_end{}, pin{true, false}, fixed{true, true};

void near(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, 1e-9 * std::fabs(want)) << what;
}

Model one_span(double L, double EI, Support left, Support right) {
  Model m;
  m.spans = {{L, EI, 0}};
  m.supports = {left, right};
  return m;
}

TEST(Textbook, FixedFixedUnderUniformLoad) {
  const double w = 12, L = 5, EI = 2e4;
  Model m = one_span(L, EI, fixed, fixed);
  m.loads = {{LoadType::udl, 0, w}};
  const Results r = solve(m);
  const SpanResult& s = r.spans[0];
  near(s.M_left, -w * L * L / 12, "M left");
  near(s.M_right, -w * L * L / 12, "M right");
  near(s.M_max.value, w * L * L / 24, "M at midspan");
  near(s.M_max.x, L / 2, "where");
  near(s.w_max.value, w * L * L * L * L / (384 * EI), "deflection");
  near(s.V_left, w * L / 2, "V left");
  near(s.V_min.value, -w * L / 2, "V right");
  ASSERT_EQ(r.reactions.size(), 2u);
  near(r.reactions[0].force, w * L / 2, "reaction");
  // The walls hold the ends from turning inward: anticlockwise at the left.
  near(r.reactions[0].moment, -w * L * L / 12, "fixing couple at the left end");
  near(r.reactions[1].moment, w * L * L / 12, "fixing couple at the right end");
}

TEST(Textbook, ProppedCantilever) {
  const double w = 7, L = 6, EI = 3e4;
  Model m = one_span(L, EI, fixed, pin);
  m.loads = {{LoadType::udl, 0, w}};
  const Results r = solve(m);
  const SpanResult& s = r.spans[0];
  near(s.M_left, -w * L * L / 8, "M at the fixed end");
  near(r.reactions[0].force, 5 * w * L / 8, "fixed end");
  near(r.reactions[1].force, 3 * w * L / 8, "prop");
  near(s.M_max.value, 9 * w * L * L / 128, "largest sagging moment");
  near(s.M_max.x, 5 * L / 8, "where V = 0");
  // w = w x^2 (3 L^2 - 5 L x + 2 x^2) / 48 EI, largest (about w L^4 / 185 EI)
  // where theta = 0, at 0.5785 L.
  const double xi = (15 - std::sqrt(33.0)) / 16;
  near(s.w_max.x, xi * L, "where theta = 0");
  near(s.w_max.value, w * L * L * L * L / (48 * EI) * xi * xi * (3 - 5 * xi + 2 * xi * xi), "deflection");
  near(r.node_theta[1], -w * L * L * L / (48 * EI), "rotation at the prop");
}

TEST(Textbook, CantileverWithTipCouple) {
  const double C = 9, L = 4, EI = 5e3;
  Model m = one_span(L, EI, fixed, free_end);
  m.loads = {{LoadType::node_couple, 1, C}};
  const Results r = solve(m);
  near(r.spans[0].M_left, -C, "moment everywhere");
  near(r.spans[0].M_right, -C, "moment everywhere");
  near(r.node_theta[1], C * L / EI, "tip rotation");
  near(r.node_w[1], C * L * L / (2 * EI), "tip deflection");
  near(r.reactions[0].moment, -C, "the support's couple");
  EXPECT_NEAR(r.reactions[0].force, 0, 1e-12);
}

TEST(Textbook, CantileverWithTipForceInsideTheSpan) {
  const double P = 3, L = 2, EI = 700;
  Model m = one_span(L, EI, fixed, free_end);
  m.loads = {{LoadType::point, 0, P, 0, 0, L}};
  const Results r = solve(m);
  near(r.node_w[1], P * L * L * L / (3 * EI), "tip deflection");
  near(r.spans[0].M_left, -P * L, "moment at the support");
  near(r.reactions[0].force, P, "reaction");
}

// A point load on a beam long enough to be endless, on Winkler soil: under
// the load w = P beta / 2k and M = P / 4 beta. One long span takes the
// decaying basis; many short spans take the series, joined at their nodes.
TEST(Textbook, PointLoadOnAnEndlessBeamOnFoundation) {
  const double P = 100, EI = 5e4, k = 2e4;
  const double beta = std::pow(k / (4 * EI), 0.25);
  for (int spans : {1, 2, 100}) {
    Model m;
    const double total = 70 / beta;
    m.spans.assign(spans, Span{total / spans, EI, k});
    m.supports.assign(spans + 1, free_end);
    double middle = 0;  // summed as the engine sums the spans
    for (int i = 0; i < spans / 2; ++i) middle += m.spans[i].length;
    if (spans == 1) m.loads = {{LoadType::point, 0, P, 0, 0, total / 2}}, middle = total / 2;
    else m.loads = {{LoadType::node_point, spans / 2, P}};
    m.at = {middle};
    const Results r = solve(m);
    SCOPED_TRACE(spans);
    near(r.at[0].w, P * beta / (2 * k), "deflection under the load");
    near(r.at[0].M, P / (4 * beta), "moment under the load");
    near(r.at[0].V_left, P / 2, "shear left of the load");
    near(r.at[0].V_right, -P / 2, "shear right of the load");
    near(r.equilibrium.foundation, P, "the soil takes the load");
  }
}

}  // namespace
}  // namespace engine
