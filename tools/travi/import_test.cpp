// Every example data file and every report fixture beam of the two
// programs, imported, gives the programs' own moments, shears, settlements
// and rotations to their float precision.
#include "tools/travi/import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/batch.h"
#include "console/platform/settings.h"
#include "console/run_error.h"
#include "engine/engine.h"
#include "lorvante/beam_file.h"
#include "lorvante/winkler_solver.h"
#include "lorvante/winkler_test_beams.h"
#include "mirdasco/beam_file.h"
#include "mirdasco/report_test_beams.h"
#include "mirdasco/solver.h"

namespace travi {
namespace {

// Anchors the path at the source tree, so the tests do not depend on the directory they run in.
std::string source(const std::string& path) { return std::string(TRAVI_SOURCE_DIR) + "/" + path; }

// Agreement to float precision: within FLOAT_PRECISION (some 40 float
// steps) of the largest magnitude the quantity takes over the beam, as the
// programs' formulas subtract terms of that size.
constexpr double FLOAT_PRECISION = 5e-6;

// Collects pairs of one quantity over the whole beam and judges them together. The tolerance
// scales with the largest program value, so a value near zero is not held to a precision its own
// size would demand: with a peak of 200, each pair may differ by 0.001. Comparing has to wait
// until the last add, since a later value can still raise the peak.
class Quantity {
 public:
  explicit Quantity(std::string name) : name_(std::move(name)) {}
  void add(double program, double engine) {
    pairs_.push_back({program, engine});
    peak_ = std::max(peak_, std::abs(program));
  }
  void expect_agreement() const {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
      // The tiny constant keeps the tolerance above zero when all the program's values are zero,
      // in which case the engine's must be practically zero too.
      EXPECT_NEAR(pairs_[i].engine, pairs_[i].program, FLOAT_PRECISION * peak_ + 1e-30) << name_ << " #" << i;
    }
  }

 private:
  struct Pair {
    double program, engine;
  };
  std::string name_;
  std::vector<Pair> pairs_;
  double peak_ = 0;
};

// LORVANTE samples each cantilever at halves and each span at fifths; the
// engine's points at tenths hold them all, one-sided at the columns as the
// program's table is.
constexpr int TENTHS = 10;

// Solves the same beam with the program and the engine and compares them point by point. The model
// is taken by value because its points_per_span is changed here. A failed ASSERT leaves only this
// function, so the caller's loop goes on to its next beam.
void expect_soil_beam_agrees(const lorvante::SoilBeamData& data, engine::Model model) {
  lorvante::SoilBeamSolution program;
  ASSERT_EQ(lorvante::solve_soil_beam(data, program), "");
  model.points_per_span = TENTHS;
  const engine::Results results = engine::solve(model);
  Quantity moment("moment"), shear("shear"), settlement("settlement"), rotation("rotation");
  const int n = lorvante::column_count_of(data);
  std::size_t span = 0;
  for (int segment = 0; segment <= n; ++segment) {
    if (data.segment_length[segment] == 0) continue;  // joined to a node by the import
    ASSERT_LT(span, results.spans.size());
    const int divisions = program.points_in_segment[segment];
    for (int j = 0; j <= divisions; ++j) {
      // Maps the program's point j to the engine's tenths: 2 divisions give points 0, 5 and 10,
      // and 5 divisions give 0, 2, 4, 6, 8 and 10. The division is exact only while TENTHS is a
      // multiple of divisions.
      const engine::Section& point = results.spans[span].points[j * TENTHS / divisions];
      moment.add(program.moment[segment][j], point.M);
      shear.add(program.shear[segment][j], point.V);
      settlement.add(program.settlement[segment][j], point.w);
      rotation.add(program.rotation[segment][j], point.theta);
    }
    ++span;
  }
  // The loop would not notice extra engine spans at the end, so the count is checked as well.
  EXPECT_EQ(span, results.spans.size());
  for (const Quantity* q : {&moment, &shear, &settlement, &rotation}) q->expect_agreement();
}

TEST(ImportLorvante, ReportFixtureBeamsAgreeWithTheProgram) {
  const struct {
    const char* name;
    lorvante::SoilBeamData data;
  } beams[] = {{"report_example_technical", lorvante::example_beam(1)},
               {"report_example_international", lorvante::example_beam(2)},
               {"report_single_column", lorvante::single_column_beam(1)},
               {"report_fifteen_columns", lorvante::fifteen_column_beam(2)}};
  for (const auto& beam : beams) {
    SCOPED_TRACE(beam.name);
    expect_soil_beam_agrees(beam.data, model_of(beam.data, beam.name));
  }
}

// Takes the same steps as import_lorvante but keeps the program's data, which the import does not
// hand out and the comparison needs.
lorvante::SoilBeamData read_soil_beam(const std::string& path, int unit_system) {
  BatchPlatform platform(Settings{}, stdout, false);
  Console con(platform);
  open_channel(con, 1, path, Direction::input);
  const lorvante::SoilBeamData data = lorvante::read_beam_data(con, 1, unit_system);
  close_channel(con, 1);
  return data;
}

TEST(ImportLorvante, DataFilesAgreeWithTheProgram) {
  const struct {
    const char* file;
    int unit_system;
  } files[] = {{"examples/esempio.dat", 1}, {"examples/fondaz6.dat", 2}, {"lorvante/testdata/example_beam.dat", 2}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    // The file is read twice, once through the import and once as raw data, so the reading path of
    // import_lorvante is tested along with the conversion.
    const engine::Model model = import_lorvante(source(f.file), f.unit_system);
    expect_soil_beam_agrees(read_soil_beam(source(f.file), f.unit_system), model);
  }
}

// A free beam on soil, each column a load on its node: the worked example
// in technical units.
TEST(ImportLorvante, ModelOfTheWorkedExample) {
  const engine::Model m = import_lorvante(source("examples/esempio.dat"), 1);
  EXPECT_EQ(m.title, "LORVANTE esempio.dat (t, m)");
  ASSERT_EQ(m.spans.size(), 3u);
  EXPECT_EQ(m.spans[1].length, 5);
  // 300000 times 10 is 3000000 t/m2, and times 0.0625 gives 187500. Near-exact equality in double
  // holds because as_typed removes the float residue before the product is formed.
  EXPECT_DOUBLE_EQ(m.spans[0].EI, 300000.0 * 10 * 0.0625);  // kg/cm2 to t/m2, times I
  EXPECT_DOUBLE_EQ(m.spans[0].foundation, 5.0 * 1000 * 1.5);  // kg/cm3 to t/m3, times the width
  for (const engine::Support& s : m.supports) EXPECT_FALSE(s.fix_deflection || s.fix_rotation || s.spring);
  using T = engine::LoadType;
  // The order is part of what is checked: model_of adds the uniform loads span by span, then for
  // each column its force before its couple. A zero load gets no entry, which is why column 1 has
  // no couple here.
  const std::vector<std::pair<T, int>> kinds = {{T::udl, 0}, {T::udl, 1}, {T::udl, 2}, {T::node_point, 1},
                                                {T::node_point, 2}, {T::node_couple, 2}};
  // Must be an ASSERT, since the loop and the check after it index the loads.
  ASSERT_EQ(m.loads.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(m.loads[i].type, kinds[i].first);
    EXPECT_EQ(m.loads[i].index, kinds[i].second);
  }
  EXPECT_EQ(m.loads[5].value, -5);
}

// A cantilever of length 0 puts its column on the beam's end.
TEST(ImportLorvante, ASegmentOfLengthZeroJoinsItsNodes) {
  lorvante::SoilBeamData data = lorvante::example_beam(1);
  data.segment_length[0] = 0;
  const engine::Model m = model_of(data, "");
  ASSERT_EQ(m.spans.size(), 2u);
  EXPECT_EQ(m.supports.size(), 3u);
  // Two spans are left and so two uniform loads come first, which makes entry 2 the force of
  // column 1. It now stands on node 0, where the full example has it on node 1.
  EXPECT_EQ(m.loads[2].type, engine::LoadType::node_point);
  EXPECT_EQ(m.loads[2].index, 0);
  expect_soil_beam_agrees(data, m);
}

// Compares end values only, moments and shears at both ends of each span and rotations at the
// nodes, so the model's points_per_span is left as it is. The program's arrays start at 1 and the
// engine's at 0, hence the i - 1 and j - 1.
void expect_continuous_beam_agrees(const mirdasco::BeamData& beam, const engine::Model& model) {
  mirdasco::BeamResults program;
  mirdasco::solve_beam(beam, program);
  const engine::Results results = engine::solve(model);
  const int n = mirdasco::span_count_of(beam);
  ASSERT_EQ(results.spans.size(), static_cast<std::size_t>(n));
  Quantity moment("moment"), shear("shear"), rotation("rotation"), settlement("settlement");
  for (int i = 1; i <= n; ++i) {
    const engine::SpanResult& span = results.spans[i - 1];
    moment.add(program.moment_left[i], span.M_left);
    moment.add(program.moment_right[i], span.M_right);
    shear.add(program.shear_left[i], span.V_left);
    shear.add(program.shear_right[i], span.V_right);
  }
  for (int j = 1; j <= n + 1; ++j) {
    rotation.add(program.node_rotation[j], results.node_theta[j - 1]);
    settlement.add(0, results.node_w[j - 1]);  // every support a pin
  }
  for (const Quantity* q : {&moment, &shear, &rotation}) q->expect_agreement();
  // Exact zero, with no tolerance: the import fixes the deflection at every node.
  for (double w : results.node_w) EXPECT_EQ(w, 0);
}

TEST(ImportMirdasco, ReportFixtureBeamsAgreeWithTheProgram) {
  const struct {
    const char* name;
    mirdasco::BeamData beam;
  } beams[] = {{"report_two_spans_technical", mirdasco::two_spans(1)},
               {"report_two_spans_international", mirdasco::two_spans(2)},
               {"report_one_span", mirdasco::one_span()},
               {"report_sixteen_spans_printer", mirdasco::sixteen_spans()}};
  for (const auto& b : beams) {
    SCOPED_TRACE(b.name);
    expect_continuous_beam_agrees(b.beam, model_of(b.beam));
  }
}

TEST(ImportMirdasco, DataFilesAgreeWithTheProgram) {
  const struct {
    const char* file;
    int unit_system;
  } files[] = {{"examples/trave2.dat", 1}, {"examples/solaio.dat", 2}, {"mirdasco/testdata/two_spans.dat", 1}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    BatchPlatform platform(Settings{}, stdout, false);
    Console con(platform);
    mirdasco::BeamData beam;
    // Set before the read, as import_mirdasco does, so that both sides of the comparison treat the
    // file in the same units.
    beam.unit_system = f.unit_system;
    mirdasco::read_beam_file(con, source(f.file), beam);
    expect_continuous_beam_agrees(beam, import_mirdasco(source(f.file), f.unit_system));
  }
}

TEST(ImportMirdasco, ModelOfTheWorkedExample) {
  const engine::Model m = import_mirdasco(source("examples/trave2.dat"), 1);
  ASSERT_EQ(m.spans.size(), 2u);
  EXPECT_EQ(m.spans[0].length, 5);
  // The section is 0.3 by 0.6, so its inertia is 0.0054 and EI is 16200. The relative tolerance of
  // 1e-6 is needed because the program derives the inertia in float, so there is no typed decimal
  // for as_typed to recover.
  EXPECT_NEAR(m.spans[0].EI, 300000.0 * 10 * (0.3 * 0.6 * 0.6 * 0.6 / 12), 1e-6 * m.spans[0].EI);
  for (const engine::Support& s : m.supports) EXPECT_TRUE(s.fix_deflection && !s.fix_rotation);
  ASSERT_EQ(m.loads.size(), 2u);  // the load of span 1, the couple of support 2
  EXPECT_EQ(m.loads[0].type, engine::LoadType::udl);
  EXPECT_EQ(m.loads[0].value, 2.5);
  EXPECT_EQ(m.loads[1].type, engine::LoadType::node_couple);
  // Support 2 of the program is node 1 of the engine, the middle one of three.
  EXPECT_EQ(m.loads[1].index, 1);
  EXPECT_EQ(m.loads[1].value, -1.5);
}

// Covers the two kinds of refusal: a data file that ends early raises a RunError from the import,
// while a beam refused by model_of raises std::invalid_argument, which import_mirdasco would turn
// into a RunError with the path.
TEST(Import, RefusalsNameTheFile) {
  EXPECT_THROW(import_lorvante(source("lorvante/testdata/ends_early.dat"), 1), RunError);
  try {
    mirdasco::BeamData beam = mirdasco::two_spans(1);
    // Index 2 is the second span, as the program counts from 1; the message expected below names
    // the same number.
    beam.span_length[2] = 0;
    model_of(beam);
    // Reached only if model_of does not throw; without it the test would pass silently in that
    // case.
    ADD_FAILURE() << "a span of length 0 imported";
  } catch (const std::invalid_argument& refusal) {
    EXPECT_EQ(std::string(refusal.what()), "Campata 2: luce non ammissibile");
  }
}

}  // namespace
}  // namespace travi
