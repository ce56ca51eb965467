// The equilibrium checks: they hold to 1e-4 of the total load on every beam
// of the report fixtures, give the known reactions, and fail when the
// solution is wrong.
#include <gtest/gtest.h>

#include <cmath>

#include "console/run_error.h"
#include "tools/batch_test_support.h"

namespace travi::batch_testing {
namespace {

void expect_balanced(const std::vector<EquilibriumCheck>& checks, const std::string& beam) {
  ASSERT_EQ(checks.size(), 2u);
  for (const EquilibriumCheck& c : checks) {
    EXPECT_TRUE(c.holds()) << beam << " " << c.name << ": " << c.loads << " against " << c.reactions;
    EXPECT_GT(c.tolerance, 0) << beam;
  }
}

TEST(Equilibrium, SoilReactionBalancesEveryLorvanteFixtureBeam) {
  for (const LorvanteFixture& f : lorvante_fixtures()) {
    Scratch scratch;
    store(scratch, "beam.dat", f.beam);
    Console con(scratch);
    const auto beam = lorvante::read_and_solve(con, "beam.dat", f.unit_system);
    const auto checks = lorvante::soil_equilibrium(beam);
    expect_balanced(checks, f.fixture);
    // The tolerance is 1e-4 of the loads: their sum here, as no load is
    // upward and no couple large.
    const lorvante::SoilBeamData& d = beam.data;
    double total = d.uniform_load * beam.solution.total_length;
    for (int c = 1; c <= lorvante::column_count_of(d); ++c) total += d.column_force[c];
    EXPECT_NEAR(checks[0].loads, total, 1e-3 * total) << f.fixture;
    EXPECT_LE(std::fabs(checks[0].difference()), 1e-4 * total) << f.fixture;
  }
}

TEST(Equilibrium, SupportReactionsBalanceEveryMirdascoFixtureBeam) {
  for (const MirdascoFixture& f : mirdasco_fixtures()) {
    Scratch scratch;
    store(scratch, "beam.dat", f.beam);
    Console con(scratch);
    const auto solved = mirdasco::read_and_solve(con, "beam.dat", f.beam.unit_system);
    expect_balanced(mirdasco::support_equilibrium(solved), f.fixture);
  }
}

// Two 5 m spans under 2 t/m: q L / 2 less the continuity share at the ends,
// 5/4 q L in the middle.
TEST(Equilibrium, TwoEqualSpansGiveTheKnownReactions) {
  Scratch scratch;
  store(scratch, "beam.dat", two_spans(1));
  Console con(scratch);
  const auto reactions = mirdasco::support_reactions(mirdasco::read_and_solve(con, "beam.dat", 1));
  EXPECT_NEAR(reactions[1], 3.75, 1e-4);
  EXPECT_NEAR(reactions[2], 12.5, 1e-4);
  EXPECT_NEAR(reactions[3], 3.75, 1e-4);
}

// Lambda times a segment beyond what the integration steps can follow: the
// beam is refused with a reason, not reported as out of balance (nor
// counted in an overflowing step count).
TEST(Equilibrium, ABeamTooLongToIntegrateIsRefused) {
  struct Case {
    const char* name;
    float segment_length;  // the first span
    float inertia;
    const char* fault;     // segments counted from the left cantilever, 0
  };
  for (const Case& c : {Case{"long segment", 1E+10f, 0.0625f, "segment 1 too long to check the equilibrium"},
                        Case{"thin section", 5, 1E-38f, "segment 0 too long to check the equilibrium"}}) {
    Scratch scratch;
    lorvante::SoilBeamData beam = lorvante::example_beam(2);
    beam.segment_length[1] = c.segment_length;
    beam.inertia = c.inertia;
    store(scratch, "beam.dat", beam);
    Console con(scratch);
    const auto solved = lorvante::read_and_solve(con, "beam.dat", 2);
    try {
      lorvante::soil_equilibrium(solved);
      ADD_FAILURE() << c.name << ": checked";
    } catch (const RunError& error) {
      EXPECT_EQ(error.fault(), c.fault) << c.name;
      EXPECT_EQ(error.file(), "beam.dat");
    }
  }
}

TEST(Equilibrium, WrongSolutionsFailTheCheck) {
  Scratch scratch;
  store(scratch, "soil.dat", lorvante::example_beam(1));
  store(scratch, "spans.dat", two_spans(1));
  Console con(scratch);

  auto soil = lorvante::read_and_solve(con, "soil.dat", 1);
  soil.solution.left_end_force += 0.5f;  // 0.5 t against 290 t of loads
  const auto soil_checks = lorvante::soil_equilibrium(soil);
  EXPECT_FALSE(soil_checks[0].holds());
  EXPECT_FALSE(all_hold(soil_checks));

  auto spans = mirdasco::read_and_solve(con, "spans.dat", 1);
  spans.results.moment_right[1] -= 0.05f;  // moves the reactions, not their sum
  spans.results.shear_right[1] -= 0.01f;
  const auto span_checks = mirdasco::support_equilibrium(spans);
  EXPECT_FALSE(span_checks[0].holds());
  EXPECT_FALSE(all_hold(span_checks));
}

}  // namespace
}  // namespace travi::batch_testing
