// A beam on very soft soil (lambda times its length about 0.05) checked
// against a solution found another way: the beam's differential equation
// carried across the segments by its transfer matrix in long double, the
// two free ends solved for directly, with no infinite-beam superposition
// and no end loads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/headless.h"
#include "lorvante/beam_file.h"
#include "lorvante/winkler_solver.h"
#include "tests/test_support.h"

namespace lorvante {
namespace {

using Real = long double;
using State = std::array<Real, 4>;  // settlement less q/kb, rotation, moment, shear
using Matrix = std::array<State, 4>;

// w' = rotation, rotation' = -M / EI, M' = V, V' = kb (w - q / kb): the
// signs of the solver's results (downward, clockwise, lower fibres
// stretched, downward on a face looking right).
Matrix transfer(Real EI, Real kb, Real h) {
  Matrix a{};
  a[0][1] = h;
  a[1][2] = -h / EI;
  a[2][3] = h;
  a[3][0] = kb * h;
  Matrix sum{}, term{};
  for (int i = 0; i < 4; ++i) sum[i][i] = term[i][i] = 1;
  for (int n = 1; n < 60; ++n) {
    Matrix next{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) next[i][j] += term[i][k] * a[k][j] / n;
    term = next;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) sum[i][j] += term[i][j];
  }
  return sum;
}

State times(const Matrix& m, const State& y) {
  State r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i] += m[i][j] * y[j];
  return r;
}

struct Beam {
  const SoilBeamData& data;
  Real EI, kb;
  std::array<Real, MAX_COLUMNS + 2> X{};

  explicit Beam(const SoilBeamData& d)
      : data(d), EI(Real(d.modulus_internal) * d.inertia), kb(Real(d.subgrade_internal) * d.base_width) {
    for (int i = 1; i <= column_count_of(d) + 1; ++i) X[i] = X[i - 1] + d.segment_length[i - 1];
  }

  // The state at xg in segment i, just right of columns 1..i and left of
  // the others, from (w0, rotation0) at the left end, with or without the
  // column loads.
  State at(int i, Real xg, Real w0, Real rotation0, bool loads) const {
    State y{w0, rotation0, 0, 0};
    Real x = 0;
    for (int c = 1; c <= i; ++c) {
      y = times(transfer(EI, kb, X[c] - x), y);
      x = X[c];
      if (loads) {
        y[2] += data.column_couple[c];
        y[3] -= data.column_force[c];
      }
    }
    return times(transfer(EI, kb, xg - x), y);
  }
};

// The left-end settlement and rotation that leave the right end free too.
std::array<Real, 2> free_ends(const Beam& beam) {
  const int n = column_count_of(beam.data);
  const Real L = beam.X[n + 1];
  const State loads = beam.at(n, L, 0, 0, true);
  const State w = beam.at(n, L, 1, 0, false);
  const State r = beam.at(n, L, 0, 1, false);
  const Real det = w[2] * r[3] - r[2] * w[3];
  return {(-loads[2] * r[3] + r[2] * loads[3]) / det, (-w[2] * loads[3] + loads[2] * w[3]) / det};
}

SoilBeamData soft_soil_beam() {
  const std::string path = travi::test::fixture_path("lorvante", "soft_soil.dat").string();
  travi::HeadlessPlatform platform;
  platform.disk.store(path, travi::test::read_file(path));
  travi::Console con(platform);
  travi::open_channel(con, 1, path, travi::Direction::input);
  SoilBeamData data = read_beam_data(con, 1, 1);
  travi::close_channel(con, 1);
  return data;
}

TEST(WinklerSoftSoil, SampledResultsAgreeWithTheTransferMatrixSolution) {
  const SoilBeamData data = soft_soil_beam();
  SoilBeamSolution s;
  ASSERT_EQ(solve_soil_beam(data, s), "");
  ASSERT_NEAR(s.lambda * s.total_length, 0.05, 0.005);

  const Beam beam(data);
  const auto [w0, rotation0] = free_ends(beam);
  const int n = column_count_of(data);
  const Real uniform_settlement = Real(data.uniform_load) / beam.kb;
  // Each result to 1e-5 of its largest size along the beam.
  State peak{};
  std::array<std::array<State, POINTS_PER_SEGMENT>, MAX_COLUMNS + 1> exact{};
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= s.points_in_segment[i]; ++j) {
      const Real xg = beam.X[i] + Real(data.segment_length[i]) * j / s.points_in_segment[i];
      exact[i][j] = beam.at(i, xg, w0, rotation0, true);
      exact[i][j][0] += uniform_settlement;
      for (int q = 0; q < 4; ++q) peak[q] = std::max(peak[q], std::fabs(exact[i][j][q]));
    }
  }
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= s.points_in_segment[i]; ++j) {
      SCOPED_TRACE(testing::Message() << "segment " << i << " point " << j);
      const State& e = exact[i][j];
      EXPECT_NEAR(s.settlement[i][j], static_cast<double>(e[0]), static_cast<double>(1e-5 * peak[0]));
      EXPECT_NEAR(s.rotation[i][j], static_cast<double>(e[1]), static_cast<double>(1e-5 * peak[1]));
      EXPECT_NEAR(s.moment[i][j], static_cast<double>(e[2]), static_cast<double>(1e-5 * peak[2]));
      EXPECT_NEAR(s.shear[i][j], static_cast<double>(e[3]), static_cast<double>(1e-5 * peak[3]));
      EXPECT_NEAR(s.soil_pressure[i][j], static_cast<double>(e[0] * data.subgrade_internal), static_cast<double>(1e-5 * peak[0] * data.subgrade_internal));
    }
  }
  // The free ends, and the beam's own check of the closed form.
  EXPECT_NEAR(s.moment[0][0], 0, static_cast<double>(1e-5 * peak[2]));
  EXPECT_NEAR(s.shear[n][2], 0, static_cast<double>(1e-5 * peak[3]));
}

}  // namespace
}  // namespace lorvante
