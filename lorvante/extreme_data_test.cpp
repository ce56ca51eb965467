// Beams whose every value a data file can hold, however far from any real
// foundation: each is refused with a message, or solved with a report that
// holds only numbers and diagrams that are drawn and left.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/graphics.h"
#include "console/platform/headless.h"
#include "lorvante/diagrams.h"
#include "lorvante/report.h"
#include "lorvante/winkler_solver.h"
#include "lorvante/winkler_test_beams.h"
#include "tests/test_support.h"

namespace lorvante {
namespace {

// Writes the heading and then the results table through REPORT_CHANNEL to the headless platform's
// own disk, and closes the channel before reading the text back.
std::string report_of(const SoilBeamData& data, const SoilBeamSolution& solution) {
  travi::HeadlessPlatform platform;
  travi::Console con{platform};
  travi::open_channel(con, REPORT_CHANNEL, "report.txt", travi::Direction::output);
  write_report_heading(con, data, solution, 1);
  write_results_table(con, data, solution, 1);
  travi::close_channel(con, REPORT_CHANNEL);
  return platform.disk.content("report.txt");
}

TEST(ExtremeData, RefusedOrReportedInNumbersAndDrawn) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*change)(SoilBeamData&);
  };
  const Case cases[] = {
      {"settlement too large for centimetres",
       [](SoilBeamData& d) {
         // The load over the modulus is 1e5 / 1e-33 = 1e38, still below the float limit near
         // 3.4e38, but a hundred times that is not.
         d.subgrade_internal = 1e-33f;
         d.uniform_load = 1e5f;
       }},
      {"settlement of 1E+36 m", [](SoilBeamData& d) { d.subgrade_internal = 1e-35f; }},
      {"subnormal cantilever, beam of 1E+37 m",
       [](SoilBeamData& d) {
         // 1e-40 is below the smallest normal float, about 1.2e-38, and adding 1e-15 to 1.5e37
         // leaves the sum unchanged.
         d.segment_length = {1e-40f, 1e-15f, 1.5e37f};
         d.column_couple = {0, 3e35f, 0};
       }},
      {"loads of 1E+38", [](SoilBeamData& d) { d.column_force = {0, 3e38f, -3e38f}; }},
      {"load beyond the float range", [](SoilBeamData& d) { d.uniform_load = 3e38f * 10; }},
      {"tiny everything",
       [](SoilBeamData& d) {
         // The product of two such values, 1e-60, underflows to zero in float.
         d.base_width = 1e-30f;
         d.inertia = 1e-30f;
         d.uniform_load = 1e-30f;
       }},
      {"huge section", [](SoilBeamData& d) { d.inertia = 3e38f; d.modulus_internal = 3e38f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case alters a fresh example beam, so no change carries over to the next.
    SoilBeamData data = example_beam();
    c.change(data);
    SoilBeamSolution solution;
    const std::string refusal = solve_soil_beam(data, solution);
    // A refusal is a valid outcome, and leaves no solution to report or draw.
    if (!refusal.empty()) continue;
    const std::string report = report_of(data, solution);
    EXPECT_EQ(report.find("NaN"), std::string::npos) << report;
    EXPECT_EQ(report.find("Inf"), std::string::npos) << report;

    travi::HeadlessPlatform platform;
    travi::Console con{platform};
    // One key for each of the three diagrams, queued first because show_diagrams waits inside.
    platform.push_keys({13, 13, 13});
    ASSERT_TRUE(travi::set_display_mode(con, 12));
    show_diagrams(con, 12, data, solution);
    // An empty queue shows that all three waits were reached.
    EXPECT_EQ(platform.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace lorvante
