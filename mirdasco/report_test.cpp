/*
 * Renders whole reports on a headless platform and compares them byte for byte with stored
 * fixtures. The helper opens the channel, solves and writes the beam once per cycle, closes the
 * channel and returns what reached the printer or the file. It also keeps the printer width for
 * the test to check afterwards.
 */
#include "mirdasco/report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/console.h"
#include "console/platform/headless.h"
#include "mirdasco/report_test_beams.h"
#include "mirdasco/solver.h"
#include "mirdasco/test_support.h"

namespace mirdasco {
namespace {

using testing::fixture_path;
using testing::read_file;

namespace fs = std::filesystem;

class ReportTest : public ::testing::Test {
 protected:
  // The bytes of `cycles` reports of `beam` sent to `destination`, on a
  // fresh printer or file.
  std::string report(const BeamData& beam, const std::string& destination, int cycles = 1) {
    const bool printer = destination == "PRN" || destination == "LPT1";
    travi::HeadlessPlatform platform;
    travi::Console con(platform);
    travi::open_channel(con, REPORT_CHANNEL, destination, travi::Direction::output);
    // The channel stays open between cycles, so several reports follow one another in one output.
    for (int cycle = 0; cycle < cycles; ++cycle) {
      BeamResults results;
      solve_beam(beam, results);
      write_report_data(con, beam, results, destination);
      write_report_results(con, beam, results);
    }
    // Read here because the console is gone once the helper returns.
    printer_width_ = con.channels.printer_width;
    travi::close_channel(con, REPORT_CHANNEL);
    return printer ? platform.disk.printed : platform.disk.content(destination);
  }

  int printer_width_ = 0;
};

TEST_F(ReportTest, MatchesFixturesByteForByte) {
  struct Case {
    BeamData beam;
    const char* destination;
    const char* fixture;
  };
  const Case cases[] = {
      {two_spans(1), "RISULT.TXT", "report_two_spans_technical.txt"},
      {two_spans(2), "RISULT.TXT", "report_two_spans_international.txt"},
      {one_span(), "RISULT.TXT", "report_one_span.txt"},
      {sixteen_spans(), "PRN", "report_sixteen_spans_printer.txt"},
  };
  for (const auto& c : cases) {
    const std::string expected = read_file(fixture_path(c.fixture));
    // An empty fixture would otherwise agree with a report that wrote nothing.
    ASSERT_FALSE(expected.empty()) << c.fixture;
    EXPECT_EQ(report(c.beam, c.destination), expected) << c.fixture;
  }
}

TEST_F(ReportTest, PrinterSetUpOnlyForThePrinterAndAtEveryReport) {
  const std::string to_printer = read_file(fixture_path("report_sixteen_spans_printer.txt"));
  const std::string setup = "\x1b" "M\r\n";
  // Four bytes: escape, M, carriage return and line feed.
  ASSERT_EQ(to_printer.substr(0, 4), setup);

  EXPECT_EQ(report(sixteen_spans(), "LPT1"), to_printer);
  EXPECT_EQ(printer_width_, 96);
  EXPECT_EQ(report(sixteen_spans(), "PRN", 2), to_printer + to_printer);
  // Apart from those four bytes, a file gets the same text as the printer.
  EXPECT_EQ(report(sixteen_spans(), "SOLAIO.TXT"), to_printer.substr(4));
  EXPECT_EQ(printer_width_, 80);
}

}  // namespace
}  // namespace mirdasco
