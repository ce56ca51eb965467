/*
 * Solves test beams and checks the report that write_report_heading and write_results_table make
 * of them. Most checks go through report_bytes, which writes both sections to a file on a headless
 * disk and hands back its bytes. Those are compared whole with stored fixtures or split by
 * lines_of and examined line by line. The last test sends the same two sections to the screen and
 * reads its cells instead. In both paths the beam must be solved and channel 2 opened before
 * either section is written.
 */
#include "lorvante/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/headless.h"
#include "console/screen.h"
#include "lorvante/beam_test_support.h"
#include "lorvante/winkler_solver.h"
#include "lorvante/winkler_test_beams.h"

namespace lorvante {
namespace {

using testing::fixture_path;
using testing::read_file;

// The bytes of the report of `data`, written to a file as channel 2.
std::string report_bytes(const SoilBeamData& data, int unit_system) {
  SoilBeamSolution solution;
  // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that returns
  // void. A refused beam is marked as a failure and the report is still written.
  EXPECT_EQ(solve_soil_beam(data, solution), "");
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  travi::open_channel(con, REPORT_CHANNEL, "report.txt", travi::Direction::output);
  write_report_heading(con, data, solution, unit_system);
  write_results_table(con, data, solution, unit_system);
  travi::close_channel(con, REPORT_CHANNEL);
  return platform.disk.content("report.txt");
}

// Splits at CR LF only, so a bare line feed would stay inside its line. Text after the last CR LF
// is not returned as a line but fails the check on `start`. No bytes at all give no lines and
// pass.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "the report ends with a line end";
  return lines;
}

// rfind from position 0 can only match at the start, which makes it a prefix test.
bool is_result_row(const std::string& line) { return line.rfind("      x=", 0) == 0; }

void expect_fixture(const std::string& bytes, const std::string& name) {
  EXPECT_EQ(bytes, read_file(fixture_path(name))) << name;
}

TEST(Report, MatchesTheFixturesByteForByte) {
  struct Case {
    const char* fixture;
    SoilBeamData data;
    int unit_system;
  };
  // The unit system given to the beam builder and the one given to the report agree in each case.
  for (const Case& c : {Case{"report_example_technical.txt", example_beam(1), 1},
                        Case{"report_example_international.txt", example_beam(2), 2},
                        Case{"report_single_column.txt", single_column_beam(1), 1},
                        Case{"report_fifteen_columns.txt", fifteen_column_beam(2), 2}}) {
    expect_fixture(report_bytes(c.data, c.unit_system), c.fixture);
  }
}

TEST(Report, RowCountsAndWidthsFollowTheColumnCount) {
  struct Case {
    SoilBeamData data;
    int span_lines;
    int column_lines;
    int result_rows;
  };
  // For n columns the counts are n - 1 span lines, n column lines and 6n result rows: 15 columns
  // give 14, 15 and 90.
  for (const Case& c : {Case{single_column_beam(), 0, 1, 6}, Case{example_beam(), 1, 2, 12},
                        Case{fifteen_column_beam(), 14, 15, 90}}) {
    const int n = column_count_of(c.data);
    for (int unit_system : {1, 2}) {
      const std::vector<std::string> lines = lines_of(report_bytes(c.data, unit_system));
      int span_lines = 0, column_lines = 0, result_rows = 0;
      for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 72u) << line;
        // Five spaces pick out the heading's span lines; the table's own "Campata" titles have
        // four and do not match.
        if (line.rfind("     Campata ", 0) == 0) ++span_lines;
        // The spaces around the unit keep "tm" and "t/m" from counting, so a line needs a force in
        // t or kN to match.
        if (line.rfind("          ", 0) == 0 && (line.find(" t ") != std::string::npos ||
                                                  line.find(" kN ") != std::string::npos))
          ++column_lines;
        if (is_result_row(line)) {
          ++result_rows;
          EXPECT_EQ(line.size(), 71u) << line;
        }
      }
      EXPECT_EQ(span_lines, c.span_lines) << n;
      EXPECT_EQ(column_lines, c.column_lines) << n;
      EXPECT_EQ(result_rows, c.result_rows) << n;
    }
  }
}

// Abscissae from 9.995 m on overflow the one-digit field; the heading's
// span field has two digits and holds them.
TEST(Report, LongSpanOverflowsItsAbscissae) {
  SoilBeamData data = example_beam();
  // The span between the two columns is sampled at six points, 12.5 / 5 = 2.50 m apart, so the
  // last two abscissae need two digits.
  data.segment_length[1] = 12.5f;
  const std::vector<std::string> lines = lines_of(report_bytes(data, 1));
  std::vector<std::string> span_rows;
  bool in_span = false;
  for (const std::string& line : lines) {
    // Rows are gathered only between the span's title and that of the right overhang, since the
    // overhangs have x= rows too.
    if (line.rfind("    Campata", 0) == 0) in_span = true;
    if (line.rfind("    Sbalzo destro", 0) == 0) in_span = false;
    if (in_span && is_result_row(line)) span_rows.push_back(line.substr(0, 19));
  }
  EXPECT_EQ(span_rows, (std::vector<std::string>{"      x=0.00 m     ", "      x=2.50 m     ",
                                                 "      x=5.00 m     ", "      x=7.50 m     ",
                                                 "      x=%10.00 m   ", "      x=%12.50 m   "}));
  for (const std::string& line : lines) {
    if (line.find("x=%1") != std::string::npos) {
      // An overflowing number gains a digit and a leading %, which makes the usual 71 characters
      // 73.
      EXPECT_EQ(line.size(), 73u) << line;
    }
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "     Campata  1  2              12.50 m"), lines.end());
}

// Reads the row cell by cell and drops the trailing blanks. For a blank row find_last_not_of gives
// npos, and npos + 1 wraps to 0, so the result is empty.
std::string screen_row(travi::Console& con, int row) {
  std::string text;
  for (int column = 1; column <= travi::SCREEN_COLUMNS; ++column)
    text += static_cast<char>(travi::read_cell(con, row, column));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// On "CON" the results section starts on a cleared screen, so the heading
// that scrolled by is gone.
TEST(Report, EachSectionClearsTheScreenFirst) {
  const SoilBeamData data = single_column_beam();
  SoilBeamSolution solution;
  ASSERT_EQ(solve_soil_beam(data, solution), "");
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  travi::open_channel(con, REPORT_CHANNEL, "CON", travi::Direction::output);
  write_report_heading(con, data, solution, 1);
  EXPECT_EQ(screen_row(con, 25), "");
  EXPECT_EQ(screen_row(con, 23), "           7                    150.00 t           12.00 tm");
  write_results_table(con, data, solution, 1);
  travi::close_channel(con, REPORT_CHANNEL);
  EXPECT_EQ(screen_row(con, 1), "");
  EXPECT_EQ(screen_row(con, 2), "  SOLLECITAZIONI E DEFORMAZIONI DI TRAVE E TERRENO");
  EXPECT_EQ(screen_row(con, 7), "    Sbalzo sinistro");
}

}  // namespace
}  // namespace lorvante
