/*
 * Checks the solver against beams small enough to work out by hand, then against sixteen mixed
 * spans where only equilibrium is asserted. The beams are solved through solved(), while the
 * refusal tests call beam_data_problem or solve_beam directly. Entries count from 1 and span i
 * lies between supports i and i + 1, so n spans have n + 1 rotations and support moments.
 */
#include "mirdasco/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "mirdasco/report_test_beams.h"

namespace mirdasco {
namespace {

BeamResults solved(const BeamData& beam) {
  BeamResults results;
  solve_beam(beam, results);
  return results;
}

// The solver starts from clamped ends with moments of 36 * 3 / 12 = 9, and the rotations must
// cancel them at both ends, as no support moment is applied. The shears are then half the load, 3
// * 6 / 2 = 9.
TEST(SolveBeam, SingleSpanIsSimplySupported) {
  const BeamData beam = equal_spans(1, 6, 3);
  const BeamResults r = solved(beam);
  EXPECT_FLOAT_EQ(r.modulus_internal, 3e6f);
  EXPECT_NEAR(r.span_inertia[1], 0.003125f, 1e-9f);
  EXPECT_NEAR(r.moment_left[1], 0, 1e-5f);
  EXPECT_NEAR(r.moment_right[1], 0, 1e-5f);
  EXPECT_NEAR(r.shear_left[1], 9, 1e-5f);
  EXPECT_NEAR(r.shear_right[1], -9, 1e-5f);
  const float rotation = 3.0f * 216 / (24 * 3e6f * 0.003125f);  // q L^3 / (24 E' I)
  EXPECT_NEAR(r.node_rotation[1], rotation, rotation * 1e-5f);
  EXPECT_NEAR(r.node_rotation[2], -rotation, rotation * 1e-5f);
}

// The moment over the middle support is q L^2 / 8 = 2 * 25 / 8 = 6.25, hogging and so negative on
// both sides. It lowers the outer shear from 5 to -6.25 / 5 + 5 = 3.75. By symmetry the middle
// support does not turn.
TEST(SolveBeam, TwoEqualSpans) {
  const BeamData beam = equal_spans(2, 5, 2);
  const BeamResults r = solved(beam);
  EXPECT_NEAR(r.span_stiffness[1], 1875, 1e-2f);
  EXPECT_NEAR(r.moment_right[1], -6.25f, 1e-5f);
  EXPECT_NEAR(r.moment_left[2], -6.25f, 1e-5f);
  EXPECT_NEAR(r.shear_left[1], 3.75f, 1e-5f);
  EXPECT_NEAR(r.shear_right[1], -6.25f, 1e-5f);
  EXPECT_NEAR(r.shear_left[2], 6.25f, 1e-5f);
  EXPECT_NEAR(r.shear_right[2], -3.75f, 1e-5f);
  EXPECT_NEAR(r.node_rotation[1], 0.0005556f, 1e-7f);
  EXPECT_NEAR(r.node_rotation[2], 0, 1e-9f);
  EXPECT_NEAR(r.node_rotation[3], -0.0005556f, 1e-7f);

  const SpanForces at_one = span_forces_at(beam, r, 1, 1);
  EXPECT_NEAR(at_one.moment, 2.75f, 1e-5f);
  EXPECT_NEAR(at_one.shear, 1.75f, 1e-5f);
  // At the full length the formula, which starts from the left end, must meet the right-end
  // values.
  const SpanForces at_end = span_forces_at(beam, r, 2, 5);
  EXPECT_NEAR(at_end.moment, r.moment_right[2], 1e-5f);
  EXPECT_NEAR(at_end.shear, r.shear_right[2], 1e-5f);
}

// Without load the moment falls in a straight line from 10 to 0 over 4 m, so the shear is (0 - 10)
// / 4 = -2.5 at both ends.
TEST(SolveBeam, MomentAtTheFirstSupportOnly) {
  BeamData beam = equal_spans(1, 4, 0);
  beam.support_moment[1] = 10;
  const BeamResults r = solved(beam);
  EXPECT_NEAR(r.moment_left[1], 10, 1e-5f);
  EXPECT_NEAR(r.moment_right[1], 0, 1e-5f);
  EXPECT_NEAR(r.shear_left[1], -2.5f, 1e-5f);
  EXPECT_NEAR(r.shear_right[1], -2.5f, 1e-5f);
}

// The expected values fit a web of 0.3 x 0.5 m. With the flange the area is 0.19 and the centroid
// 0.0395 / 0.19 = 0.2079 below the top, so 0.012633 about the top less 0.19 * 0.2079^2 leaves
// 0.0044215.
TEST(SolveBeam, TSectionInertia) {
  BeamData beam = equal_spans(1, 5, 2);
  beam.flange_overhang[1] = 20;
  beam.flange_thickness[1] = 10;
  EXPECT_NEAR(solved(beam).span_inertia[1], 0.0044215f, 1e-7f);
  // A flange without thickness leaves the rectangle.
  beam.flange_thickness[1] = 0;
  EXPECT_NEAR(solved(beam).span_inertia[1], 0.003125f, 1e-9f);
}

// End moments depend on the ratios between stiffnesses, so scaling them all by 100 leaves the
// moments alone and divides the rotations by 100. The longer middle span makes the stiffnesses
// unequal.
TEST(SolveBeam, InternationalModulusGivesAHundredTimesTheStiffness) {
  BeamData beam = equal_spans(3, 4, 2);
  beam.span_length[2] = 6;
  const BeamResults technical = solved(beam);
  beam.unit_system = 2;
  const BeamResults international = solved(beam);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(international.span_stiffness[i] / technical.span_stiffness[i], 100, 1e-4f);
    EXPECT_NEAR(international.moment_left[i], technical.moment_left[i], 1e-4f);
  }
  EXPECT_NEAR(technical.node_rotation[1] / international.node_rotation[1], 100, 1e-3f);
}

// The solution must balance the end moments with the support moments at
// every support, whatever the data; this holds spans of every kind.
TEST(SolveBeam, SixteenSpansBalanceAtEverySupport) {
  BeamData beam;
  beam.unit_system = 2;
  beam.span_count = 16;
  beam.elastic_modulus = 30000;
  for (int i = 1; i <= 16; ++i) {
    beam.span_length[i] = 2.0f + 0.37f * static_cast<float>(i % 7);
    beam.web_width[i] = 25.0f + static_cast<float>(i % 3) * 5;
    beam.total_height[i] = 40.0f + static_cast<float>(i % 4) * 10;
    beam.flange_overhang[i] = i % 2 == 0 ? 20.0f : 0.0f;
    beam.flange_thickness[i] = i % 2 == 0 ? 8.0f : 0.0f;
    beam.span_load[i] = static_cast<float>(i % 5) * 7.5f - 10;
  }
  for (int j = 1; j <= 17; ++j) beam.support_moment[j] = static_cast<float>(j % 3) * 4 - 3;

  BeamResults r;
  // Entry 0 is neither a span nor a support, and these marks survive only if the solver does not
  // write there.
  const float unused = std::numeric_limits<float>::quiet_NaN();
  r.span_inertia[0] = r.moment_left[0] = r.node_rotation[0] = unused;
  solve_beam(beam, r);
  EXPECT_TRUE(std::isnan(r.span_inertia[0]));
  EXPECT_TRUE(std::isnan(r.moment_left[0]));
  EXPECT_TRUE(std::isnan(r.node_rotation[0]));

  // moment_right has its sign turned from clockwise to bending, so an inner support balances as
  // the left end of the next span minus the right end of the one before. The outer supports have
  // one span each.
  EXPECT_NEAR(r.moment_left[1], beam.support_moment[1], 1e-3f);
  for (int j = 2; j <= 16; ++j) {
    EXPECT_NEAR(r.moment_left[j] - r.moment_right[j - 1], beam.support_moment[j], 1e-3f) << "support " << j;
  }
  EXPECT_NEAR(-r.moment_right[16], beam.support_moment[17], 1e-3f);
  EXPECT_TRUE(std::isfinite(r.node_rotation[17]));
  for (int i = 1; i <= 16; ++i) {
    const SpanForces end = span_forces_at(beam, r, i, beam.span_length[i]);
    EXPECT_NEAR(end.moment, r.moment_right[i], 1e-3f) << "span " << i;
    EXPECT_NEAR(end.shear, r.shear_right[i], 1e-4f) << "span " << i;
  }
}

// The checks run in the order count, modulus, spans, supports, and the first broken rule gives the
// message. A modulus of 1e36 passes them all and is caught by the trial solution, where the square
// of a stiffness term leaves the float range.
TEST(BeamDataProblem, RefusesWhatWouldDivideByZeroOrOverflow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    // Lambdas without captures convert to this plain pointer, so nan and inf must come in as
    // arguments.
    void (*change)(BeamData&, float nan, float inf);
    const char* problem;
  };
  const Case cases[] = {
      {[](BeamData&, float, float) {}, ""},
      {[](BeamData& b, float, float) { b.span_count = 0; }, "Numero di campate non ammissibile"},
      {[](BeamData& b, float, float) { b.span_count = 0.5f; }, "Numero di campate non ammissibile"},
      {[](BeamData& b, float, float) { b.span_count = 17; }, "Numero di campate non ammissibile"},
      {[](BeamData& b, float nan, float) { b.span_count = nan; }, "Numero di campate non ammissibile"},
      {[](BeamData& b, float, float) { b.elastic_modulus = 0; }, "Modulo di elasticita' non ammissibile"},
      {[](BeamData& b, float, float) { b.elastic_modulus = -5; }, "Modulo di elasticita' non ammissibile"},
      {[](BeamData& b, float, float) { b.unit_system = 2, b.elastic_modulus = 3e38f; },
       "Modulo di elasticita' non ammissibile"},
      {[](BeamData& b, float, float) { b.span_length[2] = 0; }, "Campata 2: luce non ammissibile"},
      {[](BeamData& b, float, float) { b.web_width[1] = 0; }, "Campata 1: larghezza anima non ammissibile"},
      {[](BeamData& b, float, float) { b.total_height[2] = -50; }, "Campata 2: altezza totale non ammissibile"},
      {[](BeamData& b, float, float) { b.flange_overhang[1] = -1; }, "Campata 1: sporgenza ala non ammissibile"},
      {[](BeamData& b, float nan, float) { b.flange_thickness[2] = nan; }, "Campata 2: spessore ala non ammissibile"},
      {[](BeamData& b, float, float inf) { b.span_load[1] = inf; }, "Campata 1: carico non ammissibile"},
      {[](BeamData& b, float, float inf) { b.support_moment[3] = -inf; }, "Appoggio 3: momento non ammissibile"},
      {[](BeamData& b, float, float) { b.web_width[2] = 1e-20f, b.total_height[2] = 1e-20f; },
       "Campata 2: sezione fuori dei limiti di calcolo"},
      {[](BeamData& b, float, float) { b.elastic_modulus = 1e36f; }, "Dati fuori dei limiti di calcolo"},
      // Not a concern of the solution: loads and moments of any sign, flanges
      // thicker than the section, values beyond the count.
      {[](BeamData& b, float, float) { b.span_load[1] = -4, b.support_moment[2] = 7; }, ""},
      {[](BeamData& b, float, float) { b.flange_overhang[1] = 10, b.flange_thickness[1] = 80; }, ""},
      {[](BeamData& b, float nan, float) { b.span_length[3] = 0, b.support_moment[4] = nan; }, ""},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so that no change carries over to the next.
    BeamData beam = equal_spans(2, 5, 2);
    c.change(beam, nan, inf);
    EXPECT_EQ(beam_data_problem(beam), c.problem);
  }
}

TEST(SolveBeam, RefusesBrokenDataInsteadOfDividingByZero) {
  BeamData beam = equal_spans(2, 5, 2);
  beam.span_length[1] = 0;
  BeamResults r;
  EXPECT_THROW(solve_beam(beam, r), std::invalid_argument);
  // The zero length is gone, so the count alone causes the second refusal.
  beam = equal_spans(2, 5, 2);
  beam.span_count = 0;
  EXPECT_THROW(solve_beam(beam, r), std::invalid_argument);
}

// The limit is compared before the fraction is dropped, so 16.5 would be refused and not cut to
// 16.
TEST(SolveBeam, AFractionalCountTakesItsWholePart) {
  BeamData beam = equal_spans(2, 5, 2);
  beam.span_count = 2.5f;
  EXPECT_EQ(span_count_of(beam), 2);
  EXPECT_EQ(beam_data_problem(beam), "");
  EXPECT_NEAR(solved(beam).moment_right[1], -6.25f, 1e-5f);
}

}  // namespace
}  // namespace mirdasco
