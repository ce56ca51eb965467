/*
 * Tests the beam solver against worked figures, against properties that any free beam must
 * satisfy, and against input that has to be refused. Most tests go through solved, which runs the
 * whole solver and expects an empty message, then compare table entries by segment and point.
 * Tolerances are relative to the largest value of a table where rounding grows with the loads, and
 * exact where the arithmetic leaves nothing to round. One test repeats the end-load system in
 * float to show why the solver carries it in double.
 */
#include "lorvante/winkler_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "lorvante/winkler_test_beams.h"

namespace lorvante {
namespace {

// |actual - expected| within half a unit of the fourth significant digit.
void expect_four_digits(float actual, float expected, const char* what) {
  // For 25.50 the exponent is 1 - 3, so the unit is 0.01 and the tolerance 0.005; for 0.3162 they
  // are 0.0001 and 0.00005. An expected 0 has no leading digit and would leave no tolerance, so
  // zeros are checked with EXPECT_NEAR instead.
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 3);
  EXPECT_NEAR(actual, expected, 0.5 * unit) << what;
}

SoilBeamSolution solved(const SoilBeamData& data) {
  SoilBeamSolution solution;
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void. After a failure the test goes on with whatever the solution holds.
  EXPECT_EQ(solve_soil_beam(data, solution), "");
  return solution;
}

// Largest |value| of a table, the scale against which "zero up to rounding"
// is judged.
float peak_of(const ResultTable& table, int n) {
  // The unsampled points of a cantilever are 0 and cannot raise the peak.
  float peak = 0;
  for (int i = 0; i <= n; ++i)
    for (float v : table[i]) peak = std::max(peak, std::fabs(v));
  return peak;
}

TEST(WinklerSolver, WorkedExampleToFourDigits) {
  const SoilBeamSolution s = solved(example_beam());
  expect_four_digits(s.lambda, 0.3162f, "lambda");
  expect_four_digits(s.characteristic_length, 9.935f, "characteristic length");
  expect_four_digits(s.left_end_force, 25.50f, "Pl");
  expect_four_digits(s.left_end_moment, -8.825f, "Ml");
  expect_four_digits(s.right_end_force, 34.04f, "Pr");
  expect_four_digits(s.right_end_moment, 20.20f, "Mr");
  expect_four_digits(s.moment[0][2], 15.75f, "moment at the end of the left cantilever");
  expect_four_digits(s.shear[0][2], 31.13f, "shear at the end of the left cantilever");
  // Same abscissa as the line before but on the other side of column 1: 31.13 falls to -68.87, a
  // drop of 100.
  expect_four_digits(s.shear[1][0], -68.87f, "shear at the start of the span");
  expect_four_digits(s.moment[1][5], 25.68f, "moment at the end of the span");
  // Again one abscissa seen from two segments: the moment steps from 25.68 to 20.68 across column
  // 2, a couple of -5.
  expect_four_digits(s.moment[2][0], 20.68f, "moment at the start of the right cantilever");
  expect_four_digits(s.settlement[0][0], 0.005634f, "settlement at the left end");
  expect_four_digits(s.settlement[2][2], 0.007075f, "settlement at the right end");
  // These ends are free, so what remains is the rounding left when the column effects and the end
  // loads cancel.
  EXPECT_NEAR(s.moment[2][2], 0, 1e-4);
  EXPECT_NEAR(s.shear[2][2], 0, 1e-4);

  EXPECT_FLOAT_EQ(s.total_length, 7);
  // Only the first four entries are compared, because the array is sized for the largest beam.
  EXPECT_EQ((std::vector<float>(s.column_abscissa.begin(), s.column_abscissa.begin() + 4)),
            (std::vector<float>{0, 1, 6, 7}));
  EXPECT_EQ(s.points_in_segment[0], 2);
  EXPECT_EQ(s.points_in_segment[1], 5);
  EXPECT_EQ(s.points_in_segment[2], 2);
  // The 5 m span has five divisions, so point 3 is 3 m in; the 1 m cantilever has two, so its
  // point 1 is at 0.5 m.
  EXPECT_FLOAT_EQ(s.local_abscissa[1][3], 3);
  EXPECT_FLOAT_EQ(s.local_abscissa[2][1], 0.5f);
  // Pressure is settlement times the soil constant, without the width: 0.005634 * 5000 is about
  // 28.2 at the left end.
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= s.points_in_segment[i]; ++j)
      EXPECT_FLOAT_EQ(s.soil_pressure[i][j], s.settlement[i][j] * 5000) << i << ',' << j;
  // Cantilever points beyond the third are not sampled.
  EXPECT_EQ(s.moment[0][3], 0);
  // The solver clears the solution first and writes only points 0 to 2 here, so an exact 0 is
  // expected.
  EXPECT_EQ(s.settlement[2][5], 0);
}

// Calls compute_geometry alone, with no loads set. lambda is (5000 / (4 * 3000000 * 0.01))^0.25 =
// 0.4518, and the lengths 2 and 3 enter only the total.
TEST(WinklerSolver, LambdaDependsOnlyOnTheSection) {
  SoilBeamData data;
  data.column_count = 1;
  data.base_width = 1;
  data.inertia = 0.01f;
  data.modulus_internal = 3000000;
  data.subgrade_internal = 5000;
  data.segment_length = {2, 3};
  SoilBeamSolution s;
  compute_geometry(data, s);
  expect_four_digits(s.lambda, 0.4518f, "lambda");
  expect_four_digits(s.characteristic_length, 6.953f, "characteristic length");
  EXPECT_FLOAT_EQ(s.total_length, 5);
}

TEST(WinklerSolver, DecayFunctionsAtTheOrigin) {
  const DecayFunctions d = decay_functions(0.3f, 0);
  // Exact comparison is possible because the exponential, sine and cosine of 0 are exact.
  EXPECT_EQ(d.A, 1);
  EXPECT_EQ(d.B, 0);
  EXPECT_EQ(d.C, 1);
  EXPECT_EQ(d.D, 1);
  // At the end itself the end loads give back themselves.
  const LoadEffect left = end_load_effect(0.3f, 1.5f, 5000, 0, +1, 7, 3);
  // B is 0 here, so force and moment do not mix: the moment is +1 * 3 and the shear -1 * 7.
  EXPECT_FLOAT_EQ(left.moment, 3);
  EXPECT_FLOAT_EQ(left.shear, -7);
  // The sign -1 of the right end turns both results round. The end-load equations rest on these
  // two pairs of signs.
  const LoadEffect right = end_load_effect(0.3f, 1.5f, 5000, 0, -1, 7, 3);
  EXPECT_FLOAT_EQ(right.moment, -3);
  EXPECT_FLOAT_EQ(right.shear, 7);
}

TEST(WinklerSolver, UniformLoadOnlySettlesTheBeamUniformly) {
  SoilBeamData data = example_beam();
  // Without column loads both right-hand sides of the end-load system are 0, so the end loads come
  // out as exact zeros and need no tolerance.
  data.column_force = {};
  data.column_couple = {};
  const SoilBeamSolution s = solved(data);
  EXPECT_EQ(s.left_end_force, 0);
  EXPECT_EQ(s.left_end_moment, 0);
  EXPECT_EQ(s.right_end_force, 0);
  EXPECT_EQ(s.right_end_moment, 0);
  for (int i = 0; i <= 2; ++i) {
    for (int j = 0; j <= s.points_in_segment[i]; ++j) {
      // 10 / (1.5 * 5000) = 0.001333 m everywhere; multiplied by 5000 it gives the pressure 10 /
      // 1.5 = 6.667, which no longer depends on the soil.
      EXPECT_FLOAT_EQ(s.settlement[i][j], 10.0f / (1.5f * 5000)) << i << ',' << j;
      EXPECT_FLOAT_EQ(s.soil_pressure[i][j], 10.0f / 1.5f) << i << ',' << j;
      EXPECT_EQ(s.moment[i][j], 0);
      EXPECT_EQ(s.shear[i][j], 0);
      EXPECT_EQ(s.rotation[i][j], 0);
    }
  }
}

// The end loads free both ends, and each column shows up twice: the shear
// jumps by its force and the moment by its couple.
TEST(WinklerSolver, FreeEndsAndJumpsAtTheColumns) {
  // The three beams cover one column, where both segments are cantilevers, the example with a
  // single span, and the largest count allowed.
  for (const SoilBeamData& data : {example_beam(), fifteen_column_beam(), single_column_beam()}) {
    const int n = column_count_of(data);
    const SoilBeamSolution s = solved(data);
    // The scales make the tolerances relative, since the rounding left at a free end grows with
    // the moments and shears that cancel there.
    const float moment_scale = peak_of(s.moment, n);
    const float shear_scale = peak_of(s.shear, n);
    EXPECT_NEAR(s.moment[0][0], 0, 1e-5 * moment_scale) << n;
    EXPECT_NEAR(s.shear[0][0], 0, 1e-5 * shear_scale) << n;
    EXPECT_NEAR(s.moment[n][2], 0, 1e-5 * moment_scale) << n;
    EXPECT_NEAR(s.shear[n][2], 0, 1e-5 * shear_scale) << n;
    for (int c = 1; c <= n; ++c) {
      // Index of the last point of the segment left of the column: 2 after the left cantilever, 5
      // after a span. It shares its abscissa with point 0 of the next segment.
      const int before = s.points_in_segment[c - 1];
      // The differences are taken in opposite order: shear is before minus after, because a
      // downward force lowers it, while moment is after minus before.
      EXPECT_NEAR(s.shear[c - 1][before] - s.shear[c][0], data.column_force[c], 1e-5 * shear_scale)
          << "column " << c << " of " << n;
      EXPECT_NEAR(s.moment[c][0] - s.moment[c - 1][before], data.column_couple[c], 1e-5 * moment_scale)
          << "column " << c << " of " << n;
      // Settlement and rotation are continuous. At distance 0 the terms that carry the side sign
      // are multiplied by B = 0, so both segments give identical floats and equality can be exact.
      EXPECT_EQ(s.settlement[c][0], s.settlement[c - 1][before]);
      EXPECT_EQ(s.rotation[c][0], s.rotation[c - 1][before]);
    }
  }
}

TEST(WinklerSolver, SymmetricBeamGivesMirroredResults) {
  SoilBeamData data;
  data.column_count = 3;
  data.base_width = 1.2f;
  data.inertia = 0.04f;
  data.modulus_internal = 3000000;
  data.subgrade_internal = 4000;
  data.uniform_load = 5;
  data.segment_length = {1.25f, 4, 4, 1.25f};
  // Columns count from 1, so entry 0 is a placeholder that the solver does not read.
  data.column_force = {0, 80, 120, 80};
  const SoilBeamSolution s = solved(data);
  const float moment_scale = peak_of(s.moment, 3);
  const float shear_scale = peak_of(s.shear, 3);
  const float settlement_scale = peak_of(s.settlement, 3);
  const float rotation_scale = peak_of(s.rotation, 3);
  EXPECT_NEAR(s.left_end_force, s.right_end_force, 1e-5 * std::fabs(s.right_end_force));
  // The end moments are opposite because the left one enters the bending moment with + and the
  // right one with -. Equal bending at the two ends therefore needs opposite values.
  EXPECT_NEAR(s.left_end_moment, -s.right_end_moment, 1e-5 * std::fabs(s.right_end_moment));
  for (int i = 0; i <= 3; ++i) {
    const int points = s.points_in_segment[i];
    for (int j = 0; j <= points; ++j) {
      // Segment i mirrors 3 - i, which has the same number of divisions, and the points run
      // backwards. Segment 1 point 0, just right of column 1, pairs with segment 2 point 5, just
      // left of column 3.
      const int mi = 3 - i;
      const int mj = points - j;
      EXPECT_NEAR(s.settlement[i][j], s.settlement[mi][mj], 1e-5 * settlement_scale) << i << ',' << j;
      EXPECT_NEAR(s.moment[i][j], s.moment[mi][mj], 1e-5 * moment_scale) << i << ',' << j;
      // Shear and rotation change sign in the mirror, whereas settlement and moment keep it.
      EXPECT_NEAR(s.shear[i][j], -s.shear[mi][mj], 1e-5 * shear_scale) << i << ',' << j;
      EXPECT_NEAR(s.rotation[i][j], -s.rotation[mi][mj], 1e-5 * rotation_scale) << i << ',' << j;
    }
  }
}

TEST(WinklerSolver, SingleColumnHasTwoCantileversOnly) {
  const SoilBeamData data = single_column_beam();
  const SoilBeamSolution s = solved(data);
  // With one column, segment 1 is the last as well as the one after the first column, so it must
  // get 2 divisions and not the 5 of a span.
  EXPECT_EQ(s.points_in_segment[0], 2);
  EXPECT_EQ(s.points_in_segment[1], 2);
  EXPECT_FLOAT_EQ(s.local_abscissa[0][2], data.segment_length[0]);
  EXPECT_FLOAT_EQ(s.local_abscissa[1][2], data.segment_length[1]);
  EXPECT_FLOAT_EQ(s.column_abscissa[1], data.segment_length[0]);
  EXPECT_FLOAT_EQ(s.total_length, data.segment_length[0] + data.segment_length[1]);
  // Nothing sampled past the right cantilever.
  EXPECT_EQ(s.moment[2][0], 0);
  EXPECT_EQ(s.settlement[2][1], 0);
}

TEST(WinklerSolver, CantileverOfLengthZeroRepeatsOnePoint) {
  SoilBeamData data = example_beam();
  data.segment_length[0] = 0;
  const SoilBeamSolution s = solved(data);
  // With length 0 all three points fall on abscissa 0 and are computed from the same inputs, so
  // exact equality is expected.
  for (int j = 0; j <= 2; ++j) {
    EXPECT_EQ(s.local_abscissa[0][j], 0);
    EXPECT_EQ(s.moment[0][j], s.moment[0][0]);
    EXPECT_EQ(s.shear[0][j], s.shear[0][0]);
    EXPECT_EQ(s.settlement[0][j], s.settlement[0][0]);
    EXPECT_EQ(s.rotation[0][j], s.rotation[0][0]);
  }
  // The column stands at the free end: the values just left of it are those
  // of the free end, 0 for moment and shear.
  EXPECT_NEAR(s.shear[0][0], 0, 1e-3);
  EXPECT_NEAR(s.moment[0][0], 0, 1e-3);
  // Segment 1 starts on the other side of the same column, so the shear goes from 0 straight to
  // minus the column force of 100.
  EXPECT_NEAR(s.shear[1][0], -100, 1e-3);
}

TEST(WinklerSolver, DegenerateDataIsRefusedWithAMessage) {
  // One way to spoil a good beam and the message it must produce. The lambdas capture nothing, so
  // they convert to plain function pointers.
  struct Case {
    const char* what;
    void (*spoil)(SoilBeamData&);
    const char* message;
  };
  // Each case breaks one thing, so that the message identifies the check that caught it. The spans
  // 1, -5, 7 still add up to 3, which the total length check alone would accept. The beam of 1e-20
  // m passes the input checks and is refused only when its results turn out not to be finite.
  const std::vector<Case> cases = {
      {"no width", [](SoilBeamData& d) { d.base_width = 0; },
       "Dati non validi: la larghezza della trave deve essere maggiore di zero"},
      {"negative width", [](SoilBeamData& d) { d.base_width = -1.5f; },
       "Dati non validi: la larghezza della trave deve essere maggiore di zero"},
      {"width not a number", [](SoilBeamData& d) { d.base_width = std::numeric_limits<float>::quiet_NaN(); },
       "Dati non validi: la larghezza della trave deve essere maggiore di zero"},
      {"no inertia", [](SoilBeamData& d) { d.inertia = 0; },
       "Dati non validi: l'inerzia della trave deve essere maggiore di zero"},
      {"no modulus", [](SoilBeamData& d) { d.modulus_internal = 0; },
       "Dati non validi: il modulo elastico deve essere maggiore di zero"},
      {"no soil", [](SoilBeamData& d) { d.subgrade_internal = 0; },
       "Dati non validi: la costante del terreno deve essere maggiore di zero"},
      {"no columns", [](SoilBeamData& d) { d.column_count = 0; },
       "Dati non validi: il numero di pilastri deve essere un intero da 1 a 15"},
      {"too many columns", [](SoilBeamData& d) { d.column_count = 16; },
       "Dati non validi: il numero di pilastri deve essere un intero da 1 a 15"},
      {"fractional count", [](SoilBeamData& d) { d.column_count = 1.5f; },
       "Dati non validi: il numero di pilastri deve essere un intero da 1 a 15"},
      {"negative span", [](SoilBeamData& d) { d.segment_length = {1, -5, 7}; },
       "Dati non validi: le lunghezze degli sbalzi e delle campate non possono essere negative"},
      {"negative cantilever", [](SoilBeamData& d) { d.segment_length[2] = -0.5f; },
       "Dati non validi: le lunghezze degli sbalzi e delle campate non possono essere negative"},
      {"length 0", [](SoilBeamData& d) { d.segment_length = {}; },
       "Dati non validi: la lunghezza totale della trave deve essere maggiore di zero"},
      {"beam of 1e-20 m", [](SoilBeamData& d) { d.segment_length = {1e-20f, 1e-20f, 1e-20f}; },
       "Trave non risolubile: dati fuori scala, i risultati non sono rappresentabili"},
      {"infinite lambda", [](SoilBeamData& d) {
         // Both values are above zero and pass the input checks, but their product underflows to 0
         // in float, and dividing by it makes lambda infinite.
         d.modulus_internal = 1e-30f;
         d.inertia = 1e-30f;
       },
       "Trave non risolubile: dati fuori scala, i risultati non sono rappresentabili"},
  };
  for (const Case& c : cases) {
    // A fresh copy each time, so that one case does not inherit the fault of another.
    SoilBeamData data = example_beam();
    c.spoil(data);
    SoilBeamSolution solution;
    EXPECT_EQ(solve_soil_beam(data, solution), c.message) << c.what;
  }
}

// Single-precision replica of the end-load system, to show what carrying it
// in double buys on a short beam.
EndLoads end_loads_in_single_precision(const SoilBeamData& data, const SoilBeamSolution& g) {
  // Follows solve_end_loads_precisely step by step with the same signs, so that a difference
  // between the two comes from precision alone.
  const int n = column_count_of(data);
  const float l = g.lambda, b = data.base_width, k = data.subgrade_internal, L = g.total_length;
  float VL = 0, ML = 0, VR = 0, MR = 0;
  for (int i = 1; i <= n; ++i) {
    const LoadEffect left = point_load_effect(l, b, k, g.column_abscissa[i], -1, data.column_force[i],
                                              data.column_couple[i]);
    VL += left.shear;
    ML += left.moment;
    const LoadEffect right = point_load_effect(l, b, k, L - g.column_abscissa[i], +1, data.column_force[i],
                                               data.column_couple[i]);
    VR += right.shear;
    MR += right.moment;
  }
  const DecayFunctions d = decay_functions(l, L);
  // With d.C and d.A close to 1 these subtractions cancel nearly all their digits, and the
  // division by det then magnifies the rounding that is left.
  const float e11 = 1 - d.C * d.C - 2 * d.B * d.B, e12 = -4 * l * d.B * d.B;
  const float r1 = d.C * VL - 2 * l * d.B * ML - VR;
  const float e21 = -2 * d.B * d.B / l, e22 = 1 - d.A * d.A - 2 * d.B * d.B;
  const float r2 = MR - d.B * VL / l - d.A * ML;
  const float det = e11 * e22 - e21 * e12;
  const float Pr = (r1 * e22 - r2 * e12) / det, Mr = (e11 * r2 - e21 * r1) / det;
  return {Pr * d.C - 2 * l * d.B * Mr + VL, Pr * d.B / l + Mr * d.A - ML, Pr, Mr};
}

// A 0.5 m pad under one central column, lambda * L about 0.05: the end
// moments must be opposite by symmetry. In single precision the nearly
// singular system loses them entirely; the sampled results barely notice,
// since the error lies along a self-balancing pair of end loads.
TEST(WinklerSolver, ShortBeamKeepsItsEndLoadsInDoublePrecision) {
  SoilBeamData data;
  data.column_count = 1;
  data.base_width = 1;
  data.inertia = 1;
  data.modulus_internal = 3000000;
  data.subgrade_internal = 1000;
  data.segment_length = {0.25f, 0.25f};
  data.column_force = {0, 100};
  const SoilBeamSolution s = solved(data);
  // lambda is (1000 / 12000000)^0.25 = 0.0955 and the length 0.5, so the product is about 0.048.
  // This is below the solver's limit of 0.3, so the samples are summed in double too.
  ASSERT_LT(s.lambda * s.total_length, 0.05f);

  EXPECT_NEAR(s.left_end_force, s.right_end_force, 1e-6 * s.right_end_force);
  EXPECT_NEAR(s.left_end_moment, -s.right_end_moment, 1e-3 * std::fabs(s.right_end_moment));
  const EndLoads single = end_loads_in_single_precision(data, s);
  // By symmetry the two moments should add up to about 0. Their sum in float is required to exceed
  // ten times the true moment, which shows that not even the leading digit survives.
  EXPECT_GT(std::fabs(single.left_moment + single.right_moment), 10 * std::fabs(s.right_end_moment));

  // A rigid pad: uniform settlement P / (k b L), moment P L / 8 under the
  // column, shear P / 2 either side of it.
  EXPECT_NEAR(s.settlement[0][0], 0.2f, 1e-5);
  // 100 / (1000 * 1 * 0.5) = 0.2 m at both ends, since so short a pad hardly bends.
  EXPECT_NEAR(s.settlement[1][2], 0.2f, 1e-5);
  // 100 * 0.5 / 8 = 6.25, and the shear goes from +50 to -50 across the column, half the load on
  // each side.
  EXPECT_NEAR(s.moment[0][2], 6.25f, 1e-3);
  EXPECT_NEAR(s.shear[0][2], 50, 1e-3);
  EXPECT_NEAR(s.shear[1][0], -50, 1e-3);
}

TEST(WinklerSolver, LargerOfPrefersTheSecondOnATie) {
  EXPECT_EQ(larger_of(2, 1), 2);
  EXPECT_EQ(larger_of(1, 2), 2);
  // The two zeros compare equal, so EXPECT_EQ could not tell them apart; only the sign bit shows
  // that the second argument came back.
  EXPECT_TRUE(std::signbit(larger_of(0.0f, -0.0f)));
}

}  // namespace
}  // namespace lorvante
