// Beams with values a data file can hold, however far from a real one:
// each is named as a problem, or solved with a report that holds only
// numbers and diagrams that are drawn and end.
#include <gtest/gtest.h>

#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/graphics.h"
#include "console/platform/headless.h"
#include "mirdasco/diagrams.h"
#include "mirdasco/report.h"
#include "mirdasco/report_test_beams.h"
#include "mirdasco/solver.h"
#include "tests/test_support.h"

namespace mirdasco {
namespace {

std::string report_of(const BeamData& beam, const BeamResults& results) {
  travi::HeadlessPlatform platform;
  travi::Console con{platform};
  travi::open_channel(con, REPORT_CHANNEL, "RISULT.TXT", travi::Direction::output);
  write_report_data(con, beam, results, "RISULT.TXT");
  write_report_results(con, beam, results);
  travi::close_channel(con, REPORT_CHANNEL);
  return platform.disk.content("RISULT.TXT");
}

TEST(ExtremeData, NamedAsAProblemOrReportedInNumbersAndDrawn) {
  struct Case {
    const char* what;
    void (*change)(BeamData&);
  };
  const Case cases[] = {
      // The fixed-end moments fit a float, the moment at the fifths of the
      // span (shear times abscissa) would not.
      {"span of 1E+9 m under 1E+20 t/m",
       [](BeamData& b) {
         b.span_count = 1;
         b.elastic_modulus = 1e30f;
         b.span_length[1] = 1e9f;
         b.span_load[1] = 1e20f;
         b.support_moment = {};
       }},
      {"span of 1E+19 m", [](BeamData& b) { b.span_length = {0, 1e19f, 1e19f}; }},
      {"subnormal loads", [](BeamData& b) { b.span_load = {0, 1e-40f, -1e-44f}; }},
      {"support moments of 1E+30", [](BeamData& b) { b.support_moment = {0, 1e30f, -1e30f, 1e30f}; }},
      {"spans of 1E-15 m", [](BeamData& b) { b.span_length = {0, 1e-15f, 2e-15f}; }},
      {"load of 1E+37", [](BeamData& b) { b.span_load = {0, 1e37f, -1e37f}; }},
      {"support moment of 3E+38", [](BeamData& b) { b.support_moment = {0, 3e38f, 0, -3e38f}; }},
      {"subnormal span", [](BeamData& b) { b.span_length = {0, 1e-40f, 5}; }},
      {"modulus of 1E+38", [](BeamData& b) { b.elastic_modulus = 1e38f; }},
      {"modulus of 1E-38", [](BeamData& b) { b.elastic_modulus = 1e-38f; }},
      {"section of 1E+15 cm", [](BeamData& b) { b.total_height = {0, 1e15f, 1e15f}; }},
  };
  int solved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeamData beam = two_spans(1);
    c.change(beam);
    if (!beam_data_problem(beam).empty()) continue;
    ++solved;
    BeamResults results;
    solve_beam(beam, results);
    const std::string report = report_of(beam, results);
    EXPECT_EQ(report.find("NaN"), std::string::npos) << report;
    EXPECT_EQ(report.find("Inf"), std::string::npos) << report;

    travi::HeadlessPlatform platform;
    travi::Console con{platform};
    ASSERT_TRUE(travi::set_display_mode(con, 2));
    draw_diagrams(con, beam, results, 2, "CON", 2);
    EXPECT_EQ(travi::display_mode(con), 0);
  }
  EXPECT_GE(solved, 2);  // the table reaches the report, not only the checks
}

}  // namespace
}  // namespace mirdasco
