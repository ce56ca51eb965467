// The files of examples/ are what the programs' writers store for the
// beams of example_beams.h, and every one of them solves in balance in the
// unit system its README names.
#include <gtest/gtest.h>

#include "tools/batch_test_support.h"
#include "tools/example_beams.h"

namespace travi::batch_testing {
namespace {

std::string example(const std::string& name) {
  return read_file(travi::test::source_path("examples/" + name));
}

TEST(Examples, LorvanteFilesAreTheWritersOwn) {
  struct Case {
    const char* file;
    lorvante::SoilBeamData beam;
    int unit_system;
  };
  for (const Case& c : {Case{"esempio.dat", lorvante::example_beam(1), 1},
                        Case{"fondaz6.dat", examples::six_column_beam(), 2}}) {
    Scratch scratch;
    store(scratch, "beam.dat", c.beam);
    const std::string stored = example(c.file);
    ASSERT_FALSE(stored.empty()) << c.file;
    EXPECT_EQ(scratch.disk.content("beam.dat"), stored) << c.file;
    Console con(scratch);
    EXPECT_TRUE(all_hold(lorvante::soil_equilibrium(lorvante::read_and_solve(con, "beam.dat", c.unit_system))))
        << c.file;
  }
}

TEST(Examples, MirdascoFilesAreTheWritersOwn) {
  struct Case {
    const char* file;
    mirdasco::BeamData beam;
  };
  for (const Case& c : {Case{"trave2.dat", mirdasco::example_beam()}, Case{"solaio.dat", examples::four_span_beam()}}) {
    Scratch scratch;
    store(scratch, "beam.dat", c.beam);
    const std::string stored = example(c.file);
    ASSERT_FALSE(stored.empty()) << c.file;
    EXPECT_EQ(scratch.disk.content("beam.dat"), stored) << c.file;
    Console con(scratch);
    EXPECT_TRUE(
        all_hold(mirdasco::support_equilibrium(mirdasco::read_and_solve(con, "beam.dat", c.beam.unit_system))))
        << c.file;
  }
}

// The two-column example gives the figures worked out by hand for it.
TEST(Examples, TwoColumnExampleGivesItsKnownResults) {
  Scratch scratch;
  store(scratch, "beam.dat", lorvante::example_beam(1));
  Console con(scratch);
  const auto beam = lorvante::read_and_solve(con, "beam.dat", 1);
  EXPECT_NEAR(beam.solution.lambda, 0.3162f, 5e-5);
  EXPECT_NEAR(beam.solution.left_end_force, 25.50f, 5e-3);
  EXPECT_NEAR(beam.solution.right_end_moment, 20.20f, 5e-3);
  EXPECT_NEAR(beam.solution.moment[1][5], 25.68f, 5e-3);
  EXPECT_NEAR(beam.solution.moment[2][0], 20.68f, 5e-3);
}

}  // namespace
}  // namespace travi::batch_testing
